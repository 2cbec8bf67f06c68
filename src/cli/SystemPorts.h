#pragma once
// The ports a program offers: the MIDI system's ports first, then the built-in simulated
// instrument, so that the simulated instrument is the default output where there is no
// hardware. Made once by the composition root (the GUI's main, the command line).
#include <memory>
#include <string>
#include <string_view>

#include "midi/PortRegistry.h"
#include "core/Scheduler.h"
#include "sim/SimulatedPort.h"
#include "midi/rtmidi/RtMidiBackend.h"

namespace patchora {

struct SystemPorts {
  std::shared_ptr<RtMidiBackend> hardware;
  std::shared_ptr<SimulatedPort> simulated;
  PortRegistry registry;
};

// `apiSetting` is "alsa", "jack" or empty; the environment variable PATCHORA_MIDI_API is
// consulted when it is empty. Never fails: without a MIDI system the hardware lists are empty.
std::unique_ptr<SystemPorts> MakeSystemPorts(Scheduler& scheduler, std::string_view apiSetting,
                                             const std::string& clientName = "Patchora", SimOptions simOptions = {});

}  // namespace patchora
