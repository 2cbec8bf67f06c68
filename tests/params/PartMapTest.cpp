/*
 * Tests the part map. It covers ShownText for single bytes of a part block and the fine tune
 * combined from bytes 11 and 12. It also covers the tone reference built from the group, bank and
 * number bytes, and the column table of the part grid. PartWith starts from InitialPart and
 * overwrites only the bytes a case names, so each case differs from the initial part just where it
 * says.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "params/ParameterMap.h"
#include "params/PartGridColumns.h"
#include "params/PartMap.h"

namespace patchora {
namespace {

// Offsets not listed keep their initial values. When an offset is listed twice, the later pair
// wins.
ByteString PartWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  ByteString part = InitialPart();
  for (const auto& [offset, value] : bytes) part[offset] = value;
  return part;
}

TEST(PartMap, ValueTexts) {
  struct Case { std::size_t offset; std::uint8_t stored; const char* text; };
  // The receive channel reads one above the stored value, and 16 reads OFF. Byte 4 reads 0 as Rnd
  // and 1..127 as L63..R63, so it has no L64. Bytes 10 and 30 read the stored value minus 64, e.g.
  // 40 as -24.
  const Case cases[] = {
      {kPartReceiveChannelOffset, 16, "OFF"}, {kPartReceiveChannelOffset, 15, "16"},
      {kPartReceiveChannelOffset, 0, "1"},    {4, 0, "Rnd"}, {4, 1, "L63"}, {4, 63, "L1"}, {4, 64, "CNT"},
      {4, 65, "R1"},  {4, 127, "R63"},        {10, 40, "-24"}, {10, 88, "24"}, {13, 0, "-64"}, {24, 127, "63"},
      {30, 88, "24"}, {30, 64, "0"},          {7, 1, "ON"},    {kPartTypeOffset, 0, "TN"},
      {kPartTypeOffset, 2, "DR2"},            {kPartTypeOffset, 3, "?"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShownText(MapKind::Part, PartWith({{c.offset, c.stored}}), c.offset), c.text) << "byte " << c.offset;
  EXPECT_EQ(ParameterLabel(MapKind::Part, 14), "Scale Tune C#");
}

TEST(PartMap, FineTuneCombinesTwoBytes) {
  struct Case { std::uint8_t high, low; const char* text; bool valid; };
  // The fine tune reads high*128 + low - 128: {0,28} gives -100, {1,0} gives 0 and {0,127} gives
  // -1. Values beyond ±100 still show as text but are invalid.
  const Case cases[] = {{0, 28, "-100", true}, {1, 0, "0", true},     {1, 100, "100", true},
                        {0, 127, "-1", true},  {0, 27, "-101", false}, {1, 101, "101", false}};
  for (const auto& c : cases) {
    const ByteString part = PartWith({{11, c.high}, {12, c.low}});
    EXPECT_EQ(ShownText(MapKind::Part, part, kPartFineTuneOffset), c.text);
    // Validity asked at the second byte still judges the combined pair.
    EXPECT_EQ(IsValidParameter(MapKind::Part, part, kPartFineTuneOffset + 1), c.valid) << c.text;
  }
}

TEST(ToneReference, TonePartsNameTheirBankAndNumber) {
  Instrument inst;
  // Names are twelve characters with trailing blanks, which the reference keeps unchanged.
  inst.ToneBanks[0][44].Name = "RS Piano    ";
  inst.ToneBanks[0][9].Name = "User Ten    ";
  inst.ToneBanks[2][0].Name = "Bank2 First ";
  inst.ToneBanks[4][127].Name = "Bank4 Last  ";
  struct Case { std::uint8_t group, bank, number; const char* reference; const char* name; };
  // Preset numbers count from 1 across banks of 128. Group 1 bank 1 number 0 reads P:129 and takes
  // its name from ToneBanks[2]. Group 2 bank 1 number 127 reads P:512 from ToneBanks[4].
  const Case cases[] = {
      {0, 0, 44, " U:045", "RS Piano    "}, {0, 0, 9, " U:010", "User Ten    "},
      {1, 1, 0, " P:129", "Bank2 First "},    {2, 1, 127, " P:512", "Bank4 Last  "},
  };
  for (const auto& c : cases) {
    const ToneReference ref = ToneReferenceText(PartWith({{0, c.group}, {1, c.bank}, {2, c.number}}), inst);
    EXPECT_EQ(ref.reference, c.reference);
    EXPECT_EQ(ref.name, c.name);
    EXPECT_EQ(ref.line, std::string(c.reference) + " " + c.name);
  }
  // Group 3 has no reference and reads " ?". Without an Instrument the line holds the reference
  // alone, with no name.
  EXPECT_EQ(ToneReferenceText(PartWith({{0, 3}})).reference, " ?");
  EXPECT_EQ(ToneReferenceText(PartWith({{0, 1}, {1, 0}, {2, 81}})).line, " P:082");
}

TEST(ToneReference, DrumPartsNameTheirKit) {
  Instrument inst;
  // The block set up here is what the {0, 1} case reads its user kit name from.
  inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(1, 0)] = ByteString(kDrumBlock0Size, 0);
  SetName(inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(1, 0)], kDrumNameOffset, "My Kit");
  struct Case { std::uint8_t group, number; ToneReference expected; };
  const Case cases[] = {
      {1, 0, {" DP:01", "RS Pop Kit 1", " DR-PR: 01 RS Pop Kit 1"}},
      {1, 10, {" DP:11", "RYTHM FX", " DR-PR: 11 RYTHM FX"}},
      {2, 1, {" DG:13", "ROOM", " DR-GM: 13 ROOM"}},
      {0, 1, {" DU:02", "My Kit      ", " DR-UR: 02 My Kit      "}},
      {2, 9, {" ?", "", " ?"}},  // there are nine GM kits
      {0, 2, {" ?", "", " ?"}},  // and two user kits
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToneReferenceText(PartWith({{0, c.group}, {2, c.number}, {kPartTypeOffset, 1}}), inst), c.expected)
        << int(c.group) << "/" << int(c.number);
}

TEST(PartGridColumns, EveryEditedPartParameterHasOneColumnAndSwitchesHaveLamps) {
  const auto map = ParameterMapOf(MapKind::Part);
  std::set<std::size_t> shown;
  std::set<std::string_view> headings;
  for (int c = 0; c < kPartGridColumns; ++c) {
    const PartGridColumn& column = kPartGridColumnTable[static_cast<std::size_t>(c)];
    // From column 4 on each heading is unique. The first four columns may share headings and may
    // show no byte.
    if (c >= 4) {
      EXPECT_TRUE(headings.insert(column.heading).second) << column.heading;
    }
    if (column.offset < 0) {
      EXPECT_LT(c, 4) << "column " << c << " shows no byte";
      continue;
    }
    const auto offset = static_cast<std::size_t>(column.offset);
    ASSERT_LT(offset, map.size());
    // A column shows only the lead byte of its parameter, never the second byte of a pair.
    EXPECT_EQ(map[offset].lead, offset) << "column " << c << " shows a second byte";
    EXPECT_TRUE(shown.insert(offset).second) << "byte " << offset << " shown twice";
    // A lamp is drawn exactly for on/off switch parameters.
    EXPECT_EQ(column.lamp != 0, map[offset].edit == EditKind::OnOffSwitch) << "column " << c;
    // PartGridColumnShowing must invert the table, mapping each shown byte back to its column.
    EXPECT_EQ(PartGridColumnShowing(offset), c);
  }
  // Every parameter the grid edits in place, the tone reference and the part type aside.
  for (const ParameterSpec& p : map) {
    // Skips partner bytes and anything the grid does not edit in place.
    if (p.lead != p.offset || p.edit == EditKind::None || p.edit == EditKind::ToneSelector) continue;
    EXPECT_TRUE(shown.contains(p.offset)) << p.label << " has no column";
  }
  // The second byte of the fine tune has no column and gives -1.
  EXPECT_EQ(PartGridColumnShowing(kPartFineTuneOffset + 1), -1);
  // The first scale column shows the first scale-tune byte.
  EXPECT_EQ(kPartGridColumnTable[static_cast<std::size_t>(kPartGridFirstScaleColumn)].offset,
            static_cast<int>(kPartScaleTunes.first));
}

}  // namespace
}  // namespace patchora
