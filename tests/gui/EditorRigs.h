#pragma once
// Rigs of the editor window tests: the image with its initial records and a recording output
// behind a main window, and the whole program against its built-in simulated instrument.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "midi/Receiver.h"
#include "sim/SimulatedPort.h"
#include "editors/EditorWindows.h"

namespace patchora::test {

struct WindowRig {
  WindowRig() {
    state.SetOutput(&out);
    for (int p = 0; p < kPartCount; ++p) {
      state.model.StoreBlock({BlockKind::Part, p, 0}, InitialPart(), nullptr);
      state.model.StoreBlock({BlockKind::PartTone, p, 0}, InitialTone(), nullptr);
    }
    state.model.StoreBlock({BlockKind::PerformanceCommon}, InitialPerformanceCommon(), nullptr);
    state.model.StoreBlock({BlockKind::System}, InitialSystemBlock(), nullptr);
    main = std::make_unique<MainWindow>(state, EditorWindows());
  }
  // The messages sent since the last call.
  std::vector<std::pair<SysexAddress, ByteString>> Sent() {
    auto sent = out.DataSets();
    out.sysex.clear();
    return sent;
  }
  AppState state;
  RecordingOutput out;
  std::unique_ptr<MainWindow> main;
};

// How the whole-program rig starts the program.
struct ProgramStart {
  // The edit buffer fetched from the simulated instrument first, so that program and
  // instrument hold the same bytes.
  bool fetchBuffer = true;
  // The program takes the data folder's single-instance lock first (ProgramRig::acquired).
  bool acquire = false;
};

// The whole program as started: the application with its main window and the built-in
// simulated instrument, a data folder in a temporary folder and a clock the test advances.
struct ProgramRig {
  explicit ProgramRig(ProgramStart start = {}) : m_start(start) {
    Start();
    if (start.fetchBuffer) {
      app->receiver().StartReceive(TransferKind::AllBuffer);
      Received();
    }
  }
  // The program goes on sending to its own output while it shuts down.
  ~ProgramRig() {
    if (app && tee.next != nullptr) app->state().SetOutput(tee.next);
  }
  ProgramRig(const ProgramRig&) = delete;
  ProgramRig& operator=(const ProgramRig&) = delete;
  // The program started (again) on the rig's data folder.
  void Start() {
    if (app && tee.next != nullptr) app->state().SetOutput(tee.next);
    tee.next = nullptr;
    app.reset();
    ProgramOptions o;
    o.dataDir = dir.path();
    o.noHardwareMidi = true;
    app = std::make_unique<Application>(o, EditorWindows(), &clock);
    if (m_start.acquire) acquired = app->Acquire();
    app->RunStartUp();
    QCoreApplication::processEvents();
  }
  Instrument& program() { return app->state().model.image(); }
  Instrument& instrument() { return app->simulatedPort().Instrument().EditMemory(); }
  EditModel& model() { return app->state().model; }
  MainWindow& main() { return *app->mainWindow(); }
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
  // Lets the simulated instrument's answers arrive until no receive is running.
  bool Received() { return Pump([&] { return !app->receiver().Counters().AnyActive(); }); }
  QTemporaryDir dir;
  ManualScheduler clock;
  std::unique_ptr<Application> app;
  TeeOutput tee;
  bool acquired = false;

 private:
  ProgramStart m_start;
};

}  // namespace patchora::test
