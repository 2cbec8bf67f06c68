// A catalogued sound sent into the edit buffer: the blocks it replaces, the messages sent, and
// one undo step that puts everything back.
#include <gtest/gtest.h>

#include "catalogue/CatalogueTestSupport.h"
#include "catalogue/SoundToBuffer.h"
#include "core/SysexCodec.h"
#include "files/RawBankImages.h"
#include "midi/MidiTestDoubles.h"

namespace patchora {
namespace {

// A sound and the edit buffer blocks its bytes must land in, in the order the messages go out.
struct SendCase {
  SoundKind kind;
  ByteString sound;
  std::vector<BlockRef> blocks;  // replaced, in the order sent
};

TEST(SoundToBuffer, ReplacesTheBlocksOfTheCurrentPlacesAsOneStep) {
  Instrument source;
  testing::FillInstrument(source, 9);
  // A performance lands in the common block followed by every part.
  std::vector<BlockRef> parts{{BlockKind::PerformanceCommon, 0, 0}};
  for (int p = 0; p < kPartCount; ++p) parts.push_back({BlockKind::Part, p, 0});
  std::vector<BlockRef> kit;
  // A drum kit lands in every block of temporary drum kit 1, the current kit set below.
  for (int b = 0; b < kDrumBlocksPerKit; ++b) kit.push_back({BlockKind::TempDrumBlock, 1, b});
  const std::vector<SendCase> cases = {
      {SoundKind::Tone, testing::MakeTone(testing::ToneShape{"Sent Tone", 99}), {{BlockKind::PartTone, 5, 0}}},
      {SoundKind::Performance, PerformanceRecordImage(source.PerformanceBanks[0][7]), parts},
      {SoundKind::DrumKit, DrumKitRecordImage(source.DrumKits[0]), kit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(SoundKindName(c.kind)));
    Instrument inst;
    testing::FillInstrument(inst, 1);
    // Part 5 receives a tone and kit 1 a drum kit, matching the expected blocks.
    inst.Current.CurrentPart = 5;
    inst.Current.CurrentDrumKit = 1;
    // A copy to compare with after the undo.
    const Instrument before = inst;
    test::RecordingOutput out;
    EditModel model{inst, out};
    int origin = 0;
    ASSERT_TRUE(SendSoundToBuffer(model, c.kind, c.sound, "Sent", &origin));

    ByteString joined;
    for (const auto& ref : c.blocks) {
      const ByteString& block = *BlockData(inst, ref);
      joined.insert(joined.end(), block.begin(), block.end());
    }
    // The replaced blocks, joined in order, are exactly the sound's bytes.
    EXPECT_EQ(joined, c.sound);
    // One DT1 goes out per block, each addressed to that block in order.
    ASSERT_EQ(out.sysex.size(), c.blocks.size());
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      const Dt1Message dt1 = ParseDt1(out.sysex[i]);
      ASSERT_TRUE(dt1.ok());
      EXPECT_EQ(dt1.location.block, c.blocks[i]);
    }
    // The undo step is named after the sound.
    EXPECT_EQ(model.UndoText(), "Catalogue: Sent");
    model.Undo();
    for (const auto& ref : c.blocks) EXPECT_EQ(*BlockData(inst, ref), *BlockData(before, ref));
    // Nothing is left to undo, so the whole send was a single step.
    EXPECT_FALSE(model.CanUndo());
  }
}

TEST(SoundToBuffer, RefusesWhatIsNoWholeSound) {
  Instrument inst;
  testing::FillInstrument(inst, 1);
  test::RecordingOutput out;
  EditModel model{inst, out};
  ByteString high = testing::MakeTone(testing::ToneShape{"High"});
  // 0x80 lies outside the 7-bit data range, so this tone is not a whole sound.
  high[40] = 0x80;
  EXPECT_FALSE(SendSoundToBuffer(model, SoundKind::Tone, high, "High", nullptr));
  // Tone-sized bytes are the wrong size for a performance.
  EXPECT_FALSE(SendSoundToBuffer(model, SoundKind::Performance, testing::MakeTone(testing::ToneShape{"Short"}), "S", nullptr));
  // Refused sounds send nothing and leave no undo step.
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_FALSE(model.CanUndo());
}

}  // namespace
}  // namespace patchora
