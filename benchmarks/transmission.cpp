// Each transmit kind sent to the simulated instrument over its modelled 31250-baud cable under
// a manual clock: the simulated time the transmit window takes (from Start to the last byte
// off the cable), as a ratio of the floor, and the bytes the instrument lost (must be 0). The
// floor is what the pacing rule allows at best: each entry after the first 42 ms tick, the
// next once the cable is free and a tick has passed since the previous began; for the
// performance bank it is the cable's own time plus the first tick.
//
// The verified sends (BM_VerifiedSend...) then read every block back through the receiver,
// the instrument's answers taking their own time on the cable back: the simulated time from
// Start to the verdict against the floor of the send plus the read-back (each request's and
// each answer's bytes on the cable, one block after the other).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/BlockSizes.h"
#include "core/ManualScheduler.h"
#include "core/SysexCodec.h"
#include "midi/Receiver.h"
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
    if (bytes.size() > kCommandIndex && bytes[kCommandIndex] == kCommandRq1) ++requests;
  }
  static constexpr std::size_t kCommandIndex = 5;  // F0 41 dev 00 3C command
  std::size_t bytesSent = 0;
  std::size_t requests = 0;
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

// A read-back request: F0 41 dev 00 3C 11, address, size, checksum, F7.
constexpr std::size_t kRequestBytes = 16;

// The read-back's best: every block asked for and answered one after the other, each
// request's and each answer's bytes on the cable.
Micros ReadBackFloor(const WrittenBlocks& blocks) {
  Micros floor{0};
  for (const WrittenBlock& block : blocks.Blocks())
    floor += WireTime(kRequestBytes) + WireTime(block.expected.size() + kDt1Overhead);
  return floor;
}

void VerifiedSend(benchmark::State& state, TransferKind kind) {
  Instrument image;
  FillInitialMemory(image);
  // What the send hands to the port, for the floor.
  SendQueue planned;
  BuildTransmitQueue(planned, image, kind);
  std::vector<std::size_t> entryBytes;
  WrittenBlocks written;
  for (; !planned.Empty(); planned.PopFront()) {
    entryBytes.push_back(planned.Front().bytes.size());
    written.Add(planned.Front().bytes);
  }
  const Micros floor = Floor(entryBytes) + ReadBackFloor(written);
  double elapsedMs = 0, requests = 0, lost = 0;
  for (auto _ : state) {
    SimOptions options;
    options.wireModel = true;
    options.receiveBufferSize = kInstrumentBuffer;
    SimulatedInstrument device(options);
    ManualScheduler clock;
    WireOutput out(device, clock);
    Instrument program = image;
    DiscardingOutput nowhere;
    EditModel model(program, nowhere);
    ViewSink receiveView;
    Receiver receiver(model, receiveView);
    receiver.SetScheduler(&clock);
    // The instrument answers a request once its bytes have arrived (the model hands them over
    // at once), and the answer reaches the receiver once its bytes have crossed the cable back.
    Micros cableFree{0};
    device.SetReplySink([&](const ByteString& reply) {
      cableFree = std::max(clock.Now() + WireTime(kRequestBytes), cableFree) + WireTime(reply.size());
      auto timer = std::make_shared<Scheduler::TimerId>(0);
      *timer = clock.StartTimer(std::max(cableFree - clock.Now(), Micros{1}), [&receiver, &clock, reply, timer] {
        clock.StopTimer(*timer);
        receiver.DispatchIncomingSysex(reply);
      });
    });
    SendVerification verification;
    verification.receiver = &receiver;
    TransferView view;
    SendQueue queue;
    TransmitSession session(program, queue, clock, out, view);
    session.SetVerification(&verification);
    session.Activate(kind);
    session.Start();
    clock.RunUntil([&] { return !session.Running(); }, std::chrono::minutes(30));
    if (!session.Verification() || !session.Verification()->Verified()) state.SkipWithError("not verified");
    elapsedMs = static_cast<double>(clock.Now().count()) / 1000.0;
    requests = static_cast<double>(out.requests);
    lost = static_cast<double>(device.BytesLost());
  }
  const double floorMs = static_cast<double>(floor.count()) / 1000.0;
  state.counters["simulated_ms"] = elapsedMs;
  state.counters["send_floor_ms"] = static_cast<double>(Floor(entryBytes).count()) / 1000.0;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio_to_floor"] = elapsedMs / floorMs;
  state.counters["requests"] = requests;
  state.counters["bytes_lost"] = lost;
  if (lost != 0) state.SkipWithError("the instrument lost bytes");
}

void BM_VerifiedSendPerformanceBank(benchmark::State& s) { VerifiedSend(s, TransferKind::PerformanceBank); }
void BM_VerifiedSendToneBank(benchmark::State& s) { VerifiedSend(s, TransferKind::ToneBank); }
void BM_VerifiedSendAllBuffer(benchmark::State& s) { VerifiedSend(s, TransferKind::AllBuffer); }
void BM_VerifiedSendEverything(benchmark::State& s) { VerifiedSend(s, TransferKind::Everything); }

BENCHMARK(BM_VerifiedSendPerformanceBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedSendToneBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedSendAllBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedSendEverything)->Unit(benchmark::kMillisecond);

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
