/*
 * Builds the program's port set. It picks the MIDI system from the setting or, when that is empty,
 * the environment variable, then registers a hardware backend for it and the simulated instrument
 * after it.
 */
#include "cli/SystemPorts.h"

#include <cstdlib>
#include <utility>

namespace patchora {

std::unique_ptr<SystemPorts> MakeSystemPorts(Scheduler& scheduler, std::string_view apiSetting,
                                             const std::string& clientName, SimOptions simOptions) {
  auto ports = std::make_unique<SystemPorts>();
  const MidiSystem system = ChooseMidiSystem(apiSetting, std::getenv(kMidiApiEnvironmentVariable));
  ports->hardware = std::make_shared<RtMidiBackend>(system, clientName);
  ports->simulated = std::make_shared<SimulatedPort>(scheduler, std::move(simOptions));
  // Registration order sets list order: hardware ports come first and the simulated instrument
  // last.
  ports->registry.AddBackend(ports->hardware);
  ports->registry.AddBackend(ports->simulated);
  return ports;
}

}  // namespace patchora
