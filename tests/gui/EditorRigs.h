#pragma once
// Rigs of the window tests: the whole program against its built-in simulated instrument, which
// every window test opens its window through, and the bare state a kit form is built on.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "kit/PartTabs.h"
#include "midi/PortBackend.h"
#include "midi/PortRegistry.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "midi/Receiver.h"
#include "sim/SimMemory.h"
#include "sim/SimulatedPort.h"
#include "editors/EditorWindows.h"

namespace patchora::test {

// How the whole-program rig starts the program.
struct ProgramStart {
  // How far the rig takes the start.
  enum class Run {
    StartUp,  // the start-up sequence at once (the main window shown)
    Later,    // the intro and the start-up a moment later, as the program's entry point does
    Built,    // the program built only: the test acquires the folder or starts it itself
  };
  Run run = Run::StartUp;
  // The edit buffer fetched from the simulated instrument first, so that program and
  // instrument hold the same bytes.
  bool fetchBuffer = true;
  // The rig waits after the start-up until the built-in instrument's identity reply has set
  // the program ON-LINE (off for ports that do not answer).
  bool onLine = true;
  // The program takes the data folder's single-instance lock first (ProgramRig::acquired).
  bool acquire = false;
  // The hardware MIDI ports are listed beside the built-in instrument.
  bool hardwareMidi = false;
  // The built-in instrument starts with the varied memory the program gives it, not its
  // power-on memory.
  bool variedSimMemory = false;
  // The program's own timer clock in place of the clock the test advances.
  bool ownClock = false;
  // The command line's file arguments, joined by blanks.
  QString arguments{};
  // The data folder's contents before the first start: files written (name, bytes) ...
  std::vector<std::pair<QString, QByteArray>> files{};
  // ... and preset files taken away once the program has seeded the folder.
  QStringList missingFiles{};
  // Stand-in MIDI ports added to the port lists before the start-up.
  std::shared_ptr<PortBackend> ports{};
  // Message windows are read and closed from before the start (ProgramRig::messages).
  bool catchMessages = false;
  // Once started, every message the program sends is kept (ProgramRig::Sent) ...
  bool keepSent = false;
  // ... and the main window shown at a desktop's size.
  bool shown = false;
};

// The whole program as started: the application with its main window and the built-in
// simulated instrument, a data folder in a temporary folder and a clock the test advances.
// A window test that needs the program opens its window through it, from the main window's
// menus, tabs and editor table as a user would.
struct ProgramRig {
  explicit ProgramRig(ProgramStart start = {}) : m_start(std::move(start)) {
    for (const auto& [name, bytes] : m_start.files) {
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    if (m_start.catchMessages) messages = std::make_unique<MessageCatcher>();
    Build();
    for (const QString& name : m_start.missingFiles) QFile::remove(dir.filePath(name));
    if (m_start.run == ProgramStart::Run::Built) return;
    StartUp();
    if (m_start.fetchBuffer && m_start.run == ProgramStart::Run::StartUp) {
      app->receiver().StartReceive(TransferKind::AllBuffer);
      Received();
    }
    if (m_start.keepSent) KeepSent();
    if (m_start.shown) Show();
  }
  // The program goes on sending to its own output while it shuts down.
  ~ProgramRig() { StopKeeping(); }
  ProgramRig(const ProgramRig&) = delete;
  ProgramRig& operator=(const ProgramRig&) = delete;

  // The program (again) on the rig's data folder: built, then started as the rig's start says.
  void Start() {
    Build();
    StartUp();
  }
  // The program built (again) on the rig's data folder, not yet started: its ports added and
  // the folder acquired when the rig's start says so.
  void Build() {
    StopKeeping();
    app.reset();
    app = NewProgram();
    if (m_start.ports) app->portRegistry().AddBackend(m_start.ports);
    if (m_start.acquire) acquired = app->Acquire();
  }
  // The built program started, and once started ON-LINE when the rig's start asks for it.
  void StartUp() {
    if (m_start.run == ProgramStart::Run::Later) {
      app->StartLater();
      return;
    }
    app->RunStartUp();
    if (m_start.onLine) Pump([&] { return main().status(1).startsWith(QLatin1String("ON-LINE")); });
  }
  // File > Exit: the program saves and its main window closes.
  bool Exit() {
    return input::ChooseMenu(&main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}) && !main().isVisible();
  }
  // A second program on the same data folder, built but not started.
  std::unique_ptr<Application> Another() { return NewProgram(); }

  AppState& state() { return app->state(); }
  Instrument& program() { return app->state().model.image(); }
  Instrument& instrument() { return app->simulatedPort().Instrument().EditMemory(); }
  EditModel& model() { return app->state().model; }
  MainWindow& main() { return *app->mainWindow(); }
  QString DataFile(const QString& name) const { return dir.filePath(name); }

