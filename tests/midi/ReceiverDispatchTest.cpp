/*
 * Tests Receiver::DispatchIncomingSysex on single messages outside any chain. The fixture builds
 * each DT1 from a patterned source instrument and dispatches it into an empty image through
 * EditModel, with ChangeLog recording every change the model reports. The tests check where a
 * block lands by its address, that stored blocks are reported as coming from outside, the range
 * check on the current performance, undo steps dropped by a received block, chain ends reached by
 * presetting counters, an identity reply passed over, and spoiled messages refused and counted
 * without touching the image.
 */
#include <gtest/gtest.h>

#include "MidiTestDoubles.h"
#include "midi/Receiver.h"

namespace patchora::test {
namespace {

struct DispatchFixture : ::testing::Test {
  Instrument source;  // where the messages' data come from
  Instrument image;
  RecordingView view;
  RecordingOutput out;
  RecordingBankFiles files;
  EditModel model{image, out};
  // Declared after model so that the model exists when the log attaches to it.
  ChangeLog log{model};
  Receiver receiver{model, view};

  DispatchFixture() {
    FillPatternImage(source, 5);
    // The recording output and bank writer let the tests see every request and file write the
    // receiver makes.
    receiver.SetOutput(&out);
    receiver.SetBankFileWriter(&files);
  }
  DispatchResult Dispatch(const ByteString& m) { return receiver.DispatchIncomingSysex(m); }
};

TEST_F(DispatchFixture, SingleBlocksAreStoredWhereTheirAddressSaysWithoutRequests) {
  EXPECT_EQ(Dispatch(BlockMessage(source, {BlockKind::UserTone, 127, 0})).outcome, DispatchOutcome::Stored);
  EXPECT_EQ(image.ToneBanks[0][127].Data, source.ToneBanks[0][127].Data);
  EXPECT_EQ(image.ToneBanks[0][127].Name, source.ToneBanks[0][127].Name);
  EXPECT_FALSE(image.ToneBanks[0][127].Name.empty());

  // 01 00 1F 00: part 16 of the edit buffer.
  const ByteString part16 = BlockMessage(source, {BlockKind::Part, 15, 0});
  ASSERT_EQ(part16.size(), 45u);
  ASSERT_EQ((ByteString{part16[6], part16[7], part16[8], part16[9]}), (ByteString{0x01, 0x00, 0x1F, 0x00}));
  Dispatch(part16);
  EXPECT_EQ(image.Buffer.Parts[15], source.Buffer.Parts[15]);

  EXPECT_TRUE(out.sysex.empty());
  EXPECT_TRUE(view.statuses.empty());
  EXPECT_TRUE(files.written.empty());
}

TEST_F(DispatchFixture, StoredBlocksAreToldAsComingFromOutside) {
  Dispatch(BlockMessage(source, {BlockKind::Part, 4, 0}));
  ASSERT_EQ(log.changes.size(), 1u);
  const Change& c = log.changes[0];
  EXPECT_EQ(c.block, (BlockRef{BlockKind::Part, 4, 0}));
  // A stored block is one change covering the whole block from offset zero.
  EXPECT_EQ(c.first, 0u);
  EXPECT_EQ(c.count, kPartSize);
  EXPECT_EQ(c.source, ChangeSource::Outside);
  // The receiver is named as origin, so listeners can tell its writes from their own.
  EXPECT_EQ(c.origin, &receiver);
}

TEST_F(DispatchFixture, SystemBlockSetsTheCurrentPerformanceOnlyWithinRange) {
  ByteString system = *BlockData(source, {BlockKind::System, 0, 0});
  // Byte 25 is taken as the bank and byte 26 as the number, as the checks below show; bank 1 with
  // number 99 is in range.
  system[25] = 1;
  system[26] = 99;
  Dispatch(BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::System, 0, 0}), system));
  EXPECT_EQ(image.SystemBlock, system);
  EXPECT_EQ(image.Current.CurrentPerformanceBank, 1);
  EXPECT_EQ(image.Current.CurrentPerformanceNumber, 99);

  system[25] = 5;  // no such bank: the selection stays
  Dispatch(BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::System, 0, 0}), system));
  EXPECT_EQ(image.Current.CurrentPerformanceBank, 1);
}

TEST_F(DispatchFixture, AReceivedBlockDropsTheUndoStepsThatWroteIt) {
  Dispatch(BlockMessage(source, {BlockKind::PartTone, 2, 0}));
  // A local edit on the received part tone makes an undo step; receiving that block again must
  // remove it.
  ASSERT_TRUE(model.Set({{BlockKind::PartTone, 2, 0}, 43}, 10, nullptr));
  ASSERT_TRUE(model.CanUndo());
  Dispatch(BlockMessage(source, {BlockKind::PartTone, 2, 0}));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_EQ(image.Buffer.PartTones[2], source.Buffer.PartTones[2]);
}

