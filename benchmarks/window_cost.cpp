// What the windows cost while the whole user memory (tone bank, performance bank, user drum
// kits) is received from the built-in simulated instrument: the program started offscreen with
// its main window, the receive run with no editor or library window shown, with every one of
// them shown, then with each one shown on its own.
// Counters (CPU time of the whole process over the receive, divided by the blocks received):
//   base_us_per_block          the main window alone
//   extra_us_per_block         every editor and library window shown, less the main window alone
//                              (goal: at most 10)
//   worst_window_us_per_block  the costliest window shown on its own, less every window hidden
//                              (goal: at most 2); the window is named in the label
//   hidden_windows_us_per_block every window built and hidden, less the main window alone before
//                              any was built (hidden windows should do no work for a block)
//   us_per_block:ID            each window shown on its own, less every window built and hidden
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Resources.h"
#include "core/ManualScheduler.h"
#include "dialogs/MessageWindow.h"
#include "editors/EditorWindows.h"
#include "midi/Receiver.h"

namespace patchora {
namespace {

constexpr double kGoalExtraUs = 10;
constexpr double kGoalWindowUs = 2;
constexpr int kRuns = 3;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool PumpUntil(const std::function<bool()>& done, int limitMs = 60000) {
  const QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents();
  return done();
}

class Program {
 public:
  Program() {
    // A message at start (a fresh data folder) is answered and shown on the terminal.
    m_answer.setInterval(5);
    QObject::connect(&m_answer, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* message = qobject_cast<MessageWindow*>(w); message && message->isVisible()) {
          std::fprintf(stderr, "message: %s\n", qPrintable(message->text()));
          message->accept();
        }
    });
    m_answer.start();
    ProgramOptions options;
    options.dataDir = m_dir.path();
    options.noHardwareMidi = true;
    m_app = std::make_unique<Application>(options, EditorWindows(), &m_clock);
    m_app->RunStartUp();
    m_ok = PumpUntil([&] { return main().status(1) == QLatin1String("ON-LINE"); });
    main().resize(1280, 900);
    main().show();
    for (const EditorEntry& entry : main().editorRegistry().entries())
      if (entry.available()) m_ids.push_back(entry.id);
  }
  bool ok() const { return m_ok; }
  MainWindow& main() { return *m_app->mainWindow(); }
  const std::vector<QString>& windows() const { return m_ids; }

  void Show(const QString& id) {
    main().ShowEditorWindow(id);
    QCoreApplication::processEvents();
  }
  void HideAll() {
    for (const QString& id : m_ids)
      if (QWidget* window = main().builtEditorWindow(id)) {
        // The frame the editor area puts a window in goes with it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->hide();
        window->hide();
      }
    QCoreApplication::processEvents();
  }

  // The CPU time per block of one receive of the user memory; negative when it did not end.
  double ReceiveUserMemory() {
    Receiver& receiver = m_app->receiver();
    const int storedBefore = receiver.Stats().Stored();
    const double begin = CpuSeconds();
    for (const TransferKind kind : {TransferKind::ToneBank, TransferKind::PerformanceBank, TransferKind::UserDrumKits}) {
      receiver.StartReceive(kind);
      if (!PumpUntil([&] { return !receiver.Counters().AnyActive(); })) return -1;
    }
    // The redraws the receive left for the next turns of the event loop count too.
    QCoreApplication::processEvents();
    const double spent = CpuSeconds() - begin;
    m_blocks = receiver.Stats().Stored() - storedBefore;
    return m_blocks > 0 ? spent * 1e6 / m_blocks : -1;
  }
  int blocks() const { return m_blocks; }

  // The median of a few receives.
  double Median() {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
      const double run = ReceiveUserMemory();
      if (run < 0) return -1;
      runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }

 private:
  QTimer m_answer;
  QTemporaryDir m_dir;
  ManualScheduler m_clock;
  std::unique_ptr<Application> m_app;
  std::vector<QString> m_ids;
  bool m_ok = false;
  int m_blocks = 0;
};

void BM_ReceiveUserMemoryWindowCost(benchmark::State& state) {
  Program program;
  if (!program.ok()) {
    state.SkipWithError("the program did not go on line");
    return;
  }
  double base = 0, all = 0, hidden = 0, worst = 0;
  QString worstId;
  std::vector<std::pair<QString, double>> each;
  for (auto _ : state) {
    program.HideAll();
    base = program.Median();
    for (const QString& id : program.windows()) program.Show(id);
    all = program.Median();
    // Every window is built now: what they cost while hidden is measured on its own, and each
    // window shown alone is measured against that, so the cost of the others' hidden state (and
    // the drift of a program that has received many times) is not charged to it.
    program.HideAll();
    hidden = program.Median();
    worst = 0;
    each.clear();
    for (const QString& id : program.windows()) {
      program.HideAll();
      program.Show(id);
      const double cost = program.Median() - hidden;
      each.emplace_back(id, cost);
      if (cost > worst) {
        worst = cost;
        worstId = id;
      }
    }
    if (base < 0 || all < 0 || hidden < 0) {
      state.SkipWithError("a receive did not end");
      return;
    }
  }
  state.counters["blocks"] = program.blocks();
  state.counters["base_us_per_block"] = base;
  state.counters["extra_us_per_block"] = all - base;
  state.counters["extra_us_per_block_goal"] = kGoalExtraUs;
  state.counters["hidden_windows_us_per_block"] = hidden - base;
  state.counters["worst_window_us_per_block"] = worst;
  state.counters["worst_window_us_per_block_goal"] = kGoalWindowUs;
  for (const auto& [id, cost] : each) state.counters["us_per_block:" + id.toStdString()] = cost;
  state.SetLabel("costliest window: " + worstId.toStdString());
}
BENCHMARK(BM_ReceiveUserMemoryWindowCost)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace patchora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  patchora::RegisterResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
