#pragma once
// One command's connection to the instrument: the loop, the progress display, the data
// folder's bank files and the MIDI session, chosen from the options as every command that
// talks to the instrument chooses it.
#include <functional>
#include <memory>

#include "cli/CliLoop.h"
#include "cli/CommandContext.h"
#include "cli/MidiSession.h"
#include "cli/Progress.h"
#include "files/BankFileStore.h"
#include "files/LastKnownState.h"
#include "sim/SimulatedPort.h"

namespace patchora::cli {

// --timeout as a span.
Micros Timeout(const CommandContext& c);

// One command's connection: the loop, the progress display, the preset banks the simulated
// instrument builds part tones from, the data folder's bank files and the session.
struct Connection {
  Connection(CommandContext& c, bool systemPorts, SimOptions sim)
      : hooks(c.hooks),
        loop(c.hooks.virtualTime),
        progress(c.io.out, c.io.terminal),
        session(loop, c.inst, progress, systemPorts, c.options.api, std::move(sim)) {}
  ~Connection() {
    if (hooks.inspectSimulated && session.Simulated()) hooks.inspectSimulated(session.Simulated()->Instrument());
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  const CliHooks& hooks;
  CliLoop loop;
  Progress progress;
  std::unique_ptr<BankFileStore> bankFiles;
  MidiSession session;
};

// Without port options: the ports saved in the data folder's settings file, else the
// built-in simulated instrument (always it with `simulatedOnly`).
std::unique_ptr<Connection> Connect(CommandContext& c, bool simulatedOnly);
// Asks who answers; throws CommandError when nothing does or it is no RS-5/RS-9.
void Identify(CommandContext& c, Connection& conn, bool print);
// Keeps what the instrument was found to hold in the data folder's last known state (a note
// on the error stream when the folder is held by the windowed program).
void KeepKnownState(CommandContext& c, const std::function<void(LastKnownState&)>& record);

}  // namespace patchora::cli
