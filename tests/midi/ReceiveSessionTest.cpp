#include <gtest/gtest.h>

#include "ChainRig.h"
#include <memory>

#include "midi/TransferSessions.h"

namespace patchora::test {
namespace {

class CaptionView : public TransferView {
 public:
  void TransferCaption(const std::string& caption) override { captions.push_back(caption); }
  void TransferStatus(const std::string& text) override { statuses.push_back(text); }
  void CloseTransferWindow() override { ++closed; }
  std::vector<std::string> captions;
  std::vector<std::string> statuses;
  int closed = 0;
};

struct SessionRig : ChainRig {
  CaptionView window;
  ReceiveSession session{receiver, window};
  explicit SessionRig(SimOptions options = {}) : ChainRig(options) {}
};

SimOptions StallsAfter(std::size_t replies) {
  SimOptions o;
  o.faults.dropReply = replies + 1;
  return o;
}

TEST(ReceiveSession, CancelDuringABankReceiveStopsItAndASecondCancelCloses) {
  SessionRig rig(StallsAfter(10));
  rig.session.Activate(TransferKind::ToneBank);
  rig.session.Start();
  EXPECT_EQ(rig.session.Caption(), kCaptionStop);
  ASSERT_EQ(rig.receiver.Counters().ToneBankReceive, 10);

  rig.session.Cancel();
  EXPECT_TRUE(rig.session.IsOpen());
  EXPECT_EQ(rig.session.Caption(), kCaptionCancel);
  EXPECT_EQ(rig.receiver.Counters(), ReceiveCounters{});

  rig.session.Cancel();
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_EQ(rig.window.closed, 1);
}

TEST(ReceiveSession, CancelDuringAnAllBufferReceiveClosesAtOnceAndStopsTheChain) {
  SessionRig rig(StallsAfter(20));
  rig.session.Activate(TransferKind::AllBuffer);
  rig.session.Start();
  ASSERT_TRUE(rig.receiver.Counters().AnyActive());
  rig.session.Cancel();
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_FALSE(rig.receiver.Counters().AnyActive());
}

TEST(ReceiveSession, CancelDuringAnEverythingReceiveStaysOpenAndTheNextReceiveRunsAlone) {
  SessionRig rig(StallsAfter(20));  // the system block and the first blocks of the edit buffer
  rig.session.Activate(TransferKind::Everything);
  rig.session.Start();
  ASSERT_TRUE(rig.receiver.ReceivingEverything());
  // The bar counts on over the stages: the system block, then the edit buffer's common and
  // 16 parts (16 steps) and its first two tones.
  ASSERT_EQ(rig.receiver.Progress(), 1 + 16 + 2);
  rig.session.Cancel();
  EXPECT_TRUE(rig.session.IsOpen());
  EXPECT_FALSE(rig.receiver.ReceivingEverything());
  EXPECT_EQ(rig.receiver.Counters(), ReceiveCounters{});

  // A drum kit receive afterwards ends on its own, not as a stage of the cancelled one.
  rig.session.SelectKind(TransferKind::UserDrumKits);
  rig.session.Start();
  EXPECT_EQ(rig.view.statuses.back(), "ALL USER DRUM KITS DATA RECEIVED!");
  EXPECT_EQ(rig.receiver.ProgressMaximum(), 11);
}

TEST(ReceiveSession, CompletedBankShowsExitAndStaysOpen) {
  SessionRig rig;
  rig.session.Activate(TransferKind::UserDrumKits);
  rig.session.Start();
  EXPECT_EQ(rig.session.Caption(), kCaptionExit);
  EXPECT_TRUE(rig.session.IsOpen());
  rig.session.Cancel();
  EXPECT_FALSE(rig.session.IsOpen());
}

TEST(ReceiveSession, AutomaticAllBufferReceiveClosesItselfWhenDone) {
  SessionRig rig;
  rig.session.Activate(TransferKind::AllBuffer, /*automatic=*/true);
  EXPECT_EQ(rig.view.statuses.back(), "ALL RS BUFFER DATA RECEIVED!");
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_FALSE(rig.session.Automatic());
  EXPECT_EQ(rig.window.captions, (std::vector<std::string>{kCaptionStop, kCaptionExit}));
}

TEST(ReceiveSession, AWindowClosedAfterTheNextOpenedLeavesItHearingTheEnd) {
  SessionRig rig;
  CaptionView earlierWindow;
  CaptionView laterWindow;
  // The window opened next exists before the one it replaces goes away (a window deleted late).
  auto earlier = std::make_unique<ReceiveSession>(rig.receiver, earlierWindow);
  ReceiveSession later(rig.receiver, laterWindow);
  earlier.reset();
  later.Activate(TransferKind::UserDrumKits);
  later.Start();
  EXPECT_TRUE(later.Completed());
  EXPECT_EQ(later.Caption(), kCaptionExit);
}

// What a receive writes into the edit buffer is one undo step however it ends: run to its end,
// stopped part way after the instrument fell silent, or its window closed. The undo puts back
// the whole buffer as it was before the receive.
TEST(ReceiveSession, AReceiveIntoTheEditBufferIsOneUndoStepHoweverItEnds) {
  enum class End { Completed, Stopped, Closed };
  struct Case {
    TransferKind kind;
    End end;
  };
  const Case cases[] = {{TransferKind::AllBuffer, End::Completed},
                        {TransferKind::Everything, End::Stopped},
                        {TransferKind::AllBuffer, End::Closed},
                        {TransferKind::BufferPerformance, End::Stopped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TransferKindCaption(c.kind));
    SessionRig rig(c.end == End::Completed ? SimOptions{} : StallsAfter(12));
    FillPatternImage(rig.image, 3);  // the program's buffer before the receive
    const Instrument before = rig.image;
    rig.session.Activate(c.kind);
    rig.session.Start();
    switch (c.end) {
      case End::Completed: ASSERT_TRUE(rig.session.Completed()); break;
      case End::Stopped:
        rig.clock.AdvanceBy(kStallTimeout);
      {
        ASSERT_EQ(rig.view.statuses.back(), kNoAnswerStatus);
        const int came = rig.receiver.Progress();
        ASSERT_GT(came, 0);
        rig.session.Cancel();
        // An edit buffer receive's window closes; an Everything receive's stays and says how
        // much came, in place of the word about the silence.
        if (c.kind != TransferKind::Everything) {
          EXPECT_EQ(rig.window.closed, 1);
          break;
        }
        EXPECT_EQ(rig.window.statuses.back(), "Stopped: " + std::to_string(came) + " of " +
                                                  std::to_string(Receiver::ProgressMaximumOf(c.kind)) + " blocks received");
        break;
      }
      case End::Closed: rig.session.Close(); break;
    }
    ASSERT_NE(rig.image.Buffer.PerformanceCommon, before.Buffer.PerformanceCommon);
    ASSERT_EQ(rig.model.UndoCount(), 1u);
    EXPECT_EQ(rig.model.UndoText(), "Receive " + TransferKindCaption(c.kind));
    rig.model.Undo();
    EXPECT_EQ(rig.image.Buffer.PerformanceCommon, before.Buffer.PerformanceCommon);
    EXPECT_EQ(rig.image.Buffer.Parts, before.Buffer.Parts);
    EXPECT_EQ(rig.image.Buffer.PartTones, before.Buffer.PartTones);
    EXPECT_EQ(rig.image.Buffer.DrumKitBlocks, before.Buffer.DrumKitBlocks);
  }
}

}  // namespace
}  // namespace patchora::test
