/*
 * Tests the clipboard's per-kind lists, the line that names each entry in a paste menu, pasting
 * entries into the edit buffer, and which kinds each editor's copy command offers. Clipboard and
 * PasteLine are checked on their own, with no instrument. The ClipboardPasteTest fixture joins a
 * filled Instrument, a RecordingOutput that keeps every sysex message, and an EditModel over both,
 * so a single paste can be checked for its buffer bytes, its sent messages and its undo steps
 * together. The CopyCandidates tests build their own instrument and only read it.
 */
#include <gtest/gtest.h>

#include "core/SysexCodec.h"
#include "library/ClipboardPaste.h"
#include "library/CopyCandidates.h"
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
  // An entry of the wrong length for its kind is refused, so the list below still holds two.
  EXPECT_FALSE(clip.PutFront(ClipKind::Tone, Filled(47, 0)));
  ASSERT_EQ(clip.List(ClipKind::Tone).size(), 2u);
  EXPECT_EQ(clip.List(ClipKind::Tone)[0], second);  // the newer first
  // Both entries are named "Lead", so only the number in brackets tells the lines apart; the name
  // is shown padded to 12 characters.
  EXPECT_EQ(PasteLine(ClipKind::Tone, 1, second), "(1) Lead        ");

  // A part entry starts with its 20-byte label, which its line shows whole.
  ByteString part = Filled(53, 0);
  const std::string label = "3 Strings Section   ";
  std::copy(label.begin(), label.end(), part.begin());
  EXPECT_EQ(PasteLine(ClipKind::Part, 2, part), "(2) 3 Strings Section   ");
  ByteString effect = Filled(33, 0x20);
  // An effect entry whose bytes are all spaces (0x20) is listed as "MFX".
  EXPECT_EQ(PasteLine(ClipKind::MultiEffect, 1, effect), "(1) MFX             ");
  EXPECT_EQ(PasteLine(ClipKind::AllBuffer, 3, testing::Snapshot("Buffer")), "(3) Buffer      ");

  // Replace keeps only entries of the kind's length, so the 3-byte entry is dropped.
  clip.Replace(ClipKind::Tone, {first, Filled(3, 0)});
  EXPECT_EQ(clip.List(ClipKind::Tone), std::vector<ByteString>{first});
}

// Members are built in declaration order, so inst and out already exist when model is given
// references to them.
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
  // The part is chosen by clipboardPart, not by part: here index 4 takes the paste.
  target.clipboardPart = 4;  // the part editor's row 5
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::Part, entry, target, nullptr));
  EXPECT_EQ(inst.Buffer.Parts[4], Filled(kPartSize, 0x11));
  ASSERT_EQ(out.sysex.size(), 1u);
  const Dt1Message sent = ParseDt1(out.sysex[0]);
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(sent.address, (SysexAddress{0x01, 0x00, 0x14, 0x00}));
  // The 53-byte entry is a 20-byte label followed by the part block. Only the last 33 bytes are
  // written and sent, as one message.
  EXPECT_EQ(sent.data.size(), 33u);
}

TEST_F(ClipboardPasteTest, ChorusReverbChangesOnlyItsBytesAndSendsTheCommon) {
  const ByteString before = inst.Buffer.PerformanceCommon;
  const ByteString entry = Filled(kPerformanceCommonSize, 0x05);
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::ChorusReverb, entry, {}, nullptr));
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Only bytes 12 through 25 of the common block take the entry's value; every other byte keeps
    // its old one, yet the whole block is sent.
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
  // The image is sent as 43 messages but is undone in one step.
  EXPECT_EQ(out.sysex.size(), 43u);
  EXPECT_EQ(model.UndoCount(), 1u);
  model.Undo();
  EXPECT_EQ(BuildFileImage(inst, "rbf"), before);
  // A broken image changes nothing.
  ByteString broken = image;
  // One flipped bit is enough for the paste to be refused, and the buffer stays as the undo above
  // left it.
  broken[100] ^= 1;
  EXPECT_FALSE(PasteClipEntry(model, ClipKind::AllBuffer, broken, {}, nullptr));
  EXPECT_EQ(BuildFileImage(inst, "rbf"), before);
}

TEST_F(ClipboardPasteTest, EffectsGoToTheirOwner) {
  ByteString entry = Filled(33, 0x02);
  PasteTarget target;
  target.part = 3;
  // With the tone as owner, the effect goes into part 3's tone, not into the performance common
  // block.
  target.mfxOwner = MfxOwner::Tone;
  const ByteString common = inst.Buffer.PerformanceCommon;
  ASSERT_TRUE(PasteClipEntry(model, ClipKind::MultiEffect, entry, target, nullptr));
  // A 33-byte effect entry is a 12-byte name and then 21 effect bytes, which land at tone bytes 16
  // through 36.
  EXPECT_EQ(ByteString(inst.Buffer.PartTones[3].begin() + 16, inst.Buffer.PartTones[3].begin() + 37), Filled(21, 0x02));
  EXPECT_EQ(inst.Buffer.PerformanceCommon, common);
}

