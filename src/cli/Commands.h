#pragma once
// The commands of patchora-cli. They write to the given streams and never to the terminal
// directly, so they run the same under tests.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/SimulatedInstrument.h"

namespace patchora::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CliIo {
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;  // draw progress in place
};

// What the process or a test sets: virtual time for the loop, the simulated instrument's
// options, and the executable's folder (a data folder there is used for portable installs).
// A test may look at the built-in simulated instrument when a command is done with it.
struct CliHooks {
  bool virtualTime = false;
  SimOptions sim;
  std::filesystem::path executableFolder;
  std::function<void(const SimulatedInstrument&)> inspectSimulated;
};

// Parses the arguments (without the program name) and runs the command. Returns the exit
// code: 0 done, 1 failed (one line on `err`), 2 usage error.
int RunCli(const std::vector<std::string>& arguments, const CliIo& io, const CliHooks& hooks = {});

}  // namespace patchora::cli