  // The main window shown at a desktop's size.
  void Show(QSize size = {1280, 900}) {
    main().resize(size);
    main().show();
  }
  // The editor window `id`, shown the way the View menu and the F-keys show it.
  template <class Window>
  Window& Editor(const QString& id) {
    main().ShowEditorWindow(id);
    auto* window = qobject_cast<Window*>(main().editorWindow(id));
    if (window == nullptr) qFatal("the editor window %s is not of the kind asked for", qPrintable(id));
    return *window;
  }
  // An entry of the main window's menus by its path, as a user clicks it.
  bool Menu(const QStringList& path) { return input::ChooseMenu(&main(), path); }
  // Edit > Undo <what>: false when the entry is missing or disabled.
  bool Undo(const QString& what) { return Menu({QStringLiteral("&Edit"), QStringLiteral("Undo ") + what}); }
  bool Redo(const QString& what) { return Menu({QStringLiteral("&Edit"), QStringLiteral("Redo ") + what}); }
  // The part tab of part `part`, clicked; true once the part is the current one.
  bool SelectPart(int part) {
    input::Click(main().partTabs()->tab(part));
    return Pump([&] { return model().Selected(Selection::CurrentPart) == part; });
  }

  bool Same(const BlockRef& b) { return *BlockData(program(), b) == *BlockData(instrument(), b); }
  // Whether the instrument holds the program's performance common and parts.
  bool SameEditBuffer() {
    for (int p = 0; p < kPartCount; ++p)
      if (!Same({BlockKind::Part, p, 0})) return false;
    return Same({BlockKind::PerformanceCommon});
  }
  // Whether the simulated instrument's memory holds the program's bytes of `b` from `first` to `last`.
  bool SameBytes(const BlockRef& b, std::size_t first, std::size_t last) {
    const ByteString& p = *BlockData(program(), b);
    const ByteString& i = *BlockData(instrument(), b);
    return p.size() > last && i.size() > last &&
           std::equal(p.begin() + static_cast<std::ptrdiff_t>(first), p.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      i.begin() + static_cast<std::ptrdiff_t>(first));
  }
  // From here on every message the program sends is also kept in `tee.copy`.
  void KeepSent() {
    tee.next = dynamic_cast<ForwardingOutput&>(app->state().Output()).target();
    app->state().SetOutput(&tee);
  }
  // The data sets kept since KeepSent or the last ClearSent.
  std::vector<std::pair<SysexAddress, ByteString>> Sent() const { return tee.copy.DataSets(); }
  void ClearSent() { tee.copy.sysex.clear(); }
  // The data sets kept since the last take, then forgotten.
  std::vector<std::pair<SysexAddress, ByteString>> TakeSent() {
    auto sent = Sent();
    ClearSent();
    return sent;
  }
  // Lets the simulated instrument's answers arrive until no receive is running.
  bool Received() { return Pump([&] { return !app->receiver().Counters().AnyActive(); }); }
  // The texts of the message windows caught since the start (ProgramStart::catchMessages).
  QStringList Messages() const { return messages ? messages->texts : QStringList{}; }

  QTemporaryDir dir;
  ManualScheduler clock;
  std::unique_ptr<MessageCatcher> messages;
  std::unique_ptr<Application> app;
  TeeOutput tee;
  bool acquired = false;

 private:
  std::unique_ptr<Application> NewProgram() {
    ProgramOptions o;
    o.dataDir = dir.path();
    o.noHardwareMidi = !m_start.hardwareMidi;
    o.plainSimMemory = !m_start.variedSimMemory;
    o.fileText = m_start.arguments;
    return std::make_unique<Application>(o, EditorWindows(), m_start.ownClock ? nullptr : &clock);
  }
  void StopKeeping() {
    if (app && tee.next != nullptr) app->state().SetOutput(tee.next);
    tee.next = nullptr;
  }
  ProgramStart m_start;
};

// The bare state a window or a kit form is built on when a test needs no program: the model
// and a recording output. For kit-level tests and windows tested on their own, with the bytes
// they are to show stored by the test.
struct FormRig {
  enum class Memory {
    Empty,       // nothing stored
    EditBuffer,  // the parts, their tones, the performance common and the system block as initialised
    Whole,       // every bank and the edit buffer as a new instrument holds them
  };
  explicit FormRig(Memory memory = Memory::Empty) {
    state.SetOutput(&out);
    if (memory == Memory::Whole) FillInitialMemory(state.model.image());
    if (memory != Memory::EditBuffer) return;
    for (int p = 0; p < kPartCount; ++p) {
      state.model.StoreBlock({BlockKind::Part, p, 0}, InitialPart(), nullptr);
      state.model.StoreBlock({BlockKind::PartTone, p, 0}, InitialTone(), nullptr);
    }
    state.model.StoreBlock({BlockKind::PerformanceCommon}, InitialPerformanceCommon(), nullptr);
    state.model.StoreBlock({BlockKind::System}, InitialSystemBlock(), nullptr);
  }
  AppState state;
  RecordingOutput out;
};

}  // namespace patchora::test