TEST_F(DispatchFixture, LastBlocksOfAChainEndIt) {
  // User tone 127 during a tone bank receive completes the bank.
  receiver.Counters().ToneBankReceive = 127;
  Dispatch(BlockMessage(source, {BlockKind::UserTone, 127, 0}));
  EXPECT_EQ(view.statuses.back(), "TONE USER BANK RECEIVED!");
  EXPECT_EQ(view.beeps, 1);
  EXPECT_EQ(files.written, std::vector<UserBank>{UserBank::Tones});

  // 03 01 04 00 during all buffer data ends that receive.
  receiver.Counters().AllBufferReceive = 2;
  Dispatch(BlockMessage(source, {BlockKind::TempDrumBlock, 1, 4}));
  EXPECT_EQ(view.statuses.back(), "ALL RS BUFFER DATA RECEIVED!");
  EXPECT_FALSE(receiver.Counters().AnyActive());
  EXPECT_TRUE(out.sysex.empty());
}

TEST_F(DispatchFixture, IdentityReplyPassesThroughWithoutEffect) {
  const ByteString reply{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0xF7};
  EXPECT_EQ(Dispatch(reply).outcome, DispatchOutcome::Ignored);
  EXPECT_TRUE(DifferingBlocks(image, Instrument{}).empty());
  EXPECT_TRUE(log.changes.empty());
  // A message passed over is counted in Stats as ignored, without touching the image or the change
  // log.
  EXPECT_EQ(receiver.Stats().Ignored(), 1);
}

struct BadMessage {
  const char* name;
  // Each spoiler keeps the message length and makes one change to a sound DT1.
  std::function<ByteString(ByteString)> spoil;  // from a sound DT1 of user tone 7
  Dt1Refusal refusal;                           // None: a sound DT1 that is not one whole block
};

class RefusedMessages : public DispatchFixture, public ::testing::WithParamInterface<BadMessage> {};

TEST_P(RefusedMessages, LeaveTheImageUnchangedAndAreCounted) {
  const ByteString sound = BlockMessage(source, {BlockKind::UserTone, 7, 0});
  const ByteString bad = GetParam().spoil(sound);
  // Equal length keeps the message among the handled lengths, so the change itself is what gets it
  // refused.
  ASSERT_EQ(bad.size(), sound.size()) << "stays a handled length";
  const DispatchResult r = Dispatch(bad);
  EXPECT_EQ(r.outcome, DispatchOutcome::Refused);
  EXPECT_TRUE(DifferingBlocks(image, Instrument{}).empty());
  EXPECT_TRUE(log.changes.empty());
  // With no refusal the message passes every check but is not one whole block, and is counted as
  // partial.
  if (GetParam().refusal == Dt1Refusal::None) {
    EXPECT_TRUE(r.partialBlock);
    EXPECT_EQ(receiver.Stats().PartialBlocks(), 1);
  } else {
    EXPECT_EQ(r.refusal, GetParam().refusal);
    EXPECT_EQ(receiver.Stats().Refused(GetParam().refusal), 1);
  }
  // Every spoiled message counts once as passed over, whatever the reason.
  EXPECT_EQ(receiver.Stats().PassedOver(), 1);
}

ByteString WithChecksum(ByteString m) {
  // The sum runs from index 6 up to, but not including, the checksum at size − 2 and the end byte
  // at size − 1.
  m[m.size() - 2] = RolandChecksum(std::span<const std::uint8_t>(m.data() + 6, m.size() - 8));
  return m;
}

// Spoilers that change a byte inside the summed range write a fresh checksum, so the refusal comes
// from their change and not from the sum; the others leave the sum alone.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, RefusedMessages,
    ::testing::Values(
        BadMessage{"BadChecksum", [](ByteString m) { m[m.size() - 2] ^= 1; return m; }, Dt1Refusal::BadChecksum},
        BadMessage{"ForeignMaker", [](ByteString m) { m[1] = 0x43; return m; }, Dt1Refusal::NotRoland},
        BadMessage{"OtherModel", [](ByteString m) { m[4] = 0x3D; return m; }, Dt1Refusal::WrongModel},
        BadMessage{"Request", [](ByteString m) { m[5] = 0x11; return m; }, Dt1Refusal::NotDt1},
        BadMessage{"HighDataByte", [](ByteString m) { m[20] = 0x80; return WithChecksum(m); }, Dt1Refusal::ByteAbove7F},
        BadMessage{"Truncated", [](ByteString m) { m.back() = 0x00; return m; }, Dt1Refusal::NoEnd},
        BadMessage{"UnknownArea", [](ByteString m) { m[6] = 0x07; return WithChecksum(m); }, Dt1Refusal::OutsideMap},
        BadMessage{"ToneBeyondBank", [](ByteString m) { m[6] = 0x02; m[7] = 0x10; return WithChecksum(m); },
                   Dt1Refusal::OutsideMap},
        BadMessage{"RunsPastBlockEnd", [](ByteString m) { m[9] = 0x01; return WithChecksum(m); },
                   Dt1Refusal::OutsideMap},
        // 48 bytes at the start of a 75-byte performance common: sound, but not a whole block.
        BadMessage{"PartOfACommon", [](ByteString m) { m[6] = 0x04; return WithChecksum(m); }, Dt1Refusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace patchora::test
