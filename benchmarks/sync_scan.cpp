// Sync's quick scan against the simulated instrument over a modelled 31250-baud cable in both
// directions, under a manual clock: the simulated time to read the 12-character names of a
// whole bank (one 16-byte request and one 24-byte answer a slot, one after the other), beside
// the time a full read of the same bank takes, and the program's own time per scan.
#include <benchmark/benchmark.h>

#include <deque>

#include "core/ManualScheduler.h"
#include "library/SyncRead.h"
#include "midi/SendQueue.h"
#include "model/ViewSink.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

// Bytes on a cable arrive once their wire time has passed since they started (or since the
// cable was free again).
class Cable {
 public:
  explicit Cable(ManualScheduler& clock) : m_clock(clock) {}
  void Carry(const ByteString& bytes, std::function<void(const ByteString&)> deliver) {
    const Micros start = std::max(m_clock.Now(), m_free);
    m_free = start + WireTime(bytes.size());
    m_arrivals.push_back({m_free, bytes, std::move(deliver)});
  }
  // Delivers what arrives next; false when nothing is on the cable.
  bool DeliverNext() {
    if (m_arrivals.empty()) return false;
    Arrival next = std::move(m_arrivals.front());
    m_arrivals.pop_front();
    if (next.at > m_clock.Now()) m_clock.AdvanceTo(next.at);
    next.deliver(next.bytes);
    return true;
  }

 private:
  struct Arrival {
    Micros at;
    ByteString bytes;
    std::function<void(const ByteString&)> deliver;
  };
  ManualScheduler& m_clock;
  Micros m_free{0};
  std::deque<Arrival> m_arrivals;
};

class CableOutput : public MessageOutput {
 public:
  CableOutput(Cable& cable, SimulatedInstrument& device, ManualScheduler& clock)
      : m_cable(cable), m_device(device), m_clock(clock) {}
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString& bytes) override {
    m_cable.Carry(bytes, [this](const ByteString& b) { m_device.Receive(b, m_clock.Now()); });
  }

 private:
  Cable& m_cable;
  SimulatedInstrument& m_device;
  ManualScheduler& m_clock;
};

void Read(benchmark::State& state, SyncArea area, bool namesOnly) {
  double simulatedMs = 0;
  for (auto _ : state) {
    ManualScheduler clock;
    SimulatedInstrument device;
    Cable toDevice(clock);
    Cable toProgram(clock);
    Instrument image;
    CableOutput out(toDevice, device, clock);
    EditModel model(image, out);
    ViewSink view;
    Receiver receiver(model, view);
    device.SetReplySink([&](const ByteString& reply) {
      toProgram.Carry(reply, [&](const ByteString& b) { receiver.DispatchIncomingSysex(b); });
    });
    SlotReader reader(receiver, model, out);
    if (namesOnly) reader.StartNames(AreaSlots(area));
    else reader.StartSlots(AreaSlots(area));
    while (reader.Running() && (toDevice.DeliverNext() || toProgram.DeliverNext())) {
    }
    if (!reader.Done()) state.SkipWithError("the read did not end");
    simulatedMs = static_cast<double>(clock.Now().count()) / 1000.0;
  }
  state.counters["simulated_ms"] = simulatedMs;
}

void BM_QuickScanToneBank(benchmark::State& s) { Read(s, SyncArea::UserTones, true); }
void BM_QuickScanPerformanceBank(benchmark::State& s) { Read(s, SyncArea::UserPerformances, true); }
void BM_FullReadToneBank(benchmark::State& s) { Read(s, SyncArea::UserTones, false); }
void BM_FullReadPerformanceBank(benchmark::State& s) { Read(s, SyncArea::UserPerformances, false); }

BENCHMARK(BM_QuickScanToneBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickScanPerformanceBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullReadToneBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullReadPerformanceBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
