#include <gtest/gtest.h>

#include "core/SysexCodec.h"
#include "library/ClipboardPaste.h"
#include "library/LibraryTestSupport.h"
#include "midi/MidiTestDoubles.h"

namespace patchora {
namespace {

ByteString Filled(std::size_t size, std::uint8_t value) { return ByteString(size, value); }

TEST(Clipboard, CopiesGoToTheFrontAndLinesNameThem) {
  Clipboard clip;
  ByteString first = Filled(kToneSize, 1);
  SetName(first, kToneNameOffset, "Lead");
  ByteString second = Filled(kToneSize, 2);
  SetName(second, kToneNameOffset, "Lead");
  EXPECT_TRUE(clip.PutFront(ClipKind::Tone, first));
  EXPECT_TRUE(clip.PutFront(ClipKind::Tone, second));
  EXPECT_FALSE(clip.PutFront(ClipKind::Tone, Filled(47, 0)));
  ASSERT_EQ(clip.List(ClipKind::Tone).size(), 2u);
  EXPECT_EQ(clip.List(ClipKind::Tone)[0], second);  // the newer first
  EXPECT_EQ(PasteLine(ClipKind::Tone, 1, second), "(1) Lead        ");

  ByteString part = Filled(53, 0);
  const std::string label = "3 Strings Section   ";
  std::copy(label.begin(), label.end(), part.begin());
  EXPECT_EQ(PasteLine(ClipKind::Part, 2, part), "(2) 3 Strings Section   ");
  ByteString effect = Filled(33, 0x20);
  EXPECT_EQ(PasteLine(ClipKind::MultiEffect, 1, effect), "(1) MFX             ");
  EXPECT_EQ(PasteLine(ClipKind::AllBuffer, 3, testing::Snapshot("Buffer")), "(3) Buffer      ");

  clip.Replace(ClipKind::Tone, {first, Filled(3, 0)});
  EXPECT_EQ(clip.List(ClipKind::Tone), std::vector<ByteString>{first});
}

class ClipboardPasteTest : public ::testing::Test {
 protected:
  ClipboardPasteTest() {
    testing::FillInstrument(inst, 4);
  }
  Instrument inst;
  test::RecordingOutput out;
  EditModel model{inst, out};
};

TEST_F(ClipboardPasteTest, PartPasteWritesTheClipboardPartAndSendsIt) {
  ByteString entry = Filled(53, 0x11);
  PasteTarget target;
  target.clipboardPart = 4;  // the part editor's row 5
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::Part, entry, target, nullptr));
  EXPECT_EQ(inst.Buffer.Parts[4], Filled(kPartSize, 0x11));
  ASSERT_EQ(out.sysex.size(), 1u);
  const Dt1Message sent = ParseDt1(out.sysex[0]);
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(sent.address, (SysexAddress{0x01, 0x00, 0x14, 0x00}));
  EXPECT_EQ(sent.data.size(), 33u);
}

TEST_F(ClipboardPasteTest, ChorusReverbChangesOnlyItsBytesAndSendsTheCommon) {
  const ByteString before = inst.Buffer.PerformanceCommon;
  const ByteString entry = Filled(kPerformanceCommonSize, 0x05);
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::ChorusReverb, entry, {}, nullptr));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(inst.Buffer.PerformanceCommon[i], i >= 12 && i <= 25 ? 0x05 : before[i]) << i;
  }
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(ParseDt1(out.sysex[0]).data, inst.Buffer.PerformanceCommon);
}

TEST_F(ClipboardPasteTest, AWholeBufferIsOneUndoStep) {
  Instrument other;
  testing::FillInstrument(other, 9);
  const ByteString image = BuildFileImage(other, "rbf");
  const ByteString before = BuildFileImage(inst, "rbf");
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::AllBuffer, image, {}, nullptr));
  EXPECT_EQ(BuildFileImage(inst, "rbf"), image);
  EXPECT_EQ(out.sysex.size(), 43u);
  EXPECT_EQ(model.UndoCount(), 1u);
  model.Undo();
  EXPECT_EQ(BuildFileImage(inst, "rbf"), before);
  // A broken image changes nothing.
  ByteString broken = image;
  broken[100] ^= 1;
  EXPECT_FALSE(PasteClipEntry(model, ClipKind::AllBuffer, broken, {}, nullptr));
  EXPECT_EQ(BuildFileImage(inst, "rbf"), before);
}

TEST_F(ClipboardPasteTest, EffectsGoToTheirOwner) {
  ByteString entry = Filled(33, 0x02);
  PasteTarget target;
  target.part = 3;
  target.mfxOwner = MfxOwner::Tone;
  const ByteString common = inst.Buffer.PerformanceCommon;
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::MultiEffect, entry, target, nullptr));
  EXPECT_EQ(ByteString(inst.Buffer.PartTones[3].begin() + 16, inst.Buffer.PartTones[3].begin() + 37), Filled(21, 0x02));
  EXPECT_EQ(inst.Buffer.PerformanceCommon, common);
}

}  // namespace
}  // namespace patchora
