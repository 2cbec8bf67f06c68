#include <gtest/gtest.h>

#include "MidiTestDoubles.h"
#include "core/Dumps.h"
#include "core/ManualScheduler.h"
#include "midi/TransferSessions.h"
#include "sim/SimulatedInstrument.h"

namespace patchora::test {
namespace {

using std::chrono::milliseconds;

class RecordingTransferView : public TransferView {
 public:
  void TransferProgress(int value, int maximum) override { progress.emplace_back(value, maximum); }
  void TransferStatus(const std::string& text) override { statuses.push_back(text); }
  void TransferCaption(const std::string& caption) override { captions.push_back(caption); }
  void CloseTransferWindow() override { ++closed; }
  std::vector<std::pair<int, int>> progress;
  std::vector<std::string> statuses;
  std::vector<std::string> captions;
  int closed = 0;
};

// A string of `size` bytes framed as one SysEx message.
ByteString SysexOfSize(std::size_t size) {
  ByteString m(size, 0x00);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

struct PacingCase {
  const char* name;
  Micros tick;
  std::size_t entryBytes;
  Micros extraGap;
  Micros expectedInterval;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, EachEntryOnceTheCableIsFreeAndATickHasPassedSinceThePreviousBegan) {
  const PacingCase& c = GetParam();
  ManualScheduler clock;
  RecordingOutput out;
  std::vector<Micros> sentAt;
  out.forward = [&](const ByteString&) { sentAt.push_back(clock.Now()); };
  RecordingTransferView view;
  SendQueue queue;
  for (int i = 0; i < 6; ++i) queue.Push(SysexOfSize(c.entryBytes));
  QueueSendSession session(queue, clock, out, view, c.tick);
  session.SetExtraGapPerMessage(c.extraGap);
  session.Start();
  ASSERT_TRUE(clock.RunUntil([&] { return !session.IsOpen(); }, std::chrono::seconds(10)));

  ASSERT_EQ(sentAt.size(), 6u);
  EXPECT_EQ(sentAt.front(), c.tick);
  for (std::size_t i = 1; i < sentAt.size(); ++i) {
    EXPECT_EQ(sentAt[i] - sentAt[i - 1], c.expectedInterval) << "entry " << i;
    EXPECT_GE(sentAt[i] - sentAt[i - 1], WireTime(c.entryBytes) + c.extraGap);
  }
  EXPECT_EQ(view.progress.back(), std::make_pair(6, 6));
  EXPECT_EQ(view.closed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Pacing,
    ::testing::Values(
        PacingCase{"ToneAt42ms", kTransmitTick, 60, Micros{0}, milliseconds(42)},
        // 807 bytes take 258.24 ms on the cable: the next goes the moment the cable is free.
        PacingCase{"PerformanceAt42ms", kTransmitTick, 807, Micros{0}, Micros(258'240)},
        PacingCase{"RequestAt10ms", kQuickSendTick, 16, Micros{0}, milliseconds(10)},
        PacingCase{"PartAt10ms", kQuickSendTick, 45, Micros{0}, Micros(14'400)},
        PacingCase{"ToneWithExtraGap", kTransmitTick, 60, milliseconds(30), Micros(49'200)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pacing, TheExtraGapCountsEachMessageOfAnEntry) {
  ManualScheduler clock;
  RecordingOutput out;
  PacedSender sender(clock, out);
  sender.SetExtraGapPerMessage(milliseconds(1));
  ByteString twoMessages = SysexOfSize(10);
  const ByteString second = SysexOfSize(10);
  twoMessages.insert(twoMessages.end(), second.begin(), second.end());
  EXPECT_TRUE(sender.Send(twoMessages));
  EXPECT_EQ(sender.EarliestNext(), WireTime(20) + milliseconds(2));
  EXPECT_FALSE(sender.Ready());
}

// The program's image sent to the simulated instrument over its modelled cable. Its receive
// buffer holds exactly one performance entry, so any entry sent before the previous one has
// left the cable loses bytes.
struct TransmitRig {
  Instrument image;
  ManualScheduler clock;
  SimulatedInstrument device;
  RecordingOutput out;
  RecordingTransferView view;
  SendQueue queue;
  TransmitSession session{image, queue, clock, out, view};

  static SimOptions WireOptions() {
    SimOptions o;
    o.wireModel = true;
    o.receiveBufferSize = 807;
    return o;
  }
  TransmitRig() : device(WireOptions()) {
    FillPatternImage(image, 21);
    out.forward = [this](const ByteString& bytes) { device.Receive(bytes, clock.Now()); };
  }
};

std::vector<BlockRef> SentBlocks(TransferKind kind) {
  std::vector<BlockRef> refs;
  switch (kind) {
    case TransferKind::AllBuffer:
      for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::PartTone, p, 0});
      for (int k = 0; k < kTemporaryDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) refs.push_back({BlockKind::TempDrumBlock, k, b});
      [[fallthrough]];
    case TransferKind::BufferPerformance:
      refs.push_back({BlockKind::PerformanceCommon, 0, 0});
      for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::Part, p, 0});
      break;
    case TransferKind::ToneBank:
      for (int n = 0; n < kBankSize; ++n) refs.push_back({BlockKind::UserTone, n, 0});
      break;
    case TransferKind::PerformanceBank:
      for (int n = 0; n < kBankSize; ++n) {
        refs.push_back({BlockKind::UserPerformanceCommon, n, 0});
        for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::UserPart, n, p});
      }
      break;
    case TransferKind::UserDrumKits:
      for (int k = 0; k < kUserDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) refs.push_back({BlockKind::UserDrumBlock, k, b});
      break;
    case TransferKind::Everything:
      refs.push_back({BlockKind::System, 0, 0});
      for (TransferKind stage : kEverythingStages)
        for (const BlockRef& ref : SentBlocks(stage)) refs.push_back(ref);
      break;
  }
  return refs;
}

struct TransmitCase {
  TransferKind kind;
  int entries;
  const char* first;
  const char* last;
  const char* done;  // what the window says once every entry has left the cable
};

class TransmitKind : public ::testing::TestWithParam<TransmitCase> {};

TEST_P(TransmitKind, LeavesTheInstrumentEqualToTheImageWithNothingLost) {
  const TransmitCase& c = GetParam();
  TransmitRig rig;
  rig.session.Activate(c.kind);
  rig.session.Start();
  EXPECT_EQ(rig.session.Caption(), kCaptionStop);
  ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.session.Running(); }, std::chrono::minutes(2)));

  EXPECT_EQ(rig.device.BytesLost(), 0u);
  EXPECT_EQ(rig.out.sysex.size(), static_cast<std::size_t>(c.entries));
  for (const auto& ref : SentBlocks(c.kind))
    EXPECT_EQ(*BlockData(rig.device.Memory(), ref), *BlockData(rig.image, ref));

  const auto& s = rig.view.statuses;
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[1], c.first);           // s[0] is the empty status of activation
  EXPECT_EQ(s[s.size() - 2], c.last);
  EXPECT_EQ(s.back(), c.done);
  EXPECT_EQ(rig.view.progress.back(), std::make_pair(c.entries, c.entries));
  EXPECT_EQ(rig.session.Caption(), kCaptionExit);
  EXPECT_TRUE(rig.session.IsOpen());
  // "Exit" closes the window.
  rig.session.Cancel();
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_EQ(rig.view.closed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, TransmitKind,
    ::testing::Values(TransmitCase{TransferKind::BufferPerformance, 17, "Sending Performance...", "Sending Performance...",
                                   "PERFORMANCE + 16 PARTS BUFFER SENT"},
                      TransmitCase{TransferKind::AllBuffer, 35, "Sending Buffer Data...", "Sending Buffer Data...",
                                   "ALL RS BUFFER DATA SENT!"},
                      TransmitCase{TransferKind::ToneBank, 128, "Sending Tone 1", "Sending Tone 128", "TONE USER BANK SENT!"},
                      TransmitCase{TransferKind::PerformanceBank, 128, "Sending Performance 1", "Sending Performance 128",
                                   "PERFORMANCE USER BANK SENT!"},
                      TransmitCase{TransferKind::UserDrumKits, 10, "Sending Uset Drum Data ", "Sending Uset Drum Data ",
                                   "ALL USER DRUM KITS DATA SENT!"},
                      // The system block, both banks, the kits, then the edit buffer: the
                      // part tones sent last replace what the parts made the instrument load.
                      TransmitCase{TransferKind::Everything, 302, "Sending Instrument Data 1 of 302",
                                   "Sending Instrument Data 302 of 302", "WHOLE INSTRUMENT SENT!"}));

TEST(TransmitSession, CancelStopsAtTheNextTickKeepsTheRestQueuedAndASecondCancelCloses) {
  TransmitRig rig;
  rig.session.Activate(TransferKind::ToneBank);
  rig.session.Start();
  rig.clock.AdvanceTo(milliseconds(42 * 3));
  EXPECT_EQ(rig.out.sysex.size(), 3u);
  rig.session.Cancel();
  EXPECT_EQ(rig.session.Caption(), kCaptionCancel);
  EXPECT_TRUE(rig.session.IsOpen());
  rig.clock.AdvanceBy(std::chrono::seconds(1));
  EXPECT_EQ(rig.out.sysex.size(), 3u);
  EXPECT_FALSE(rig.session.Running());
  EXPECT_EQ(rig.queue.Size(), 125u);
  rig.session.Cancel();
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_EQ(rig.view.closed, 1);
}

// A tone with a byte above 7Fh is never sent, and the end says so instead of "SENT!".
// The port goes while a bank is sent: the transfer stops at once, says how far it came and
// that the rest was not sent, and its button reads Exit and closes the window.
TEST(TransmitSession, ALostPortEndsTheTransferSayingWhatWasNotSent) {
  struct LosingOutput : RecordingOutput {
    bool Lost() const override { return sysex.size() >= 3; }
  };
  Instrument image;
  for (ToneRecord& tone : image.ToneBanks[0]) tone.Data = ByteString(kToneSize, 0x10);
  ManualScheduler clock;
  LosingOutput out;
  RecordingTransferView view;
  SendQueue queue;
  TransmitSession session(image, queue, clock, out, view);
  session.Activate(TransferKind::ToneBank);
  session.Start();
  clock.AdvanceBy(std::chrono::seconds(5));
  EXPECT_EQ(out.sysex.size(), 3u);
  EXPECT_FALSE(session.Running());
  EXPECT_TRUE(session.PortLost());
  EXPECT_EQ(view.statuses.back(), "MIDI OUT - port lost: 3 of 128 entries sent, the rest not sent");
  EXPECT_EQ(session.Caption(), kCaptionExit);
  session.Cancel();
  EXPECT_EQ(view.closed, 1);
}

// The output stops taking messages after three entries: the transfer hands it nothing more and
// says so; once the output takes messages again it goes on, and Stop while it is stalled ends the
// transfer at once saying how far it came.
TEST(TransmitSession, AStalledOutputIsReportedGetsNothingMoreAndStopEndsTheTransfer) {
  struct StallingOutput : RecordingOutput {
    bool Stalled() const override { return stalled; }
    bool stalled = false;
  };
  Instrument image;
  for (ToneRecord& tone : image.ToneBanks[0]) tone.Data = ByteString(kToneSize, 0x10);
  ManualScheduler clock;
  StallingOutput out;
  out.forward = [&](const ByteString&) { out.stalled = out.sysex.size() >= 3; };
  RecordingTransferView view;
  SendQueue queue;
  TransmitSession session(image, queue, clock, out, view);
  session.Activate(TransferKind::ToneBank);
  session.Start();
  clock.AdvanceBy(std::chrono::seconds(2));
  EXPECT_EQ(out.sysex.size(), 3u);
  EXPECT_TRUE(session.Stalled());
  EXPECT_EQ(view.statuses.back(), kOutputStalledText);
  EXPECT_EQ(session.Caption(), kCaptionStop);

  out.forward = nullptr;
  out.stalled = false;
  clock.AdvanceBy(milliseconds(42 * 2 + 1));
  EXPECT_FALSE(session.Stalled());
  EXPECT_GT(out.sysex.size(), 3u);

  out.stalled = true;
  clock.AdvanceBy(milliseconds(100));
  const std::size_t sent = out.sysex.size();
  ASSERT_TRUE(session.Stalled());
  session.Cancel();
  EXPECT_FALSE(session.Running());
  EXPECT_EQ(session.Caption(), kCaptionCancel);
  EXPECT_EQ(view.statuses.back(),
            std::string(kOutputStalledText) + ": " + std::to_string(sent) + " of 128 entries sent, the rest not sent");
  clock.AdvanceBy(std::chrono::seconds(1));
  EXPECT_EQ(out.sysex.size(), sent);
}

TEST(TransmitSession, ARefusedEntryIsNotReportedAsSent) {
  TransmitRig rig;
  rig.image.ToneBanks[0][3].Data[20] = 0x80;
  rig.session.Activate(TransferKind::ToneBank);
  rig.session.Start();
  ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.session.Running(); }, std::chrono::minutes(1)));
  EXPECT_EQ(rig.out.sysex.size(), 127u);
  EXPECT_EQ(rig.session.RefusedEntries(), 1);
  EXPECT_EQ(rig.view.statuses.back(), "1 entries refused as unsafe (a byte above 7Fh)");
  EXPECT_EQ(rig.session.Caption(), kCaptionExit);
}

