// The 31250-baud receive buffer and the faults injected into replies.
#include "SimTestSupport.h"
#include "core/Dumps.h"
#include "sim/ReceiveBuffer.h"

namespace patchora::test {
namespace {

// The whole edit buffer as the program sends it: common, 16 parts, 16 tones, two drum kits.
std::vector<ByteString> BufferMessages(const Instrument& inst) {
  std::vector<ByteString> out;
  // The dumps go in the program's order: common, 16 parts, 16 tones, then the temporary kits. Each
  // dump is split into single messages, so each vector entry is one message.
  std::vector<ByteString> dumps{BuildBufferDump(inst, "perform", 0)};
  for (int p = 0; p < kPartCount; ++p) dumps.push_back(BuildBufferDump(inst, "part", p));
  for (int p = 0; p < kPartCount; ++p) dumps.push_back(BuildBufferDump(inst, "tone", p));
  for (int k = 0; k < kTemporaryDrumKits; ++k) dumps.push_back(BuildBufferDump(inst, "drum", k));
  for (const auto& dump : dumps)
    for (auto& message : SplitSysex(dump)) out.push_back(std::move(message));
  return out;
}

class SimWireTest : public ::testing::Test {
 protected:
  SimWireTest() {
    // This turns on wire modelling with a 256-byte receive buffer. The tests compare one burst at
    // a single instant with the same bytes paced at wire speed.
    options.wireModel = true;
    options.receiveBufferSize = 256;
    // The bytes to send: the simulator's own buffer with every block changed.
    SimulatedInstrument source;
    for (const auto& block : EveryBlock())
      if (block.kind != BlockKind::System) StoreBlock(source.EditMemory(), block, PatternFor(block));
    messages = BufferMessages(source.Memory());
    for (const auto& m : messages) burst.insert(burst.end(), m.begin(), m.end());
  }
  SimOptions options;
  std::vector<ByteString> messages;
  ByteString burst;
};

TEST_F(SimWireTest, BurstWithoutPacingOverflowsTheBuffer) {
  // All 2985 bytes arrive at time 0, which gives the buffer no time to drain.
  ASSERT_EQ(burst.size(), 2985u);
  SimulatedInstrument sim(options);
  sim.Receive(burst, Micros{0});
  // Exactly the buffer's 256 bytes are taken and the other 2729 are lost, so some data messages
  // never complete.
  EXPECT_EQ(sim.BytesLost(), burst.size() - options.receiveBufferSize);
  EXPECT_LT(sim.Counters().dataStored, messages.size());
}

TEST_F(SimWireTest, SameBytesAtWireSpeedLoseNothing) {
  SimulatedInstrument sim(options);
  Micros now{0};
  for (const auto& m : messages) {
    sim.Receive(m, now);
    // The clock moves one byte-time per byte sent, which matches the drain rate, so the buffer
    // never overflows.
    now += kWireByteTime * static_cast<long>(m.size());
  }
  EXPECT_EQ(sim.BytesLost(), 0u);
  EXPECT_EQ(sim.Counters().dataStored, messages.size());
  // Index 9 is kit 1, block 4, since 1 × 5 + 4 = 9. That block is the last message sent, so its
  // arrival shows the whole sequence got through.
  EXPECT_EQ(sim.Memory().Buffer.DrumKitBlocks[9], PatternFor({BlockKind::TempDrumBlock, 1, 4}));

  // One byte at a time at wire speed, into a buffer of one byte.
  options.receiveBufferSize = 1;
  SimulatedInstrument tiny(options);
  now = Micros{0};
  for (const auto byte : messages[0]) {
    tiny.Receive(ByteString{byte}, now);
    now += kWireByteTime;
  }
  EXPECT_EQ(tiny.BytesLost(), 0u);
  EXPECT_EQ(tiny.Counters().dataStored, 1u);
}

TEST(SimReceiveBuffer, DrainsOneByteEvery320Microseconds) {
  // The buffer holds 4 with modelling on. Of six bytes at time 0, four fit and two are lost. One
  // byte drains per 320 µs, so occupancy drops to 3 only at 320, leaving room for exactly one more
  // byte.
  ReceiveBuffer buffer(true, 4);
  for (int i = 0; i < 6; ++i) buffer.Accept(Micros{0});
  EXPECT_EQ(buffer.BytesLost(), 2u);
  EXPECT_EQ(buffer.Occupancy(Micros{0}), 4u);
  EXPECT_EQ(buffer.Occupancy(Micros{319}), 4u);
  EXPECT_EQ(buffer.Occupancy(Micros{320}), 3u);
  EXPECT_TRUE(buffer.Accept(Micros{320}));
  EXPECT_FALSE(buffer.Accept(Micros{320}));
  // By 1600 = 5 × 320, all four bytes have drained.
  EXPECT_EQ(buffer.Occupancy(Micros{1600}), 0u);

  // With modelling off the capacity is never checked, so even size 0 accepts bytes and loses none.
  ReceiveBuffer unmodelled(false, 0);
  EXPECT_TRUE(unmodelled.Accept(Micros{0}));
  EXPECT_EQ(unmodelled.BytesLost(), 0u);
}

// Three requests, three replies: system, temporary common, temporary part 0.
class SimFaultTest : public ::testing::Test {
 protected:
  // Sends the three requests at time 0 with the given faults and copies the counters, so they can
  // still be checked after the instrument is gone.
  std::vector<ByteString> Run(const FaultOptions& faults) {
    SimOptions options;
    options.faults = faults;
    SimulatedInstrument sim(options);
    std::vector<ByteString> replies;
    sim.SetReplySink([&](const ByteString& r) { replies.push_back(r); });
    for (const auto& block : blocks) sim.Receive(BuildRq1(kDefaultDeviceId, AddressOf(block), RequestSizeOf(block)), Micros{0});
    counters = sim.Counters();
    return replies;
  }
  // This is the fault-free reply: the block's bytes from a fresh instrument, which starts with the
  // same initial memory as the faulted one.
  ByteString Expected(std::size_t i) const {
    const SimulatedInstrument fresh;
    return BuildDt1(kDefaultDeviceId, AddressOf(blocks[i]), *BlockData(fresh.Memory(), blocks[i]));
  }
  const std::vector<BlockRef> blocks{{BlockKind::System, 0, 0}, {BlockKind::PerformanceCommon, 0, 0}, {BlockKind::Part, 0, 0}};
  SimCounters counters;
};

TEST_F(SimFaultTest, DelaysTheNthReplyAndWhatIsQueuedBehindIt) {
  SimOptions options;
  // Fault numbers count from 1. The second reply is held for 4 s; the third, queued behind it, is
  // held too and released with it, while the first arrives at once.
  options.faults = {.delayReply = 2, .delayBy = Micros{4'000'000}};
  SimulatedInstrument sim(options);
  std::vector<ByteString> replies;
  sim.SetReplySink([&](const ByteString& r) { replies.push_back(r); });
  for (const auto& block : blocks) sim.Receive(BuildRq1(kDefaultDeviceId, AddressOf(block), RequestSizeOf(block)), Micros{0});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(sim.NextReplyDue(), Micros{4'000'000});
  sim.Advance(Micros{3'999'999});
  EXPECT_EQ(replies.size(), 1u);
  sim.Advance(Micros{4'000'000});
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[1], Expected(1));
  EXPECT_EQ(replies[2], Expected(2));
}

TEST_F(SimFaultTest, DropsTheNthReply) {
  // The second reply is dropped. It counts in repliesDropped rather than repliesSent, and the
  // third reply still follows.
  const auto replies = Run({.dropReply = 2});
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], Expected(0));
  EXPECT_EQ(replies[1], Expected(2));
  EXPECT_EQ(counters.repliesDropped, 1u);
  EXPECT_EQ(counters.repliesSent, 2u);
}

