// Values typed as a view shows them are read back to the value to set; a text that is no value
// or a number past the range is refused with a message naming the parameter and its range.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "params/MfxCatalogue.h"
#include "params/MfxValueText.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"
#include "params/TypedValue.h"

namespace patchora {
namespace {

struct Case {
  MapKind kind;
  std::size_t offset;
  const char* typed;
  std::optional<int> value;  // empty: refused
  const char* message = "";  // a part of the refusal's message
};

const Case kCases[] = {
    // Signed offsets: the shown number, with or without its sign; the stored byte is shown + 64.
    {MapKind::Tone, kToneCutoffOffset, "-25", 39},
    {MapKind::Tone, kToneCutoffOffset, "+5", 69},
    {MapKind::Tone, kToneCutoffOffset, " 5 ", 69},
    {MapKind::Tone, kToneCutoffOffset, "63", 127},
    {MapKind::Tone, kToneCutoffOffset, "-64", 0},
    {MapKind::Tone, kToneCutoffOffset, "64", std::nullopt, "64 is out of range: Cutoff Frequency goes from -64 to 63."},
    {MapKind::Tone, kToneCutoffOffset, "-65", std::nullopt, "out of range"},
    {MapKind::Tone, kToneCutoffOffset, "loud", std::nullopt, "\"loud\" is not a value of Cutoff Frequency (-64 to 63)."},
    {MapKind::Tone, kToneCutoffOffset, "  ", std::nullopt, "Type a value for Cutoff Frequency"},
    {MapKind::Part, kPartKeyShiftOffset, "-24", 40},
    {MapKind::Part, kPartKeyShiftOffset, "+24", 88},
    {MapKind::Part, kPartKeyShiftOffset, "25", std::nullopt, "goes from -24 to 24"},
    // The two-byte tempo and fine tune, as one value.
    {MapKind::PerformanceCommon, kCommonTempoOffset, "124 BPM", 124},
    {MapKind::PerformanceCommon, kCommonTempoOffset + 1, "96bpm", 96},
    {MapKind::PerformanceCommon, kCommonTempoOffset, "250", 250},
    {MapKind::PerformanceCommon, kCommonTempoOffset, "19", std::nullopt, "Tempo goes from 20 BPM to 250 BPM"},
    {MapKind::Part, kPartFineTuneOffset, "-100", -100},
    {MapKind::Part, kPartFineTuneOffset, "101", std::nullopt, "out of range"},
    // Pan positions by their text, in any case; a bare number is carried by both sides.
    {MapKind::Part, kPartPanOffset, "R63", 127},
    {MapKind::Part, kPartPanOffset, "l1", 63},
    {MapKind::Part, kPartPanOffset, "CNT", 64},
    {MapKind::Part, kPartPanOffset, "Rnd", 0},
    {MapKind::Part, kPartPanOffset, "R64", std::nullopt, "is not a value of"},
    // Notes by name, or by note number.
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "C4", 60},
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "c#4", 61},
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "C-1", 0},
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "G9", 127},
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "72", 72},
    {MapKind::PerformanceCommon, kCommonSplitPointOffset, "128", std::nullopt, "Split Point goes from C-1 to G9"},
    // Words and menu entries by name.
    {MapKind::PerformanceCommon, kCommonKeyVelocityOffset, "real", 0},
    {MapKind::PerformanceCommon, kCommonKeyVelocityOffset, "100", 100},
    {MapKind::PerformanceCommon, kCommonChorusTypeOffset, "flanger", 5},
    {MapKind::PerformanceCommon, kCommonChorusTypeOffset, "Short Delay (FB)", 7},
    {MapKind::PerformanceCommon, kCommonChorusTypeOffset, "Phaser", std::nullopt, "is not a value of Chorus Type"},
    {MapKind::Part, kPartReceiveChannelOffset, "1", 0},
    {MapKind::Part, kPartReceiveChannelOffset, "16", 15},
    {MapKind::Part, kPartReceiveChannelOffset, "off", 16},
    {MapKind::Part, kPartReceiveChannelOffset, "17", std::nullopt, "out of range"},
};

TEST(TypedValue, ReadsWhatTheViewsShowAndRefusesTheRest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    const TypedValue read = ReadTypedValue(c.kind, InitialBlock(c.kind), c.offset, c.typed);
    EXPECT_EQ(read.value, c.value);
    if (c.value) {
      EXPECT_TRUE(read.message.empty()) << read.message;
    } else {
      EXPECT_NE(read.message.find(c.message), std::string::npos) << read.message;
    }
  }
}

