// Clipboard records pasted into a user bank: rows from the first on, nothing sent, one undo
// step, the grids told.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "files/RawBankImages.h"
#include "library/UserBankPaste.h"
#include "midi/MidiTestDoubles.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

ByteString Tone(std::uint8_t mark) {
  ByteString tone = InitialTone();
  tone[30] = mark;
  return tone;
}

struct UserBankPaste : ::testing::Test {
  UserBankPaste() { FillInitialMemory(inst); }
  Instrument inst;
  test::RecordingOutput out;
  EditModel model{inst, out};
};

TEST_F(UserBankPaste, TonesFillRowsToTheBanksEndAsOneStepSendingNothing) {
  const ToneBank before = inst.ToneBanks[0];
  test::ChangeLog log(model);
  EXPECT_EQ(PasteToneRecords(model, 126, {Tone(1), ByteString(5, 0), Tone(3), Tone(4)}, nullptr), 128);
  EXPECT_EQ(inst.ToneBanks[0][126].Data, Tone(1));
  EXPECT_EQ(inst.ToneBanks[0][127].Data, before[127].Data);  // a record of the wrong length keeps its row
  EXPECT_EQ(inst.ToneBanks[0][125].Data, before[125].Data);
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_EQ(log.Blocks(), (std::vector<BlockRef>{{BlockKind::UserTone, 126, 0}}));
  EXPECT_EQ(log.changes[0].source, ChangeSource::Outside);  // the bank file follows only edits

  EXPECT_EQ(model.UndoText(), kPasteIntoUserBank);
  model.Undo();
  EXPECT_EQ(inst.ToneBanks[0][126].Data, before[126].Data);
}

TEST_F(UserBankPaste, APerformanceRecordFillsItsCommonAndSixteenParts) {
  const PerformanceRecord before = inst.PerformanceBanks[0][10];
  ByteString record = PerformanceRecordImage(inst.PerformanceBanks[0][3]);
  record[kPerformanceCommonSize + 15 * kPartSize + 20] = 0x55;
  test::ChangeLog log(model);
  EXPECT_EQ(PastePerformanceRecords(model, 10, {record}, nullptr), 11);
  EXPECT_EQ(PerformanceRecordImage(inst.PerformanceBanks[0][10]), record);
  EXPECT_EQ(log.Blocks().size(), 1u + kPartCount);
  model.Undo();
  EXPECT_EQ(PerformanceRecordImage(inst.PerformanceBanks[0][10]), PerformanceRecordImage(before));
  // The undo tells the instrument the old blocks.
  const ByteString oldPart = BuildDt1(inst.DeviceId, AddressOf({BlockKind::UserPart, 10, 15}), before.Parts[15]);
  EXPECT_NE(std::find(out.sysex.begin(), out.sysex.end(), oldPart), out.sysex.end());
}

}  // namespace
}  // namespace patchora
