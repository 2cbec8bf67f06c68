/*
 * Tests the performance common map. EnsureBlock must replace a block of the wrong length with the
 * initial one, and ShownText must give single bytes their texts. The two-byte tempo must read, and
 * be judged valid, from either byte. Named offset ranges must hold exactly their group's
 * parameters.
 */
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"

namespace patchora {
namespace {

// Shorthand for the shown text of a performance common byte.
std::string Shown(const ByteString& common, std::size_t offset) {
  return ShownText(MapKind::PerformanceCommon, common, offset);
}

TEST(PerformanceMap, BlockOfWrongLengthIsReplacedByTheInitialCommon) {
  // Empty, 74-byte and 76-byte blocks all count as the wrong length. Each is replaced whole, and
  // EnsureBlock returns true.
  for (std::size_t length : {0u, 74u, 76u}) {
    ByteString common(length, 0x7F);
    EXPECT_TRUE(EnsureBlock(MapKind::PerformanceCommon, common));
    ASSERT_EQ(common, InitialPerformanceCommon());
    EXPECT_EQ(Shown(common, 0), "BasicPerform");
    EXPECT_EQ(Shown(common, kCommonChorusTypeOffset), "CHORUS 3");
    EXPECT_EQ(Shown(common, kCommonReverbTypeOffset), "HALL 2");
    EXPECT_EQ(Shown(common, kCommonTempoOffset), "124 BPM");
    EXPECT_EQ(Shown(common, kCommonOctaveRangeOffset), "-2");
    EXPECT_EQ(Shown(common, kCommonKeyboardModeOffset), "SINGLE");
  }
  // A block of the right length is kept even after a byte is changed, and EnsureBlock returns
  // false; only the length is repaired.
  ByteString whole = InitialPerformanceCommon();
  whole[14] = 99;
  EXPECT_FALSE(EnsureBlock(MapKind::PerformanceCommon, whole));
  EXPECT_EQ(whole[14], 99);
}

TEST(PerformanceMap, ValueTexts) {
  struct Case { std::size_t offset; std::uint8_t stored; const char* text; };
  // The transmit channel reads 16 as PART and 0..15 as Chn. 1..16. Byte 52 reads the stored value
  // minus 64: 28 gives -36. Byte 68 reads 0 as REAL and any other value as its number.
  const Case cases[] = {
      {kCommonTransmitChannelOffset, 16, "PART"}, {kCommonTransmitChannelOffset, 0, "Chn. 1"},
      {kCommonTransmitChannelOffset, 15, "Chn. 16"}, {52, 28, "-36"}, {52, 100, "36"}, {52, 64, "0"},
      {53, 60, "C4"}, {kCommonUpperPartOffset, 0, "PART 1"}, {kCommonLowerPartOffset, 15, "PART 16"},
      {61, 21, "AFTERTOUCH"}, {62, 44, "LIMITLESS"}, {63, 37, "BASS+UP+TOP"}, {64, 114, "HOUSE 2"},
      {68, 0, "REAL"}, {68, 1, "1"}, {69, 90, "90 %"}, {70, 0, "0 %"}, {kCommonSyncSourceOffset, 1, "MIDI"},
      {kCommonMfxSourceOffset, 2, "PERFORM"}, {kCommonMfxSourceOffset, 3, "?"}, {kCommonKeyboardModeOffset, 2, "DUAL"},
      {kCommonChorusTypeOffset, 7, "SHORT DELAY(FB)"}, {kCommonReverbTypeOffset, 7, "PANNING DELAY"},
      {kCommonArpeggioSwitchOffset, 1, "ON"},
  };
  for (const auto& c : cases) {
    ByteString common = InitialPerformanceCommon();
    common[c.offset] = c.stored;
    EXPECT_EQ(Shown(common, c.offset), c.text) << "byte " << c.offset;
  }
}

TEST(PerformanceMap, TempoIsTwoBytes) {
  struct Case { std::uint8_t high, low; const char* text; bool valid; };
  // The tempo reads high*128 + low: {1,122} gives 250 and {0,20} gives 20, the valid ends. 251 and
  // 19 still show as text but are invalid.
  const Case cases[] = {{1, 122, "250 BPM", true}, {0, 20, "20 BPM", true}, {1, 123, "251 BPM", false},
                        {0, 19, "19 BPM", false}};
  for (const auto& c : cases) {
    ByteString common = InitialPerformanceCommon();
    common[kCommonTempoOffset] = c.high;
    common[kCommonTempoOffset + 1] = c.low;
    EXPECT_EQ(Shown(common, kCommonTempoOffset), c.text);
    EXPECT_EQ(Shown(common, kCommonTempoOffset + 1), c.text);  // either byte names the tempo
    EXPECT_EQ(IsValidParameter(MapKind::PerformanceCommon, common, kCommonTempoOffset + 1), c.valid) << c.text;
  }
}

// Each named range must hold parameters of one group and edit kind. The byte after the range must
// have another edit kind, so a range one byte short fails.
TEST(PerformanceMap, NamedRangesHoldTheirGroupsParameters) {
  const auto map = ParameterMapOf(MapKind::PerformanceCommon);
  struct Case { OffsetRange range; std::string_view group; EditKind edit; };
  const Case cases[] = {{kCommonChorusSliders, "Chorus", EditKind::ValueSlider},
                        {kCommonReverbSliders, "Reverb", EditKind::ValueSlider},
                        {kCommonAssigns, "", EditKind::ChoiceMenu}};
  for (const auto& c : cases) {
    for (std::size_t offset = c.range.first; offset <= c.range.last; ++offset) {
      EXPECT_EQ(map[offset].group, c.group) << "byte " << offset;
      EXPECT_EQ(map[offset].edit, c.edit) << "byte " << offset;
    }
    EXPECT_NE(map[c.range.last + 1].edit, c.edit) << "the range ends before byte " << c.range.last + 1;
  }
  // The chorus/reverb clipboard kind: both types and every slider between them.
  EXPECT_EQ(kCommonChorusReverb.first, kCommonChorusTypeOffset);
  EXPECT_TRUE(kCommonChorusReverb.contains(kCommonReverbTypeOffset));
  EXPECT_EQ(kCommonChorusReverb.last, kCommonReverbSliders.last);
  // Counting both ends, 14 bytes run from the chorus type to the last reverb slider.
  EXPECT_EQ(kCommonChorusReverb.size(), 14u);
}

}  // namespace
}  // namespace patchora
