/*
 * Tests the tone parameter map: how stored bytes become shown numbers and texts, how a tone's
 * source reference is named from an instrument's banks, and that the offset groups and overview
 * columns agree with the map. Each case starts from an initial tone, sets the bytes under test and
 * compares the map's answers with fixed expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

// Bytes 39, 40 and 47 show the stored value minus 64 (0 shows -64, 127 shows 63, 74 shows 10);
// bytes 37 and 38 show it unchanged, and byte 42 shows 1 and 0 as ON and OFF.
TEST(ToneMap, OffsetParametersShowValueMinus64AndSendsShowTheValue) {
  struct Case { std::size_t byte; int stored; int shown; const char* text; };
  const Case cases[] = {
      {39, 0, -64, "-64"}, {39, 127, 63, "63"}, {40, 64, 0, "0"},  {47, 74, 10, "10"},
      {37, 100, 100, "100"}, {38, 0, 0, "0"}, {42, 1, 1, "ON"},     {42, 0, 0, "OFF"},
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    // The byte is written into the tone because ShownText reads it from the block, while
    // ShownToneValue takes the stored value directly.
    tone[c.byte] = static_cast<std::uint8_t>(c.stored);
    EXPECT_EQ(ShownToneValue(c.byte, c.stored), c.shown) << c.byte;
    EXPECT_EQ(ShownText(MapKind::Tone, tone, c.byte), c.text) << c.byte;
  }
  EXPECT_EQ(ParameterLabel(MapKind::Tone, 39), "LFO Rate");
  EXPECT_EQ(ToneParameterAddress(15, 0x2F), (SysexAddress{0x02, 0x0F, 0x00, 0x2F}));
}

// Bytes 0-2 hold group, bank page and number; the shown number counts from 1 across the preset
// banks, so group 2 page 1 (bank 4) tone 127 is 3 * 128 + 127 + 1 = 512, and group 1 page 1 tone 0
// is 129.
TEST(ToneMap, SourceReferenceNamesThePresetToneWithThreeDigits) {
  Instrument inst;
  inst.ToneBanks[1][81].Name = "Choir Aahs  ";
  inst.ToneBanks[1][9].Name = "Tenth       ";
  inst.ToneBanks[4][127].Name = "Last Preset ";
  struct Case { std::uint8_t group, bank, number; const char* text; };
  const Case cases[] = {
      {1, 0, 81, "P:082 Choir Aahs  "},
      {1, 0, 9, "P:010 Tenth       "},
      {2, 1, 127, "P:512 Last Preset "},
      {1, 1, 0, "P:129 "},
      {0, 1, 5, "P:???"},  // the user bank pair does not occur in a tone
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    tone[0] = c.group;
    tone[1] = c.bank;
    tone[2] = c.number;
    EXPECT_EQ(SourceReferenceText(tone, inst), c.text);
  }
}

// The named groups of offset parameters hold every bar with arrows of the map, each once.
TEST(ToneMap, OffsetGroupsHoldEveryArrowBarOfTheMapOnce) {
  // A byte listed in both groups, or missing from either, changes the sorted list, so equality
  // with the map's arrow bars proves each appears exactly once.
  std::vector<std::size_t> grouped(kToneLfoOffsets.begin(), kToneLfoOffsets.end());
  grouped.insert(grouped.end(), kToneFilterEnvelopeOffsets.begin(), kToneFilterEnvelopeOffsets.end());
  std::sort(grouped.begin(), grouped.end());
  std::vector<std::size_t> arrows;
  for (const ParameterSpec& p : ToneMap())
    if (p.edit == EditKind::BarWithArrows) arrows.push_back(p.offset);
  EXPECT_EQ(grouped, arrows);
}

// Each overview column shows a byte whose rule fits what the column draws, and no byte twice.
TEST(ToneMap, OverviewColumnsShowBytesOfTheirKind) {
  std::set<std::size_t> shown;
  for (const ToneColumn& column : kToneOverviewColumns) {
    SCOPED_TRACE(std::string(column.heading));
    // The map is indexed by byte offset, so a column's offset selects its spec directly.
    const ParameterSpec& p = ToneMap()[column.offset];
    switch (column.shows) {
      case ToneColumnShows::Number:
        EXPECT_TRUE(p.rule == TextRule::Number || p.rule == TextRule::Signed);
        break;
      case ToneColumnShows::Lamp: EXPECT_EQ(p.rule, TextRule::OnOff); break;
      case ToneColumnShows::MfxType: EXPECT_EQ(p.rule, TextRule::Mfx); break;
      case ToneColumnShows::Name: EXPECT_EQ(p.rule, TextRule::Name); break;
      case ToneColumnShows::Source: EXPECT_EQ(p.rule, TextRule::ToneSource); break;
      // Part-number columns skip both the rule check and the duplicate check.
      case ToneColumnShows::PartNumber: continue;
    }
    // insert returns false for a byte an earlier column already showed.
    EXPECT_TRUE(shown.insert(column.offset).second);
  }
}

}  // namespace
}  // namespace patchora
