#pragma once
// Command-line options of patchora-sim.
#include <optional>
#include <string>
#include <vector>

#include "sim/SimulatedInstrument.h"

namespace patchora {

struct SimToolOptions {
  std::string api;                   // "alsa", "jack" or empty (PATCHORA_MIDI_API, else automatic)
  std::string name = "Patchora Sim";  // client name; ports "NAME in" and "NAME out"
  SimOptions sim;
  bool verbose = false;
  bool help = false;
};

// Empty with `error` set for an unknown option or a bad value.
std::optional<SimToolOptions> ParseSimToolOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kSimToolUsage;

}  // namespace patchora
