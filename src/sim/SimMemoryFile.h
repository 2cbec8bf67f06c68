#pragma once
// The built-in instrument keeps its memory between runs, as a real instrument keeps its memory
// while the editor restarts: a memory dump (BuildMemoryDump) in the data folder, read at start
// and written, atomically, within a few seconds of every change and at exit.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/Scheduler.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {

inline constexpr std::string_view kSimMemoryFileName = "builtin-instrument.syx";
inline constexpr Micros kSimMemoryDelay = std::chrono::seconds(2);

// Puts what an earlier run kept in `file` into `sim`'s memory. A missing file leaves the
// power-on memory as it is; a file that is not a whole, sound memory dump of the instrument
// is copied aside (NAME.damaged), the power-on memory stays, and the message says so.
std::optional<std::string> LoadSimMemory(SimulatedInstrument& sim, const std::filesystem::path& file);

// The power-on memory again (what a new instrument of the same options holds).
void ResetSimMemory(SimulatedInstrument& sim);

// Writes `sim`'s memory within kSimMemoryDelay of the last Changed(), and at once on Flush.
class SimMemoryKeeper {
 public:
  SimMemoryKeeper(const SimulatedInstrument& sim, Scheduler& clock, std::filesystem::path file);
  ~SimMemoryKeeper();
  SimMemoryKeeper(const SimMemoryKeeper&) = delete;
  SimMemoryKeeper& operator=(const SimMemoryKeeper&) = delete;

  void Changed();
  // Writes a pending change now; false when the write failed.
  bool Flush();
  const std::filesystem::path& file() const { return m_file; }

 private:
  const SimulatedInstrument& m_sim;
  Scheduler& m_clock;
  std::filesystem::path m_file;
  Scheduler::TimerId m_timer = 0;
  bool m_pending = false;
};

}  // namespace patchora
