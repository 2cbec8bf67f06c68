// The transmit, simple send and quick send sessions with verification on, against the
// simulated instrument: what their windows end with, and what the instrument then holds.
#include <gtest/gtest.h>

#include "ChainRig.h"
#include "core/Dumps.h"
#include "midi/TransferSessions.h"

namespace patchora::test {
namespace {

// Keeps every call the session makes to its transfer window, in call order, so a test can read the
// last status and caption and count how many times the window was closed.
class RecordingTransferView : public TransferView {
 public:
  // Each progress report is kept as a (value, maximum) pair.
  void TransferProgress(int value, int maximum) override { progress.emplace_back(value, maximum); }
  void TransferStatus(const std::string& text) override { statuses.push_back(text); }
  void TransferCaption(const std::string& caption) override { captions.push_back(caption); }
  // A count rather than a flag, so a window closed twice shows as 2.
  void CloseTransferWindow() override { ++closed; }
  std::vector<std::pair<int, int>> progress;
  std::vector<std::string> statuses;
  std::vector<std::string> captions;
  int closed = 0;
};

// The program's image (a pattern of its own) sent to the simulated instrument, whose answers
// come back through the receiver; the cable may lose the messages `lose` names.
struct SendRig : ChainRig {
  // Fills the image with pattern 23, then routes outgoing bytes: they are split into sysex
  // messages, and each one reaches the device at the current simulated time unless `lose` picks
  // its block.
  explicit SendRig(SimOptions options = {}) : ChainRig(options) {
    FillPatternImage(image, 23);
    out.forward = [this](const ByteString& bytes) {
      for (const ByteString& message : SplitSysex(bytes)) {
        const Dt1Message dt1 = ParseDt1(message);
        // Only messages that parse as DT1 can be lost; anything else always reaches the device. An
        // empty `lose` loses nothing.
        if (lose && dt1.ok() && lose(dt1.location.block)) continue;
        device.Receive(message, clock.Now());
      }
    };
    // The read-back goes through the rig's receiver, and every outcome reported is appended to
    // `told`, so a test can count the reports.
    verification.receiver = &receiver;
    verification.verified = [this](const VerifyOutcome& o) { told.push_back(o); };
  }
  // Steps the clock 1 ms at a time and lets the device act after each step. It stops when `done`
  // holds or after five simulated minutes, and then asserts `done`, so a session that never ends
  // fails instead of hanging.
  void Run(const std::function<bool()>& done) {
    while (!done() && clock.Now() < std::chrono::minutes(5)) {
      clock.AdvanceBy(std::chrono::milliseconds(1));
      device.Advance(clock.Now());
    }
    ASSERT_TRUE(done());
  }
  SendQueue queue;
  RecordingTransferView transferView;
  SendVerification verification;
  std::vector<VerifyOutcome> told;
  std::function<bool(const BlockRef&)> lose;
};

// One row of the parameterised test: which transfer to run, which fault to inject, and the status
// text the window must end with.
struct EndCase {
  const char* name;
  TransferKind kind;
  // Passed to the simulator as its `faults.dropMessage` setting.
  std::size_t dropMessage;  // 0: none
  // `lose` compares each DT1's block with this value.
  BlockRef lost;            // never arrives (a tone outside the bank when none)
  const char* end;
};

class VerifiedTransmit : public ::testing::TestWithParam<EndCase> {};

// When the read-back reports the send as verified, each block it says is held must match both the
// device's memory and the image.
TEST_P(VerifiedTransmit, EndsWithItsSentTextAndWhatTheReadBackFound) {
  const EndCase& c = GetParam();
  SimOptions options;
  options.faults.dropMessage = c.dropMessage;
  SendRig rig(options);
  rig.lose = [&](const BlockRef& block) { return block == c.lost; };
  TransmitSession session(rig.image, rig.queue, rig.clock, rig.out, rig.transferView);
  session.SetVerification(&rig.verification);
  session.Activate(c.kind);
  session.Start();
  rig.Run([&] { return !session.Running(); });
  EXPECT_EQ(rig.transferView.statuses.back(), c.end);
  EXPECT_EQ(rig.transferView.captions.back(), kCaptionExit);
  ASSERT_EQ(rig.told.size(), 1u) << "the verification is told once";
  if (rig.told[0].Verified()) {
    for (const auto& [block, data] : rig.told[0].held) EXPECT_EQ(*BlockData(rig.device.Memory(), block), data);
    for (const auto& [block, data] : rig.told[0].held) EXPECT_EQ(*BlockData(rig.image, block), data);
  }
}

// The third case loses every DT1 for user tone index 9, and its end text names that tone as U:010.
INSTANTIATE_TEST_SUITE_P(
    Sessions, VerifiedTransmit,
    ::testing::Values(
        EndCase{"AllArrived", TransferKind::AllBuffer, 0, {BlockKind::UserTone, 0, 0}, "ALL RS BUFFER DATA SENT! - VERIFIED"},
        // Message 1 is the first performance's common (the request to read it back is later).
        EndCase{"ADroppedMessageSentAgain", TransferKind::PerformanceBank, 1, {BlockKind::UserTone, 0, 0},
                "PERFORMANCE USER BANK SENT! - VERIFIED"},
        EndCase{"ABlockThatNeverArrives", TransferKind::ToneBank, 0, {BlockKind::UserTone, 9, 0},
                "TONE USER BANK SENT! - 1 BLOCK DID NOT ARRIVE: Tone U:010"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VerifiedTransmit, OffItEndsWhenTheLastEntryHasGoneAndAsksNothing) {
  SendRig rig;
  rig.verification.enabled = [] { return false; };
  TransmitSession session(rig.image, rig.queue, rig.clock, rig.out, rig.transferView);
  session.SetVerification(&rig.verification);
  session.Activate(TransferKind::UserDrumKits);
  session.Start();
  rig.Run([&] { return !session.Running(); });
  EXPECT_EQ(rig.transferView.statuses.back(), "ALL USER DRUM KITS DATA SENT!");
  // Zero answered requests shows that no read-back was asked for. An empty optional shows that the
  // session kept no verification.
  EXPECT_EQ(rig.device.Counters().requestsAnswered, 0u);
  EXPECT_FALSE(session.Verification().has_value());
  EXPECT_TRUE(rig.told.empty());
}

TEST(VerifiedTransmit, StopDuringTheReadBackEndsItUnverified) {
  SendRig rig;
  // With no reply sink the device answers nothing, so the session stays in its verifying state.
  rig.device.SetReplySink(nullptr);  // nothing answers: the read-back waits
  TransmitSession session(rig.image, rig.queue, rig.clock, rig.out, rig.transferView);
  session.SetVerification(&rig.verification);
  session.Activate(TransferKind::ToneBank);
  session.Start();
  // Runs only until verifying begins, not until the session ends.
  rig.Run([&] { return session.Verifying(); });
  EXPECT_EQ(rig.transferView.statuses.back(), "TONE USER BANK SENT! - VERIFYING...");
  // The first Cancel ends the read-back and the session, and the status turns to NOT VERIFIED.
  // After the second Cancel the window has been closed exactly once in all, and no timer is left
  // running.
  session.Cancel();
  EXPECT_FALSE(session.Running());
  EXPECT_EQ(rig.transferView.statuses.back(), "TONE USER BANK SENT! - NOT VERIFIED");
  EXPECT_EQ(rig.transferView.captions.back(), kCaptionExit);
  session.Cancel();
  EXPECT_EQ(rig.transferView.closed, 1);
  EXPECT_EQ(rig.clock.ActiveTimerCount(), 0u);
}

TEST(VerifiedQueueSend, AVerifiedSendClosesAndOneThatIsNotStaysOpenNamingTheSlots) {
  // The same three-slot queue send runs twice: once with every message arriving, and once with the
  // DT1s of user part blocks at index 4 lost.
  for (const bool arrives : {true, false}) {
    SendRig rig;
    if (!arrives) rig.lose = [](const BlockRef& block) { return block.kind == BlockKind::UserPart && block.index == 4; };
    for (int n = 3; n < 6; ++n)
      for (ByteString& entry : BuildUserLocationDump(rig.image, UserLocationKind::Performance, n))
        rig.queue.Push(std::move(entry), n);
    QueueSendSession session(rig.queue, rig.clock, rig.out, rig.transferView, kTransmitTick);
    session.SetVerification(&rig.verification);
    session.Start();
    rig.Run([&] { return !session.Running(); });
    // The send counts as completed in both runs. Only the verified one closes its own window; the
    // other stays open until Cancel.
    EXPECT_TRUE(session.Completed());
    if (arrives) {
      EXPECT_EQ(rig.transferView.closed, 1);
      EXPECT_FALSE(session.IsOpen());
    } else {
      EXPECT_EQ(rig.transferView.closed, 0);
      EXPECT_EQ(rig.transferView.statuses.back(), "DATA SENT! - 16 BLOCKS DID NOT ARRIVE: U:005");
      EXPECT_EQ(rig.transferView.captions.back(), kCaptionExit);
      session.Cancel();
      EXPECT_EQ(rig.transferView.closed, 1);
    }
  }
}

}  // namespace
}  // namespace patchora::test