TEST_F(SimFaultTest, CorruptsTheChecksumOfTheNthReply) {
  const auto replies = Run({.corruptChecksumReply = 3});
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[1], Expected(1));
  const ByteString expected = Expected(2);
  ASSERT_EQ(replies[2].size(), expected.size());
  // The checksum sits second from the end, just before F7, and it is the only byte that changes.
  EXPECT_NE(replies[2][expected.size() - 2], expected[expected.size() - 2]);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end() - 2, replies[2].begin())) << "only the checksum differs";
  EXPECT_EQ(ParseDt1(replies[2]).refusal, Dt1Refusal::BadChecksum);
}

TEST_F(SimFaultTest, SendsAForeignMessageOfTheSameLengthBeforeTheNthReply) {
  // A foreign message is inserted before the second reply, giving four messages in all. It is not
  // counted as a reply, so repliesSent stays at 3.
  const auto replies = Run({.foreignBeforeReply = 2});
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0], Expected(0));
  EXPECT_EQ(replies[2], Expected(1));
  EXPECT_EQ(replies[3], Expected(2));
  const ByteString& foreign = replies[1];
  EXPECT_EQ(foreign.size(), Expected(1).size());
  EXPECT_EQ(foreign[1], kRolandId);
  EXPECT_TRUE(foreign[3] != kModelIdHigh || foreign[4] != kModelIdLow);
  // Sound in itself (checksum right), addressed like the reply, but for another model.
  EXPECT_EQ(RolandChecksum(std::span<const std::uint8_t>(foreign).subspan(6, foreign.size() - 8)),
            foreign[foreign.size() - 2]);
  EXPECT_TRUE(std::equal(foreign.begin() + 6, foreign.begin() + 10, Expected(1).begin() + 6));
  EXPECT_EQ(ParseDt1(foreign).refusal, Dt1Refusal::WrongModel);
  EXPECT_EQ(counters.repliesSent, 3u);
}

TEST(SimReceiveFault, LosesTheNthMessageItReceivesAndNothingElse) {
  // Three tones written, then a request: the second write is lost as on a cable, the request
  // (message 4) is answered.
  SimOptions options;
  // Counting runs over every message received. The second tone write is lost, while writes 1 and 3
  // and the request, message 4, go through.
  options.faults.dropMessage = 2;
  SimulatedInstrument sim(options);
  std::vector<ByteString> replies;
  sim.SetReplySink([&](const ByteString& r) { replies.push_back(r); });
  const SimulatedInstrument fresh;
  const ByteString tone(kToneSize, 0x21);
  for (int n = 0; n < 3; ++n)
    sim.Receive(BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, n, 0}), tone), Micros{0});
  sim.Receive(BuildRq1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, 1, 0}), RequestSizeOf({BlockKind::UserTone, 1, 0})),
              Micros{0});
  EXPECT_EQ(sim.Memory().ToneBanks[0][0].Data, tone);
  // The lost write leaves tone 1 as a fresh instrument has it.
  EXPECT_EQ(sim.Memory().ToneBanks[0][1].Data, fresh.Memory().ToneBanks[0][1].Data);
  EXPECT_EQ(sim.Memory().ToneBanks[0][2].Data, tone);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(sim.Counters().messagesDropped, 1u);
  EXPECT_EQ(sim.Counters().dataStored, 2u);
}

}  // namespace
}  // namespace patchora::test