TEST(TypedValue, EveryShownTextOfEveryParameterReadsBackToItsValue) {
  // Whatever a view writes can be typed back: the round trip of each value of the tone's and
  // the part's parameters, where the text is not shared by several values.
  for (const MapKind kind : {MapKind::Tone, MapKind::Part}) {
    const auto map = ParameterMapOf(kind);
    for (std::size_t offset = 0; offset < map.size(); ++offset) {
      const ParameterSpec& p = map[offset];
      if (p.lead != offset || p.edit == EditKind::None || p.rule == TextRule::Name || p.rule == TextRule::Mfx ||
          p.rule == TextRule::PartReference || p.rule == TextRule::ToneSource || p.rule == TextRule::ReceiveChannel)
        continue;
      const ValueRange range = ValueRangeOf(p);
      ByteString block = InitialBlock(kind);
      for (int v = range.minimum; v <= range.maximum; ++v) {
        if (IsTwoByte(p)) {
          const auto bytes = TwoByteBytes(p, v);
          ASSERT_TRUE(bytes);
          block[offset] = (*bytes)[0];
          block[offset + 1] = (*bytes)[1];
        } else {
          block[offset] = static_cast<std::uint8_t>(v);
        }
        const std::string text = ShownText(kind, block, offset);
        SCOPED_TRACE(ParameterLabel(kind, offset) + " " + text);
        EXPECT_EQ(ReadTypedValue(kind, block, offset, text).value, v);
      }
    }
  }
}

TEST(TypedValue, InitialValuesStepsAndKindsComeFromTheMap) {
  EXPECT_EQ(InitialValue(MapKind::Tone, kToneCutoffOffset), 64);
  EXPECT_EQ(InitialValue(MapKind::PerformanceCommon, kCommonTempoOffset + 1), 124);
  EXPECT_EQ(InitialValue(MapKind::Part, kPartFineTuneOffset), 0);
  EXPECT_EQ(InitialValue(MapKind::Part, kPartPanOffset), 64);

  EXPECT_EQ(BigStep(MapKind::PerformanceCommon, kCommonSplitPointOffset), 12);
  EXPECT_EQ(BigStep(MapKind::Tone, kToneCutoffOffset), 10);

  // A level pastes into a send of the same range; a pan or an offset never into a level.
  EXPECT_EQ(ValueKindKey(MapKind::Part, kPartLevelOffset), ValueKindKey(MapKind::Part, kPartChorusSendOffset));
  EXPECT_NE(ValueKindKey(MapKind::Part, kPartLevelOffset), ValueKindKey(MapKind::Part, kPartPanOffset));
  EXPECT_NE(ValueKindKey(MapKind::Part, kPartLevelOffset), ValueKindKey(MapKind::Tone, kToneCutoffOffset));
  EXPECT_EQ(ValueKindKey(MapKind::Tone, kToneCutoffOffset), ValueKindKey(MapKind::Tone, kToneResonanceOffset));
}

// The multi-effects window's values are typed as its texts show them, type by type: every
// shown text reads back to the first value that shows it; a number past the texts' numbers is
// out of range.
TEST(TypedValue, EveryMultiEffectTextReadsBackToItsValue) {
  int read = 0;
  for (int type = 0; type < kMfxTypeCount; ++type)
    for (int j = 1; j <= MfxParameterCount(type); ++j) {
      const auto p = MfxParameterDescriptor(type, j);
      ASSERT_TRUE(p.has_value());
      const auto text = [rule = p->textRule](int v) { return MfxValueText(rule, v); };
      for (int v = 0; v <= p->maximum; ++v) {
        const std::string shown = text(v);
        if (shown.empty()) continue;
        int first = 0;
        while (text(first) != shown) ++first;
        EXPECT_EQ(ReadTypedValueOf(std::string(p->label), 0, p->maximum, text, shown).value, first)
            << type << "/" << j << " " << shown;
        ++read;
      }
    }
  EXPECT_GT(read, 1000);
  // The stereo equalizer's Level (0-127): typed plainly, refused past its end.
  const auto level = MfxParameterDescriptor(1, 11);
  ASSERT_TRUE(level.has_value());
  const auto text = [rule = level->textRule](int v) { return MfxValueText(rule, v); };
  EXPECT_EQ(ReadTypedValueOf("Level", 0, level->maximum, text, " 100 ").value, 100);
  const TypedValue refused = ReadTypedValueOf("Level", 0, level->maximum, text, "200");
  EXPECT_FALSE(refused.value.has_value());
  EXPECT_EQ(refused.message, "200 is out of range: Level goes from 0 to 127.");
}

}  // namespace
}  // namespace patchora
