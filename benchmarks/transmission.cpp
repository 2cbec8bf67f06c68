// Each transmit kind sent to the simulated instrument over its modelled 31250-baud cable under
// a manual clock: the simulated time the transmit window takes (from Start to the last byte
// off the cable), as a ratio of the floor, and the bytes the instrument lost (must be 0). The
// floor is what the pacing rule allows at best: each entry after the first 42 ms tick, the
// next once the cable is free and a tick has passed since the previous began; for the
// performance bank it is the cable's own time plus the first tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/ManualScheduler.h"
#include "midi/TransferSessions.h"
#include "sim/SimulatedInstrument.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

// The receive buffer holds one whole performance entry (17 messages, 807 bytes).
constexpr std::size_t kInstrumentBuffer = 807;

class WireOutput : public MessageOutput {
 public:
  WireOutput(SimulatedInstrument& device, ManualScheduler& clock) : m_device(device), m_clock(clock) {}
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString& bytes) override {
    m_device.Receive(bytes, m_clock.Now());
    bytesSent += bytes.size();
    lastEnd = m_clock.Now() + WireTime(bytes.size());
    entryBytes.push_back(bytes.size());
  }
  std::size_t bytesSent = 0;
  Micros lastEnd{0};
  std::vector<std::size_t> entryBytes;

 private:
  SimulatedInstrument& m_device;
  ManualScheduler& m_clock;
};

// The best the pacing rule allows for entries of these sizes.
Micros Floor(const std::vector<std::size_t>& entryBytes) {
  Micros floor = kTransmitTick;
  for (std::size_t i = 0; i < entryBytes.size(); ++i) {
    const Micros wire = WireTime(entryBytes[i]);
    floor += i + 1 < entryBytes.size() ? std::max(wire, kTransmitTick) : wire;
  }
  return floor;
}

void Transmit(benchmark::State& state, TransferKind kind) {
  Instrument image;
  FillInitialMemory(image);
  double ratio = 0, elapsedMs = 0, wireMs = 0, floorMs = 0, lost = 0;
  for (auto _ : state) {
    SimOptions options;
    options.wireModel = true;
    options.receiveBufferSize = kInstrumentBuffer;
    SimulatedInstrument device(options);
    ManualScheduler clock;
    WireOutput out(device, clock);
    TransferView view;
    SendQueue queue;
    TransmitSession session(image, queue, clock, out, view);
    session.Activate(kind);
    session.Start();
    clock.RunUntil([&] { return !session.Running(); }, std::chrono::minutes(5));
    elapsedMs = static_cast<double>(out.lastEnd.count()) / 1000.0;
    wireMs = static_cast<double>(WireTime(out.bytesSent).count()) / 1000.0;
    floorMs = static_cast<double>(Floor(out.entryBytes).count()) / 1000.0;
    ratio = elapsedMs / floorMs;
    lost = static_cast<double>(device.BytesLost());
  }
  state.counters["simulated_ms"] = elapsedMs;
  state.counters["wire_ms"] = wireMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio_to_wire"] = elapsedMs / wireMs;
  state.counters["ratio_to_floor"] = ratio;
  state.counters["bytes_lost"] = lost;
  if (lost != 0) state.SkipWithError("the instrument lost bytes");
}

void BM_TransmitPerformanceBank(benchmark::State& s) { Transmit(s, TransferKind::PerformanceBank); }
void BM_TransmitToneBank(benchmark::State& s) { Transmit(s, TransferKind::ToneBank); }
void BM_TransmitUserDrumKits(benchmark::State& s) { Transmit(s, TransferKind::UserDrumKits); }
void BM_TransmitAllBuffer(benchmark::State& s) { Transmit(s, TransferKind::AllBuffer); }

BENCHMARK(BM_TransmitPerformanceBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransmitToneBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransmitUserDrumKits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransmitAllBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