TEST(TransmitSession, EmptyBlocksAreNotSent) {
  TransmitRig rig;
  rig.image.ToneBanks[0][5].Data.clear();
  EXPECT_EQ(BuildTransmitQueue(rig.queue, rig.image, TransferKind::ToneBank), 127u);
  EXPECT_EQ(rig.queue.Front().record, 0);
}

TEST(QueueSendSession, SendsTheQueueThenCloses) {
  TransmitRig rig;
  for (int p = 0; p < kPartCount; ++p) rig.queue.Push(BuildBufferDump(rig.image, "part", p));
  QueueSendSession send(rig.queue, rig.clock, rig.out, rig.view, kTransmitTick);
  send.Start();
  ASSERT_TRUE(rig.clock.RunUntil([&] { return !send.IsOpen(); }, std::chrono::seconds(5)));
  EXPECT_EQ(rig.view.progress.back(), std::make_pair(16, 16));
  EXPECT_EQ(rig.view.closed, 1);
  EXPECT_TRUE(send.Completed());
  EXPECT_EQ(rig.device.BytesLost(), 0u);
  for (int p = 0; p < kPartCount; ++p)
    EXPECT_EQ(rig.device.Memory().Buffer.Parts[static_cast<std::size_t>(p)], rig.image.Buffer.Parts[static_cast<std::size_t>(p)]);
}

