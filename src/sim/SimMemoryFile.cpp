#include "sim/SimMemoryFile.h"

#include "files/AtomicFile.h"
#include "files/DamagedFile.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

constexpr std::string_view kPowerOnKept = "The built-in instrument starts from its power-on memory.";

// The messages and bytes of a whole dump: what BuildMemoryDump gives for a whole memory.
struct DumpShape {
  std::size_t bytes = 0;
  std::size_t messages = 0;
};

DumpShape WholeDumpShape(const SimulatedInstrument& sim) {
  const ByteString dump = BuildMemoryDump(sim.Memory(), sim.Options().deviceId);
  DumpShape shape{dump.size(), 0};
  for (std::uint8_t b : dump)
    if (b == 0xF7) ++shape.messages;
  return shape;
}

}  // namespace

std::optional<std::string> LoadSimMemory(SimulatedInstrument& sim, const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  // A fresh instrument of the same options holds the whole memory map, so the dump of it has
  // the length and message count of every whole dump.
  // It reads the file as a sound cable delivers it: without the faults the instrument may play.
  SimOptions options = sim.Options();
  options.faults = {};
  SimulatedInstrument scratch(options);
  scratch.SetReplySink({});
  const DumpShape shape = WholeDumpShape(scratch);
  ReadRefusal refusal = ReadRefusal::None;
  const auto bytes = ReadFileUpTo(file, shape.bytes, &refusal);
  std::string why;
  if (!bytes) {
    why = refusal == ReadRefusal::TooLong ? "longer than the instrument's memory" : "it cannot be read";
  } else if (bytes->size() != shape.bytes) {
    why = std::to_string(bytes->size()) + " bytes where " + std::to_string(shape.bytes) + " belong";
  } else {
    // Read by the instrument itself: every message must be a sound DT1 it stores.
    scratch.Receive(*bytes, Micros{0});
    const SimCounters& c = scratch.Counters();
    if (c.dataStored != shape.messages || c.refused + c.ignored + c.sysexDropped > 0)
      why = std::to_string(shape.messages - std::min(c.dataStored, shape.messages)) + " of " +
            std::to_string(shape.messages) + " blocks unsound";
  }
  if (!why.empty()) return KeepDamagedCopy(file, why, kPowerOnKept);
  sim.EditMemory() = scratch.Memory();
  return std::nullopt;
}

void ResetSimMemory(SimulatedInstrument& sim) { sim.EditMemory() = SimulatedInstrument(sim.Options()).Memory(); }

SimMemoryKeeper::SimMemoryKeeper(const SimulatedInstrument& sim, Scheduler& clock, std::filesystem::path file)
    : m_sim(sim), m_clock(clock), m_file(std::move(file)) {}

SimMemoryKeeper::~SimMemoryKeeper() {
  if (m_pending) m_clock.StopTimer(m_timer);
}

void SimMemoryKeeper::Changed() {
  if (m_pending) return;
  m_pending = true;
  m_timer = m_clock.StartTimer(kSimMemoryDelay, [this] { Flush(); });
}

bool SimMemoryKeeper::Flush() {
  if (m_pending) m_clock.StopTimer(m_timer);
  m_pending = false;
  return WriteFileAtomically(m_file, BuildMemoryDump(m_sim.Memory(), m_sim.Options().deviceId));
}

}  // namespace patchora