// Which kinds each copy command offers and which it ticks first.
TEST(CopyCandidates, EachEditorOffersItsKinds) {
  Instrument inst;
  testing::FillInstrument(inst, 5);
  using K = ClipKind;
  // kinds lists the offered kinds in enum order; ticked is the kind the command selects first.
  struct Case {
    const char* editor;
    CopyCandidates candidates;
    std::vector<K> kinds;
    K ticked;
  };
  const std::vector<Case> cases = {
      {"main", MainWindowCopyCandidates(inst), {K::Performance, K::PerformanceParts, K::AllBuffer, K::ChorusReverb, K::Arpeggio}, K::AllBuffer},
      {"performance", PerformanceEditorCopyCandidates(inst, 2, "3 label"),
       {K::Performance, K::PerformanceParts, K::AllBuffer, K::Part, K::MultiEffect, K::ChorusReverb, K::Arpeggio}, K::Performance},
      {"part", PartEditorCopyCandidates(inst, 4, "5"), {K::Performance, K::PerformanceParts, K::Part, K::MultiEffect, K::ChorusReverb}, K::Part},
      {"tone", ToneEditorCopyCandidates(inst, 6), {K::Tone, K::MultiEffect}, K::Tone},
      {"drum kit", *DrumKitCopyCandidates(inst, 1), {K::DrumKit, K::MultiEffect}, K::DrumKit},
      {"arpeggiator", ArpeggiatorCopyCandidates(inst), {K::Arpeggio}, K::Arpeggio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    std::vector<K> offered;
    // Walking the kinds in enum order collects the offered ones in that same order. Each offered
    // kind must hold exactly one entry of its kind's length.
    for (std::size_t k = 0; k < kClipKindCount; ++k) {
      const auto& list = c.candidates.lists[k];
      if (list.empty()) continue;
      offered.push_back(static_cast<K>(k));
      EXPECT_EQ(list.size(), 1u);
      EXPECT_EQ(list.front().size(), ClipEntrySize(static_cast<K>(k)));
    }
    EXPECT_EQ(offered, c.kinds);
    EXPECT_EQ(c.candidates.defaultKind, c.ticked);
  }
}

TEST(CopyCandidates, EntriesCarryTheirOwnersBytes) {
  Instrument inst;
  testing::FillInstrument(inst, 5);
  // A part entry: the label padded to 20 characters, then part 3's block.
  const ByteString part = PerformanceEditorCopyCandidates(inst, 2, "3 Strings").List(ClipKind::Part).front();
  EXPECT_EQ(std::string(part.begin(), part.begin() + 20), "3 Strings           ");
  EXPECT_EQ(ByteString(part.begin() + 20, part.end()), inst.Buffer.Parts[2]);
  // The tone's effect: tone name (bytes 4-15) and tone bytes 16-36.
  const ByteString& tone = inst.Buffer.PartTones[6];
  const ByteString effect = ToneEditorCopyCandidates(inst, 6).List(ClipKind::MultiEffect).front();
  EXPECT_EQ(ByteString(effect.begin(), effect.begin() + 12), ByteString(tone.begin() + 4, tone.begin() + 16));
  EXPECT_EQ(ByteString(effect.begin() + 12, effect.end()), ByteString(tone.begin() + 16, tone.begin() + 37));
  // The drum kit entry is blocks 0-4 in order.
  const ByteString kit = DrumKitCopyCandidates(inst, 1)->List(ClipKind::DrumKit).front();
  // Blocks are indexed as kit + 2 × block, so index 1 + 2 × 1 = 3 is block 1 of kit index 1. It
  // follows block 0, which takes the first 37 bytes of the entry.
  EXPECT_EQ(ByteString(kit.begin() + 37, kit.begin() + 165), inst.Buffer.DrumKitBlocks[1 + 2 * 1]);
}

TEST(CopyCandidates, IncompleteBlocksOfferNothing) {
  Instrument inst;
  testing::FillInstrument(inst, 5);
  // Clearing one block of kit index 0 makes that kit offer nothing at all, while kit index 1 still
  // offers its entry.
  inst.Buffer.DrumKitBlocks[0 + 2 * 3].clear();  // kit 1, block 3
  EXPECT_FALSE(DrumKitCopyCandidates(inst, 0).has_value());
  EXPECT_TRUE(DrumKitCopyCandidates(inst, 1).has_value());
  inst.Buffer.PartTones[6].clear();
  EXPECT_TRUE(ToneEditorCopyCandidates(inst, 6).List(ClipKind::Tone).empty());
  EXPECT_TRUE(ToneEditorCopyCandidates(inst, 6).List(ClipKind::MultiEffect).empty());
  // Emptying part 9 removes the part, all-parts and whole-buffer kinds, but the performance kind
  // is still offered.
  inst.Buffer.Parts[9].clear();
  const CopyCandidates perf = PerformanceEditorCopyCandidates(inst, 9, "10");
  EXPECT_TRUE(perf.List(ClipKind::Part).empty());
  EXPECT_TRUE(perf.List(ClipKind::PerformanceParts).empty());
  EXPECT_TRUE(perf.List(ClipKind::AllBuffer).empty());
  EXPECT_FALSE(perf.List(ClipKind::Performance).empty());
}

}  // namespace
}  // namespace patchora
