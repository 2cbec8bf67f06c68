/*
 * Tests SendVerifier, which reads back each block a transfer wrote, compares the answers, resends
 * what differs over several rounds, and reports the result through a callback. VerifyRig sends a
 * transfer straight through the output, records every entry in WrittenBlocks, and lets a `lose`
 * predicate drop chosen messages on the way to the device. Verify then steps the manual clock
 * until the outcome arrives. Further tests cover how WrittenBlocks gathers messages into blocks
 * and how VerifiedText words an outcome.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ChainRig.h"
#include "midi/SendQueue.h"
#include "midi/SendVerifier.h"
#include "params/PartMap.h"

namespace patchora::test {
namespace {

// The receiver and the simulated instrument on a manual clock, with a cable that can lose
// chosen messages on the way to the instrument.
struct VerifyRig : ChainRig {
  explicit VerifyRig(SimOptions options = {}) : ChainRig(options) {
    FillPatternImage(source, 23);
    // Entries are split into single messages so that `lose` can drop one message of a
    // multi-message entry; each kept message reaches the device at the current clock time.
    out.forward = [this](const ByteString& bytes) {
      for (const ByteString& message : SplitSysex(bytes)) {
        if (lose && lose(message)) continue;
        device.Receive(message, clock.Now());
      }
    };
  }
  // Hands the queue's entries to the output, as a paced send does, and notes them.
  void Send(TransferKind kind) {
    SendQueue queue;
    BuildTransmitQueue(queue, source, kind);
    // Entries go out unpaced and all at once. `written` records every entry, including messages
    // `lose` drops, so the verifier expects blocks the device never got.
    for (; !queue.Empty(); queue.PopFront()) {
      out.SendSysexBytes(queue.Front().bytes);
      written.Add(queue.Front().bytes);
    }
  }
  const VerifyOutcome& Verify() {
    // Only messages sent after this point are read requests, which lets a test count them apart
    // from the transfer itself.
    requestsBefore = out.sysex.size();
    verifier.Start(written.Blocks(), [this](const VerifyOutcome& o) { outcome = o; });
    // Steps 1 ms at a time, running both the clock's timers and the device's replies. The
    // two-minute limit turns a verifier that never finishes into a failure rather than a hang.
    while (!outcome && clock.Now() < std::chrono::minutes(2)) {
      clock.AdvanceBy(std::chrono::milliseconds(1));
      device.Advance(clock.Now());
    }
    EXPECT_TRUE(outcome.has_value()) << "the verification ends";
    // A default outcome keeps the returned reference valid after the failed expectation above.
    if (!outcome) outcome = VerifyOutcome{};
    return *outcome;
  }
  // Requests and other non-DT1 messages never match; only a DT1 written to exactly this block
  // does.
  bool IsWriteTo(const ByteString& message, BlockRef block) const {
    const Dt1Message dt1 = ParseDt1(message);
    return dt1.ok() && dt1.location.block == block;
  }

  Instrument source;
  SendVerifier verifier{receiver, clock, out};
  WrittenBlocks written;
  std::function<bool(const ByteString&)> lose;
  std::optional<VerifyOutcome> outcome;
  std::size_t requestsBefore = 0;
};

TEST(SendVerifier, ABankThatArrivedWholeIsVerifiedByOneReadOfEachBlock) {
  VerifyRig rig;
  rig.Send(TransferKind::ToneBank);
  const Instrument imageBefore = rig.image;
  const VerifyOutcome& o = rig.Verify();
  EXPECT_TRUE(o.Verified());
  EXPECT_EQ(VerifiedText(o), "VERIFIED");
  EXPECT_EQ(o.blocks, kBankSize);
  EXPECT_EQ(o.rounds, 1);
  EXPECT_EQ(o.resent, 0);
  ASSERT_EQ(o.held.size(), static_cast<std::size_t>(kBankSize));
  EXPECT_EQ(o.held[5].first, (BlockRef{BlockKind::UserTone, 5, 0}));
  EXPECT_EQ(o.held[5].second, rig.source.ToneBanks[0][5].Data);
  // A bank that arrived whole needs exactly one request per block, with no second round.
  EXPECT_EQ(rig.out.sysex.size() - rig.requestsBefore, static_cast<std::size_t>(kBankSize)) << "one request a block";
  EXPECT_EQ(rig.verifier.RequestsSent(), kBankSize);
  // The answers were compared, not stored: the image is as it was.
  EXPECT_TRUE(DifferingBlocks(rig.image, imageBefore).empty());
  // Once finished, the verifier no longer listens for read-back answers on the receiver.
  EXPECT_EQ(rig.receiver.GetReadBackListener(), nullptr);
}

TEST(SendVerifier, AMessageTheCableLostIsSentAgainAndThenHeld) {
  SimOptions options;
  options.faults.dropMessage = 40;  // user performance 2, part 5 (17 messages a performance)
  VerifyRig rig(options);
  rig.Send(TransferKind::PerformanceBank);
  const VerifyOutcome& o = rig.Verify();
  EXPECT_TRUE(o.Verified()) << VerifiedText(o);
  EXPECT_EQ(o.rounds, 2);
  EXPECT_EQ(o.resent, 1);
  EXPECT_EQ(rig.device.Memory().PerformanceBanks[0][2].Parts[5], rig.source.PerformanceBanks[0][2].Parts[5]);
  // Each performance is one common block plus kPartCount parts, each read once; the single resent
  // part is read once more.
  EXPECT_EQ(rig.verifier.RequestsSent(), kBankSize * (kPartCount + 1) + 1);
}

TEST(SendVerifier, ABlockThatNeverArrivesIsNamedBySlotAfterTheLastRound) {
  VerifyRig rig;
  // Every write to these two blocks is dropped, resends included, so they never arrive however
  // many rounds run.
  rig.lose = [&](const ByteString& m) {
    return rig.IsWriteTo(m, {BlockKind::UserTone, 7, 0}) || rig.IsWriteTo(m, {BlockKind::UserDrumBlock, 1, 3});
  };
  rig.Send(TransferKind::ToneBank);
  rig.Send(TransferKind::UserDrumKits);
  const VerifyOutcome& o = rig.Verify();
  EXPECT_FALSE(o.Verified());
  EXPECT_EQ(o.rounds, kVerifyRounds);
  // Each of the two blocks is resent once after every round but the last.
  EXPECT_EQ(o.resent, 2 * (kVerifyRounds - 1));
  EXPECT_EQ(o.missing, (std::vector<BlockRef>{{BlockKind::UserTone, 7, 0}, {BlockKind::UserDrumBlock, 1, 3}}));
  EXPECT_EQ(VerifiedText(o), "2 BLOCKS DID NOT ARRIVE: Tone U:008, DU:02");
  // Held counts every written block except the two that were lost: kBankSize tones and 2 *
  // kDrumBlocksPerKit drum blocks, less one of each.
  EXPECT_EQ(o.held.size(), static_cast<std::size_t>(kBankSize + 2 * kDrumBlocksPerKit - 2));
}

TEST(SendVerifier, ALostAnswerIsAskedAgainAndASilentInstrumentEndsTheReadBack) {
  SimOptions options;
  options.faults.dropReply = 3;  // the answer for the third tone
  VerifyRig rig(options);
  rig.Send(TransferKind::ToneBank);
  EXPECT_TRUE(rig.Verify().Verified());
  // The dropped answer costs one repeated request and nothing more.
  EXPECT_EQ(rig.verifier.RequestsSent(), kBankSize + 1);

  // An instrument that never answers: each block asked for three times; after three such
  // blocks the read-back ends, naming everything.
  VerifyRig silent;
  // With no reply sink, the device answers nothing.
  silent.device.SetReplySink(nullptr);
  silent.Send(TransferKind::UserDrumKits);
  const VerifyOutcome& o = silent.Verify();
  EXPECT_EQ(o.missing.size(), static_cast<std::size_t>(2 * kDrumBlocksPerKit));
  EXPECT_EQ(VerifiedText(o), "10 BLOCKS DID NOT ARRIVE: DU:01, DU:02 (NO ANSWER FROM THE RS)");
  // After kSilentBlocks blocks go unanswered, each asked kReadBackRepeats + 1 times, the read-back
  // stops and names all the blocks as missing.
  EXPECT_EQ(silent.verifier.RequestsSent(), kSilentBlocks * (kReadBackRepeats + 1));
  // Each of those requests waits at most kReadBackRepeatAfter, which bounds the simulated time.
  EXPECT_LE(silent.clock.Now(), kSilentBlocks * (kReadBackRepeats + 1) * kReadBackRepeatAfter);
}

TEST(SendVerifier, AResentPartBringsItsToneAgainBecauseTheInstrumentLoadsTheToneOfAPart) {
  VerifyRig rig;
  bool lost = false;
  rig.lose = [&](const ByteString& m) {
    // Only the first write to part 3 is dropped; the `lost` flag lets its resend through.
    if (lost || !rig.IsWriteTo(m, {BlockKind::Part, 3, 0})) return false;
    // The assignment sets the flag and yields true, so this message is the one dropped.
    return lost = true;
  };
  // A user tone reference, so that the instrument loads the part's tone when the part arrives.
  rig.source.Buffer.Parts[3][0] = 0x00;
  rig.source.Buffer.Parts[3][1] = 0x00;
  rig.source.Buffer.Parts[3][2] = 0x05;
  rig.source.Buffer.Parts[3][kPartTypeOffset] = 0;
  rig.Send(TransferKind::AllBuffer);
  const VerifyOutcome& o = rig.Verify();
  EXPECT_TRUE(o.Verified()) << VerifiedText(o);
  EXPECT_EQ(rig.device.Memory().Buffer.Parts[3], rig.source.Buffer.Parts[3]);
  // The tone must match too: resending the part made the instrument load its tone, so the verifier
  // also has to bring that tone back.
  EXPECT_EQ(rig.device.Memory().Buffer.PartTones[3], rig.source.Buffer.PartTones[3]);
}

TEST(SendVerifier, StopEndsAtOnceUnverified) {
  VerifyRig rig;
  rig.device.SetReplySink(nullptr);
  rig.Send(TransferKind::ToneBank);
  // Start is called directly instead of through Verify, so Stop comes before any time passes.
  rig.verifier.Start(rig.written.Blocks(), [&](const VerifyOutcome& o) { rig.outcome = o; });
  rig.verifier.Stop();
  ASSERT_TRUE(rig.outcome.has_value());
  EXPECT_EQ(VerifiedText(*rig.outcome), "NOT VERIFIED");
  EXPECT_FALSE(rig.verifier.Running());
  // Stop leaves no timer of the verifier's behind on the clock.
  EXPECT_EQ(rig.clock.ActiveTimerCount(), 0u);
}

// The identity request is not a DT1 and is skipped. The two DT1s to tone 9, at offsets 4 and 10,
// merge into one block, and the part message sharing an entry with the second becomes a block of
// its own.
TEST(WrittenBlocks, GathersEveryBlockOnceWithTheBytesWrittenAndPassesOverOtherMessages) {
  WrittenBlocks written;
  const BlockRef tone{BlockKind::UserTone, 9, 0};
  written.Add(IdentityRequest());
  written.Add(BuildDt1(kDefaultDeviceId, AddressOf(tone, 4), ByteString{0x41, 0x42}));
  ByteString two = BuildDt1(kDefaultDeviceId, AddressOf(tone, 10), ByteString{0x10});
  const ByteString part = BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::Part, 0, 0}), ByteString(kPartSize, 1));
  two.insert(two.end(), part.begin(), part.end());
  written.Add(two);
  ASSERT_EQ(written.Blocks().size(), 2u);
  const WrittenBlock& w = written.Blocks()[0];
  EXPECT_EQ(w.block, tone);
  EXPECT_EQ(w.messages.size(), 2u);
  EXPECT_EQ(w.expected[4], 0x41);
  EXPECT_EQ(w.expected[5], 0x42);
  EXPECT_EQ(w.expected[10], 0x10);
  // Only the three bytes written are flagged: offsets 4, 5 and 10.
  EXPECT_EQ(std::count(w.written.begin(), w.written.end(), true), 3);
  EXPECT_EQ(written.Blocks()[1].block, (BlockRef{BlockKind::Part, 0, 0}));
}

// User parts 9/3 and 9/4 share slot U:010 and are named once, while the count still says 6.
// Numbers are shown from 1: PartTone index 2 reads "Tone 03" and TempDrumBlock index 1 reads "Drum
// Kit 2". After ten names comes "...", and a single block is written as "BLOCK".
TEST(VerifiedText, NamesEachSlotOnceAndAtMostTen) {
  VerifyOutcome o;
  o.missing = {{BlockKind::UserPart, 9, 3}, {BlockKind::UserPart, 9, 4}, {BlockKind::UserPerformanceCommon, 10, 0},
               {BlockKind::System, 0, 0}, {BlockKind::PartTone, 2, 0}, {BlockKind::TempDrumBlock, 1, 2}};
  EXPECT_EQ(VerifiedText(o), "6 BLOCKS DID NOT ARRIVE: U:010, U:011, System, Tone 03, Drum Kit 2");
  o.missing.clear();
  for (int n = 0; n < 12; ++n) o.missing.push_back({BlockKind::UserTone, n, 0});
  EXPECT_EQ(VerifiedText(o),
            "12 BLOCKS DID NOT ARRIVE: Tone U:001, Tone U:002, Tone U:003, Tone U:004, Tone U:005, Tone U:006, "
            "Tone U:007, Tone U:008, Tone U:009, Tone U:010, ...");
  o.missing = {{BlockKind::Part, 0, 0}};
  EXPECT_EQ(VerifiedText(o), "1 BLOCK DID NOT ARRIVE: Part 01");
}

}  // namespace
}  // namespace patchora::test
