/*
 * Drives a Receiver through whole receive chains against the simulated instrument in ChainRig,
 * then checks the program's image, the view's statuses and progress, bank file writes and the
 * requests sent. BlocksOf lists the blocks each transfer kind must fill, and the parametrised test
 * checks that exactly those blocks, and no others, match the instrument's memory afterwards.
 * Further tests use the manual clock for the stall report, repeat the last request, delay a reply
 * past its repeat, send single blocks after a chain has ended, fail a bank file write and check
 * the device id in requests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ChainRig.h"

namespace patchora::test {
namespace {

// Builds the expected block list for a kind; only membership and the count are used by the tests,
// not the order.
std::vector<BlockRef> BlocksOf(TransferKind kind) {
  std::vector<BlockRef> refs;
  auto add = [&](BlockKind k, int index, int sub) { refs.push_back({k, index, sub}); };
  switch (kind) {
    case TransferKind::AllBuffer:
      for (int p = 0; p < kPartCount; ++p) add(BlockKind::PartTone, p, 0);
      for (int k = 0; k < kTemporaryDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) add(BlockKind::TempDrumBlock, k, b);
      // An AllBuffer chain also covers every block of a BufferPerformance chain, so its part tones
      // and temporary drum blocks come first and the performance blocks are added by the next
      // case.
      [[fallthrough]];
    case TransferKind::BufferPerformance:
      add(BlockKind::PerformanceCommon, 0, 0);
      for (int p = 0; p < kPartCount; ++p) add(BlockKind::Part, p, 0);
      break;
    case TransferKind::ToneBank:
      for (int n = 0; n < kBankSize; ++n) add(BlockKind::UserTone, n, 0);
      break;
    case TransferKind::PerformanceBank:
      for (int n = 0; n < kBankSize; ++n) {
        add(BlockKind::UserPerformanceCommon, n, 0);
        for (int p = 0; p < kPartCount; ++p) add(BlockKind::UserPart, n, p);
      }
      break;
    case TransferKind::UserDrumKits:
      for (int k = 0; k < kUserDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) add(BlockKind::UserDrumBlock, k, b);
      break;
    case TransferKind::Everything:
      add(BlockKind::System, 0, 0);
      // Everything is the system block followed by each stage's own list, built by calling
      // BlocksOf once per stage.
      for (TransferKind stage : kEverythingStages)
        for (const BlockRef& ref : BlocksOf(stage)) refs.push_back(ref);
      break;
  }
  return refs;
}

// One chain's expectations: the first, a middle and the last status text, the progress maximum,
// the bank files written in order, the beeps and the number of requests sent.
struct ChainCase {
  TransferKind kind;
  const char* first;
  const char* middle;
  const char* last;
  int maximum;
  std::vector<UserBank> files;
  int beeps;
  std::size_t requests;
};

class ReceiveChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ReceiveChain, RunsToItsEndAndStoresExactlyItsBlocks) {
  const ChainCase& c = GetParam();
  ChainRig rig;
  // The simulated instrument answers each request at once, so the chain has run to its end by the
  // time StartReceive returns, as every check below assumes.
  rig.receiver.StartReceive(c.kind);

  const auto& statuses = rig.view.statuses;
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), c.first);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), c.middle), statuses.end()) << c.middle;
  EXPECT_EQ(statuses.back(), c.last);

  ASSERT_FALSE(rig.view.progress.empty());
  // Progress must open at zero of its maximum, close at the maximum and never go back in between.
  EXPECT_EQ(rig.view.progress.front(), std::make_pair(0, c.maximum));
  EXPECT_EQ(rig.view.progress.back(), std::make_pair(c.maximum, c.maximum));
  for (std::size_t i = 1; i < rig.view.progress.size(); ++i) {
    EXPECT_GE(rig.view.progress[i].first, rig.view.progress[i - 1].first);
    EXPECT_LE(rig.view.progress[i].first, c.maximum);
  }

  EXPECT_EQ(rig.files.written, c.files);
  EXPECT_EQ(rig.view.beeps, c.beeps);
  EXPECT_EQ(rig.view.ended, 1);
  EXPECT_FALSE(rig.receiver.Counters().AnyActive());
  EXPECT_EQ(rig.out.sysex.size(), c.requests);

  const auto chainBlocks = BlocksOf(c.kind);
  for (const auto& ref : AllBlocks()) {
    const bool inChain = std::find(chainBlocks.begin(), chainBlocks.end(), ref) != chainBlocks.end();
    // Blocks outside the chain must stay empty, so a chain that wrote one block too many fails
    // here.
    if (inChain) EXPECT_EQ(*BlockData(rig.image, ref), *BlockData(rig.device.Memory(), ref));
    else EXPECT_TRUE(BlockData(rig.image, ref)->empty());
  }
}

// Status texts are compared exactly, trailing spaces included. Requests count one per block,
// except that a user drum kit is one request: UserDrumKits sends 2, and Everything sends 1 + 43 +
// 128 × 17 + 128 + 2.
INSTANTIATE_TEST_SUITE_P(
    AllChains, ReceiveChain,
    ::testing::Values(
        ChainCase{TransferKind::BufferPerformance, "Performance Received", "Part 9 received",
                  "PERFORMANCE + 16 PARTS BUFFER RECEIVED", 17, {}, 0, 17},
        ChainCase{TransferKind::AllBuffer, "Performance Received", "Tone 3 received ", "ALL RS BUFFER DATA RECEIVED!",
                  45, {}, 0, 1 + 16 + 16 + 10},
        ChainCase{TransferKind::ToneBank, "Tone:1 received", "Tone:64 received", "TONE USER BANK RECEIVED!", 128,
                  {UserBank::Tones}, 1, 128},
        ChainCase{TransferKind::PerformanceBank, "Performance: 1 Received", "Performance: 3 Part: 09 received",
                  "PERFORMANCE USER BANK RECEIVED!", 128, {UserBank::Performances}, 1, 128 * 17},
        ChainCase{TransferKind::UserDrumKits, "Drum Kit 1 received ", "Drum Kit 2 received ",
                  "ALL USER DRUM KITS DATA RECEIVED!", 11, {UserBank::DrumKits}, 0, 2},
        // One bar over every stage, each bank file written as its stage ends, one beep and
        // one end at the very last block.
        ChainCase{TransferKind::Everything, "SYSTEM SETTINGS RECEIVED", "Performance: 3 Part: 09 received",
                  "WHOLE INSTRUMENT RECEIVED!", 1 + 45 + 128 + 128 + 11,
                  {UserBank::Performances, UserBank::Tones, UserBank::DrumKits}, 1,
                  1 + (1 + 16 + 16 + 10) + 128 * 17 + 128 + 2}));

TEST(ReceiveChainStatus, PartNumbersBelowTenGetALeadingZero) {
  ChainRig rig;
  rig.receiver.StartReceive(TransferKind::PerformanceBank);
  const auto& s = rig.view.statuses;
  const auto at = std::find(s.begin(), s.end(), "Performance: 3 Part: 09 received");
  ASSERT_NE(at, s.end());
  EXPECT_EQ(*(at + 1), "Performance: 3 Part: 10 received");
  // Also checks that the last user performance of the bank was stored.
  EXPECT_EQ(rig.image.PerformanceBanks[0][127].Name, rig.device.Memory().PerformanceBanks[0][127].Name);
}

TEST(ReceiveChainStall, SilenceIsReportedAfterThreeSecondsAndCancelWritesNoFile) {
  SimOptions options;
  // With the 51st reply dropped, fifty tones arrive and the chain then waits.
  options.faults.dropReply = 51;  // the answer for tone 51 never comes
  ChainRig rig(options);
  rig.receiver.StartReceive(TransferKind::ToneBank);
  EXPECT_EQ(rig.view.statuses.back(), "Tone:50 received");

  // 2999 ms is one short of the three-second stall report; the next millisecond crosses it.
  rig.clock.AdvanceBy(std::chrono::milliseconds(2999));
  EXPECT_EQ(rig.view.statuses.back(), "Tone:50 received");
  rig.clock.AdvanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(rig.view.statuses.back(), kNoAnswerStatus);
  EXPECT_TRUE(rig.receiver.Counters().AnyActive()) << "a silent instrument does not end the receive";

  // After cancelling, a late block is still stored, but it writes no file, beeps no beep and sends
  // no request.
  rig.receiver.CancelReceive();
  // A late block is stored like any single block, but it no longer advances or ends a chain.
  const std::size_t requests = rig.out.sysex.size();
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::UserTone, 127, 0}));
  EXPECT_EQ(rig.image.ToneBanks[0][127].Data, rig.device.Memory().ToneBanks[0][127].Data);
  EXPECT_TRUE(rig.files.written.empty());
  EXPECT_EQ(rig.view.beeps, 0);
  EXPECT_EQ(rig.out.sysex.size(), requests);
  const std::size_t statuses = rig.view.statuses.size();
  // A cancelled receive has no stall timer left, so ten seconds of silence add no status.
  rig.clock.AdvanceBy(std::chrono::seconds(10));
  EXPECT_EQ(rig.view.statuses.size(), statuses) << "no stall report once cancelled";
}

TEST(ReceiveChainStall, TheLastRequestSentAgainBringsTheLostAnswerAndTheChainEnds) {
  SimOptions options;
  options.faults.dropReply = 51;  // the first answer for tone 51 is lost
  ChainRig rig(options);
  rig.receiver.StartReceive(TransferKind::ToneBank);
  EXPECT_EQ(rig.view.statuses.back(), "Tone:50 received");
  // The repeated request brings tone 51, and the remaining tones then follow until the bank ends.
  ASSERT_TRUE(rig.receiver.RepeatLastRequest());
  EXPECT_EQ(rig.view.statuses.back(), "TONE USER BANK RECEIVED!");
  EXPECT_EQ(rig.files.written.size(), 1u);
  for (int n = 0; n < kBankSize; ++n)
    EXPECT_EQ(rig.image.ToneBanks[0][static_cast<std::size_t>(n)].Data, rig.device.Memory().ToneBanks[0][static_cast<std::size_t>(n)].Data);
  EXPECT_FALSE(rig.receiver.RepeatLastRequest()) << "nothing is asked for once the chain has ended";
}

// The chain waits on the manual clock; the instrument's late replies go out as it moves.
void RunChain(ChainRig& rig, Micros limit) {
  // Steps the clock 10 ms at a time so delayed replies go out through Advance; the limit makes a
  // stuck chain fail rather than loop forever.
  while (rig.view.ended == 0 && rig.clock.Now() < limit) {
    rig.clock.AdvanceBy(std::chrono::milliseconds(10));
    rig.device.Advance(rig.clock.Now());
  }
}

struct LateCase {
  TransferKind kind;
  std::size_t lateReply;
};

class ReceiveChainLateReply : public ::testing::TestWithParam<LateCase> {};

TEST_P(ReceiveChainLateReply, CrossingItsRepeatIsTakenOnceAndEveryBlockIsAskedForOnce) {
  // The reply comes 2.5 s late: the request goes again after 1.5 s of silence, then both
  // answers come. Only the first advances the chain; the second asks for nothing.
  SimOptions options;
  // Index of the reply the simulated instrument holds back.
  options.faults.delayReply = GetParam().lateReply;
  options.faults.delayBy = std::chrono::milliseconds(2500);
  ChainRig rig(options);
  rig.receiver.SetRepeatAfterSilence(kRepeatAfterSilence);
  rig.receiver.StartReceive(GetParam().kind);
  RunChain(rig, std::chrono::minutes(1));
  EXPECT_EQ(rig.view.ended, 1);
  const std::size_t blocks = BlocksOf(GetParam().kind).size();
  // A whole user drum kit is one request for its five blocks.
  const bool userKits = GetParam().kind == TransferKind::UserDrumKits || GetParam().kind == TransferKind::Everything;
  // With two user kits of five blocks each, 10 blocks need only 2 requests, so 8 blocks are never
  // asked for and 10 − 8 + 1 = 3 requests are expected, counting the one repeat.
  const std::size_t kitBlocksNotAskedFor = userKits ? kUserDrumKits * (kDrumBlocksPerKit - 1) : 0;
  EXPECT_EQ(rig.receiver.RequestRepeats(), 1);
  EXPECT_EQ(rig.out.sysex.size(), blocks - kitBlocksNotAskedFor + 1) << "requests = blocks + repeats";
  // The instrument answered every request, the repeat included, so both answers reached the
  // receiver and only one of them advanced the chain.
  EXPECT_EQ(rig.device.Counters().requestsAnswered, rig.out.sysex.size());
  for (const BlockRef& block : BlocksOf(GetParam().kind))
    EXPECT_EQ(*BlockData(rig.image, block), *BlockData(rig.device.Memory(), block));
}

INSTANTIATE_TEST_SUITE_P(Chains, ReceiveChainLateReply,
                         ::testing::Values(LateCase{TransferKind::PerformanceBank, 40},
                                           LateCase{TransferKind::AllBuffer, 20},
                                           LateCase{TransferKind::UserDrumKits, 3},
                                           LateCase{TransferKind::Everything, 969}));

TEST(ReceiveChainLateReply, WithoutRepeatsAnAnswerThatComesTwiceAsksForNothing) {
  // The receive window repeats nothing; an answer that comes twice (an echo, a merger) still
  // advances the chain only once.
  SimOptions options;
  // The sixth reply is lost, so five tones arrive and the chain waits on tone index 5.
  options.faults.dropReply = 6;
  ChainRig rig(options);
  rig.receiver.StartReceive(TransferKind::ToneBank);
  ASSERT_EQ(rig.view.statuses.back(), "Tone:5 received");
  const std::size_t requests = rig.out.sysex.size();
  // Tone 4 arriving again is stored, but it asks for nothing and leaves the awaited block at index
  // 5.
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::UserTone, 4, 0}));
  EXPECT_EQ(rig.out.sysex.size(), requests);
  EXPECT_EQ(rig.receiver.AwaitedBlock(), (BlockRef{BlockKind::UserTone, 5, 0}));
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::UserTone, 5, 0}));
  EXPECT_EQ(rig.view.statuses.back(), "TONE USER BANK RECEIVED!");
  // kBankSize requests in total shows the duplicate added no request of its own.
  EXPECT_EQ(rig.out.sysex.size(), static_cast<std::size_t>(kBankSize));
}

TEST(ReceiveChainEnd, AllBufferChainLeavesNoCounterThatRestartsOnLaterSingleBlocks) {
  ChainRig rig;
  rig.receiver.StartReceive(TransferKind::AllBuffer);
  const std::size_t requests = rig.out.sysex.size();
  // Single blocks the editors ask for later: stored, and no chain request follows.
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::Part, 3, 0}));
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::PartTone, 3, 0}));
  rig.receiver.DispatchIncomingSysex(BlockMessage(rig.device.Memory(), {BlockKind::TempDrumBlock, 0, 0}));
  // Once the AllBuffer chain has ended, these single blocks must not restart it or send requests.
  EXPECT_EQ(rig.out.sysex.size(), requests);
  EXPECT_EQ(rig.view.ended, 1);
}

TEST(ReceiveChainEnd, OneTemporaryDrumKitStopsAfterItsFiveBlocks) {
  ChainRig rig;
  rig.receiver.StartTemporaryDrumKit(0);
  // One temporary kit means five requests, one per block, ending with the all buffer status.
  EXPECT_EQ(rig.out.sysex.size(), 5u);
  EXPECT_EQ(rig.view.statuses.back(), "ALL RS BUFFER DATA RECEIVED!");
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    EXPECT_EQ(rig.image.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(0, b))],
              rig.device.Memory().Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(0, b))]);
    // The second temporary kit's blocks stay empty, so the chain did not run past the kit it was
    // given.
    EXPECT_TRUE(rig.image.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(1, b))].empty());
  }
}

TEST(ReceiveChainEnd, AFailedBankFileWriteIsReported) {
  ChainRig rig;
  rig.files.succeed = false;
  rig.receiver.StartReceive(TransferKind::UserDrumKits);
  // The ending status keeps its usual text and adds which file could not be written.
  EXPECT_EQ(rig.view.statuses.back(), "ALL USER DRUM KITS DATA RECEIVED! - drumbn0.dat could not be written");
}

TEST(ReceiveChainDeviceId, RequestsCarryTheInstrumentsDeviceId) {
  SimOptions options;
  options.deviceId = 0x11;
  ChainRig rig(options);
  // The program's image is given the same device id as the simulated instrument, so its requests
  // address it.
  rig.image.DeviceId = 0x11;
  rig.receiver.StartReceive(TransferKind::UserDrumKits);
  ASSERT_EQ(rig.out.sysex.size(), 2u);
  // The device id sits at index 2 of every request sent.
  for (const auto& rq : rig.out.sysex) EXPECT_EQ(rq[2], 0x11);
}

}  // namespace
}  // namespace patchora::test
