#pragma once
// Rigs of the editor window tests: the image with its initial records and a recording output
// behind a main window, and the whole program against its built-in simulated instrument.
#include <QCoreApplication>
#include <QTemporaryDir>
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
    main = std::make_unique<MainWindow>(state);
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

inline bool Pump(const std::function<bool()>& done) {
  for (int i = 0; i < 100'000 && !done(); ++i) QCoreApplication::processEvents();
  return done();
}

// Lets queued events (the simulated instrument's input among them) run.
inline void Settle() {
  for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
}

// The whole program, its edit buffer fetched from the simulated instrument first so that
// program and instrument hold the same bytes.
struct ProgramRig {
  ProgramRig() {
    ProgramOptions o;
    o.dataDir = dir.path();
    o.noHardwareMidi = true;
    app = std::make_unique<Application>(o, &clock);
    app->RunStartUp();
    QCoreApplication::processEvents();
    app->receiver().StartReceive(TransferKind::AllBuffer);
    Pump([&] { return !app->receiver().Counters().AnyActive(); });
  }
  Instrument& program() { return app->state().instrument; }
  Instrument& instrument() { return app->simulatedPort().Instrument().EditMemory(); }
  EditModel& model() { return app->state().model; }
  MainWindow& main() { return *app->mainWindow(); }
  bool Same(const BlockRef& b) { return *BlockData(program(), b) == *BlockData(instrument(), b); }
  QTemporaryDir dir;
  ManualScheduler clock;
  std::unique_ptr<Application> app;
};

}  // namespace patchora::test
