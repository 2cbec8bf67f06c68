/*
 * Checks that a block is described as one line per shown parameter, in byte order, each with a
 * label and value text. An MFX block inside a tone, a performance common or a drum common must
 * read the same as when described alone, moved by its offset. Program names are added from an
 * instrument when one is given. Key blocks and the system block are described, and blocks of the
 * wrong length give no lines.
 */
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/BlockDescription.h"
#include "params/MfxCatalogue.h"

namespace patchora {
namespace {

// Finds the line that starts at the given offset by linear search, or null when none does.
const ParameterLine* LineAt(const ParameterLines& lines, std::size_t offset) {
  for (const auto& line : lines)
    if (line.offset == offset) return &line;
  return nullptr;
}

TEST(BlockDescription, OneLinePerShownParameterInBlockOrder) {
  const ParameterLines lines = DescribeBlock(MapKind::PerformanceCommon, InitialPerformanceCommon());
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1].offset, lines[i].offset);
  EXPECT_EQ(lines.front(), (ParameterLine{0, "Name", "BasicPerform"}));
  EXPECT_EQ(*LineAt(lines, 14), (ParameterLine{14, "Chorus Level", "20"}));
  EXPECT_EQ(*LineAt(lines, 23), (ParameterLine{23, "Reverb Level", "20"}));
  EXPECT_EQ(*LineAt(lines, 62), (ParameterLine{62, "Arpeggio Style", "SYNTH BASS"}));
  EXPECT_EQ(*LineAt(lines, 65), (ParameterLine{65, "Tempo", "124 BPM"}));
  // Bytes 1 and 11 lie inside the name that starts at 0, and bytes 26 and 66 are read as part of a
  // neighbouring line, so none of them starts a line.
  for (std::size_t partner : {1u, 11u, 26u, 66u}) EXPECT_EQ(LineAt(lines, partner), nullptr) << partner;
  EXPECT_EQ(lines.back(), (ParameterLine{74, "Keyboard Mode", "SINGLE"}));
}

TEST(BlockDescription, MfxBlockIsDescribedAtItsOffsetInTheOwner) {
  struct Case { MapKind kind; ByteString block; std::size_t mfxOffset; };
  // The MFX block starts at byte 16 in a tone, 28 in a performance common and 14 in a drum common.
  const Case cases[] = {{MapKind::Tone, InitialTone(), 16},
                        {MapKind::PerformanceCommon, InitialPerformanceCommon(), 28},
                        {MapKind::DrumCommon, InitialBlock(MapKind::DrumCommon), 14}};
  for (const auto& c : cases) {
    const ByteString mfx(c.block.begin() + static_cast<std::ptrdiff_t>(c.mfxOffset),
                         c.block.begin() + static_cast<std::ptrdiff_t>(c.mfxOffset + kMfxBlockSize));
    const ParameterLines own = DescribeMfxBlock(mfx);
    const ParameterLines all = DescribeBlock(c.kind, c.block);
    ASSERT_FALSE(own.empty());
    for (const auto& line : own) {
      // A line at offset k in the lone MFX block must appear at k plus the owner's offset, with
      // the same label and text.
      const ParameterLine* moved = LineAt(all, line.offset + c.mfxOffset);
      ASSERT_NE(moved, nullptr) << line.label;
      EXPECT_EQ(moved->label, line.label);
      EXPECT_EQ(moved->text, line.text);
    }
    // The owner's line at the MFX offset shows the type name that the block's first byte selects.
    EXPECT_EQ(LineAt(all, c.mfxOffset)->text, MfxTypeName(mfx[0]));
  }
}

TEST(BlockDescription, NamesComeFromTheInstrumentWhenGiven) {
  Instrument inst;
  inst.ToneBanks[1][81].Name = "Choir Aahs  ";
  const ByteString tone = InitialTone();
  // Bank 1 index 81 is shown one-based as P:082; its name follows only when the instrument is
  // passed.
  EXPECT_EQ(LineAt(DescribeBlock(MapKind::Tone, tone), 0)->text, "P:082");
  EXPECT_EQ(LineAt(DescribeBlock(MapKind::Tone, tone, inst), 0)->text, "P:082 Choir Aahs  ");
  EXPECT_EQ(LineAt(DescribeBlock(MapKind::Tone, tone), 39)->text, "0");
}

TEST(BlockDescription, KeyBlocksSystemAndWrongLengths) {
  // One line per key: key 60 is labelled C4, and a stored 60 is shown as 0.
  const ParameterLines pitch = DescribeBlock(MapKind::DrumPitch, ByteString(128, 60));
  ASSERT_EQ(pitch.size(), 128u);
  EXPECT_EQ(pitch[60], (ParameterLine{60, "C4", "0"}));
  const ParameterLines system = DescribeBlock(MapKind::System, InitialSystemBlock());
  EXPECT_EQ(LineAt(system, 10)->text, " P:001");
  EXPECT_EQ(LineAt(system, 18), nullptr);  // the number byte belongs to favourite 2's line
  EXPECT_EQ(LineAt(system, 25)->text, " U:001");
  EXPECT_EQ(LineAt(system, 2)->text, "440.0");
  // A 32-byte part block and an empty tone have the wrong length, so they give no lines.
  EXPECT_TRUE(DescribeBlock(MapKind::Part, ByteString(32, 0)).empty());
  EXPECT_TRUE(DescribeBlock(MapKind::Tone, {}).empty());
}

}  // namespace
}  // namespace patchora
