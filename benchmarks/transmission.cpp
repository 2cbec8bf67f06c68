// A user performance bank sent to the simulated instrument over its modelled 31250-baud
// cable under a manual clock: the simulated time the transmit window takes, as a ratio of the
// cable's own time for the bytes sent, and the bytes the instrument lost (must be 0).
#include <benchmark/benchmark.h>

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
  }
  std::size_t bytesSent = 0;
  Micros lastEnd{0};

 private:
  SimulatedInstrument& m_device;
  ManualScheduler& m_clock;
};

void BM_TransmitPerformanceBank(benchmark::State& state) {
  Instrument image;
  FillInitialMemory(image);
  double ratio = 0, elapsedMs = 0, wireMs = 0, lost = 0;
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
    session.Activate(TransferKind::PerformanceBank);
    session.Start();
    clock.RunUntil([&] { return !session.Running(); }, std::chrono::minutes(5));
    elapsedMs = static_cast<double>(out.lastEnd.count()) / 1000.0;
    wireMs = static_cast<double>(WireTime(out.bytesSent).count()) / 1000.0;
    ratio = elapsedMs / wireMs;
    lost = static_cast<double>(device.BytesLost());
  }
  state.counters["simulated_ms"] = elapsedMs;
  state.counters["wire_ms"] = wireMs;
  state.counters["ratio_to_wire"] = ratio;
  state.counters["bytes_lost"] = lost;
  if (lost != 0) state.SkipWithError("the instrument lost bytes");
}

BENCHMARK(BM_TransmitPerformanceBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