// The simple and quick send windows end like the transmit window: a stalled output is said and
// gets nothing more, Stop while it is stalled ends the send at once saying how far it came,
// Stop otherwise ends it at the next tick; either way the rest stays queued, the send is not
// complete, and a second Cancel closes the window.
TEST(QueueSendSession, AStalledOutputIsReportedAndStopEndsTheSendWithoutCompletingIt) {
  struct StallingOutput : RecordingOutput {
    bool Stalled() const override { return stalled; }
    bool stalled = false;
  };
  for (const bool stallFirst : {true, false}) {
    ManualScheduler clock;
    StallingOutput out;
    out.forward = [&](const ByteString&) { out.stalled = stallFirst && out.sysex.size() >= 2; };
    RecordingTransferView view;
    SendQueue queue;
    for (int i = 0; i < 6; ++i) queue.Push(SysexOfSize(20));
    QueueSendSession session(queue, clock, out, view, kQuickSendTick);
    session.Start();
    EXPECT_EQ(session.Caption(), kCaptionStop);
    clock.AdvanceBy(milliseconds(25));
    EXPECT_EQ(out.sysex.size(), 2u);
    if (stallFirst) {
      clock.AdvanceBy(std::chrono::seconds(1));
      EXPECT_TRUE(session.Stalled());
      EXPECT_EQ(out.sysex.size(), 2u);
      EXPECT_EQ(view.statuses.back(), kOutputStalledText);
    }
    session.Cancel();
    EXPECT_EQ(session.Caption(), kCaptionCancel);
    clock.AdvanceBy(std::chrono::seconds(1));
    EXPECT_FALSE(session.Running());
    EXPECT_EQ(out.sysex.size(), 2u);
    EXPECT_EQ(queue.Size(), 4u);
    EXPECT_EQ(view.statuses.back(), stallFirst ? std::string(kOutputStalledText) + ": 2 of 6 entries sent, the rest not sent"
                                               : std::string());
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(view.closed, 0);
    session.Cancel();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_FALSE(session.Completed());
    EXPECT_EQ(view.closed, 1);
  }
}

// A lost port ends the simple and quick sends as it ends the transmit window: what was and was
// not sent is said, the window stays open with "Exit", and the send is not complete.
TEST(QueueSendSession, ALostPortEndsTheSendSayingWhatWasNotSent) {
  struct LosingOutput : RecordingOutput {
    bool Lost() const override { return sysex.size() >= 2; }
  };
  ManualScheduler clock;
  LosingOutput out;
  RecordingTransferView view;
  SendQueue queue;
  for (int i = 0; i < 6; ++i) queue.Push(SysexOfSize(20));
  QueueSendSession session(queue, clock, out, view, kQuickSendTick);
  session.Start();
  clock.AdvanceBy(std::chrono::seconds(1));
  EXPECT_FALSE(session.Running());
  EXPECT_EQ(out.sysex.size(), 2u);
  EXPECT_EQ(view.statuses.back(), std::string(kOutputLostText) + ": 2 of 6 entries sent, the rest not sent");
  EXPECT_EQ(session.Caption(), kCaptionExit);
  EXPECT_EQ(view.closed, 0);
  session.Cancel();
  EXPECT_EQ(view.closed, 1);
  EXPECT_FALSE(session.Completed());
}

}  // namespace
}  // namespace patchora::test
