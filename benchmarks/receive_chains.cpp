// The program's own time per received block for the receive chains: the simulated
// instrument's answers are recorded once, then fed to the receiver, which validates, stores,
// reports progress and builds the next request each time, just as it does for a live chain.
#include <benchmark/benchmark.h>

#include <vector>

#include "midi/Receiver.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

// Counts each SysEx message sent and, when forward is set, passes it on; short messages are
// dropped.
class CountingOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString& bytes) override {
    ++messages;
    if (forward) forward(bytes);
  }
  std::size_t messages = 0;
  std::function<void(const ByteString&)> forward;
};

// The replies the instrument sends for a whole chain, in order.
std::vector<ByteString> RecordChain(TransferKind kind) {
  Instrument image;
  ViewSink view;
  // The chain's replies come from the simulated instrument; the receiver and model here exist only
  // to drive it through the same requests a live chain would make.
  SimulatedInstrument device;
  CountingOutput out;
  EditModel model(image, out);
  Receiver receiver(model, view);
  std::vector<ByteString> replies;
  // forward and the reply sink are wired before StartReceive, so the first request reaches the
  // device. Each reply is then both recorded and dispatched, which builds the next request.
  out.forward = [&](const ByteString& bytes) { device.Receive(bytes, Micros{0}); };
  device.SetReplySink([&](const ByteString& reply) {
    replies.push_back(reply);
    receiver.DispatchIncomingSysex(reply);
  });
  receiver.SetOutput(&out);
  receiver.StartReceive(kind);
  return replies;
}

void RunChains(benchmark::State& state, const std::vector<TransferKind>& kinds) {
  std::vector<std::vector<ByteString>> chains;
  std::size_t blocks = 0;
  for (auto kind : kinds) {
    chains.push_back(RecordChain(kind));
    blocks += chains.back().size();
  }
  // A second receiver with no device behind it replays the recorded replies. Its requests are only
  // counted, so only the program's own work is timed.
  Instrument image;
  ViewSink view;
  CountingOutput out;
  EditModel model(image, out);
  Receiver receiver(model, view);
  receiver.SetOutput(&out);
  for (auto _ : state) {
    for (std::size_t c = 0; c < kinds.size(); ++c) {
      // StartReceive begins each chain before its replies are fed in.
      receiver.StartReceive(kinds[c]);
      for (const auto& reply : chains[c]) benchmark::DoNotOptimize(receiver.DispatchIncomingSysex(reply));
    }
  }
  state.counters["blocks"] = static_cast<double>(blocks);
  // With both flags, blocks × iterations over the elapsed time is inverted into seconds per block.
  // For example, 100 blocks × 5 iterations in 0.01 s gives 50,000 per second, reported as 20 µs
  // per block.
  state.counters["time_per_block"] = benchmark::Counter(
      static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // The check expects Stored() to count over all iterations, so a block rejected in any of them
  // fails the run.
  if (receiver.Stats().Stored() != static_cast<int>(blocks * state.iterations()))
    state.SkipWithError("not every block was stored");
}

void BM_AllBufferData(benchmark::State& s) { RunChains(s, {TransferKind::AllBuffer}); }
void BM_ToneUserBank(benchmark::State& s) { RunChains(s, {TransferKind::ToneBank}); }
void BM_PerformanceUserBank(benchmark::State& s) { RunChains(s, {TransferKind::PerformanceBank}); }
void BM_UserDrumKits(benchmark::State& s) { RunChains(s, {TransferKind::UserDrumKits}); }
void BM_AllUserMemory(benchmark::State& s) {
  RunChains(s, {TransferKind::ToneBank, TransferKind::PerformanceBank, TransferKind::UserDrumKits});
}

// Five repetitions, reporting only their mean, median and spread.
BENCHMARK(BM_AllBufferData)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToneUserBank)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PerformanceUserBank)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UserDrumKits)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AllUserMemory)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
