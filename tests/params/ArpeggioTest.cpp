/*
 * Checks the arpeggio tables and sets. It covers which motifs and beat patterns each style offers,
 * and the ten settings kept in performance common bytes 62 to 71. It also covers set files, which
 * are read by their length: either as 22-byte records of a 12-character name and ten settings, or
 * as whole performance bank files giving one set per performance.
 */
#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "params/Arpeggio.h"
#include "params/ValueLists.h"

namespace patchora {
namespace {

// Maps each value to the text its list shows, so a style's offers can be compared by name.
std::vector<std::string> Texts(ValueList list, const std::vector<int>& values) {
  std::vector<std::string> texts;
  for (int v : values) texts.push_back(ValueListText(list, v));
  return texts;
}

TEST(ArpeggioStyles, EachStyleOffersItsOwnMotifsAndBeatPatterns) {
  EXPECT_EQ(Texts(ValueList::ArpMotif, OfferedMotifs(14)), std::vector<std::string>{"BASS+UP 2"});
  EXPECT_EQ(Texts(ValueList::ArpBeatPattern, OfferedBeatPatterns(14)), (std::vector<std::string>{"SEQ-A 1", "SEQ-C 1"}));

  struct Case { int style; std::vector<int> motifs; std::vector<int> beats; };
  const Case cases[] = {
      {8, {13}, {4, 5, 6, 7, 8, 9}},
      {21, {14}, {69, 70, 71, 76}},
      {29, {16, 21, 29, 32}, {1, 3}},
      {36, {3, 7, 28, 29, 30}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 96}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OfferedMotifs(c.style), c.motifs) << c.style;
    EXPECT_EQ(OfferedBeatPatterns(c.style), c.beats) << c.style;
  }
  // Style 5 offers 27 motifs: the eight from 0 to 7, then 12 and 13, then the seventeen from 20 to
  // 36.
  EXPECT_EQ(OfferedMotifs(5).size(), 8u + 2u + 17u);  // 0-7, 12, 13, 20-36
  // Style 0 offers all 38 motifs and style 44 all 115 beat patterns; a style past the last one, or
  // below zero, offers nothing.
  EXPECT_EQ(OfferedMotifs(0).size(), 38u);
  EXPECT_EQ(OfferedBeatPatterns(44).size(), 115u);
  EXPECT_TRUE(OfferedMotifs(45).empty());
  EXPECT_TRUE(OfferedBeatPatterns(-1).empty());
}

// Every style offers at least one of each, and no offer reaches the full list sizes of 38 motifs
// and 115 beat patterns.
TEST(ArpeggioStyles, EveryOfferedValueExistsInItsList) {
  for (int style = 0; style < kArpStyleCount; ++style) {
    EXPECT_FALSE(OfferedMotifs(style).empty()) << style;
    EXPECT_FALSE(OfferedBeatPatterns(style).empty()) << style;
    for (int m : OfferedMotifs(style)) EXPECT_LT(m, 38) << style;
    for (int b : OfferedBeatPatterns(style)) EXPECT_LT(b, 115) << style;
  }
}

TEST(ArpeggioSets, SettingsAreCommonBytes62To71) {
  ByteString common = InitialPerformanceCommon();
  const auto settings = ArpeggioSettingsOf(common);
  ASSERT_TRUE(settings);
  // In the initial record the style byte 62 holds 14, and bytes 65 and 66 hold 0 and 124.
  EXPECT_EQ(*settings, (ArpeggioSettings{14, 21, 36, 0, 124, 1, 0, 50, 100, 0}));
  EXPECT_TRUE(IsValidArpeggioSettings(*settings));
  ArpeggioSettings tooSlow = *settings;
  // A low tempo byte of 19 is refused as too slow, and motif 38 is one past the last motif.
  tooSlow[kArpSettingsTempoLow] = 19;
  EXPECT_FALSE(IsValidArpeggioSettings(tooSlow));
  ArpeggioSettings badMotif = *settings;
  badMotif[kArpSettingsMotif] = 38;
  EXPECT_FALSE(IsValidArpeggioSettings(badMotif));
  // Setting index i lands at byte 62 + i: index 0 at byte 62, index 4 at byte 66, index 9 at byte
  // 71.
  ASSERT_TRUE(ApplyArpeggioSettings(common, ArpeggioSettings{1, 2, 3, 0, 120, 3, 0, 50, 100, 1}));
  EXPECT_EQ(common[62], 1);
  EXPECT_EQ(common[66], 120);
  EXPECT_EQ(common[71], 1);
  // A 74-byte block is refused both for writing and for reading.
  ByteString shortBlock(74, 0);
  EXPECT_FALSE(ApplyArpeggioSettings(shortBlock, *settings));
  EXPECT_FALSE(ArpeggioSettingsOf(shortBlock));
}

TEST(ArpeggioSets, FilesAreReadByTheirLength) {
  const std::vector<ArpeggioSet> sets{{"Bass Line   ", {14, 21, 36, 0, 120, 3, 0, 50, 100, 0}},
                                      {"Strum", {24, 0, 83, 1, 0, 3, 64, 60, 80, 1}},
                                      {"A name longer than twelve", {}}};
  const ByteString file = ArpeggioSetFile(sets);
  // Three sets of 22 bytes make 66; names are padded or cut to 12 characters, and a name given as
  // longer is cut to "A name longe".
  ASSERT_EQ(file.size(), 66u);
  const auto back = ArpeggioSetsFromFile(file);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], sets[0]);
  EXPECT_EQ(back[1].Name, "Strum       ");
  EXPECT_EQ(back[2].Name, "A name longe");

  // 44 bytes still hold two whole sets, while 45 bytes and an empty file give none.
  EXPECT_EQ(ArpeggioSetsFromFile(ByteString(file.begin(), file.begin() + 44)).size(), 2u);
  EXPECT_TRUE(ArpeggioSetsFromFile(ByteString(45, ' ')).empty());
  EXPECT_TRUE(ArpeggioSetsFromFile({}).empty());
}

TEST(ArpeggioSets, PerformanceBankFilesGiveOneSetPerPerformance) {
  // Preset data: 128 records of 603 bytes (common then parts); bank dump: 128 records of 807
  // bytes, the common's DT1 first (10 bytes before the data).
  struct Case { std::size_t recordSize; std::size_t dataStart; };
  // Preset records sit back to back with the name at their start. A bank dump record is 807 bytes
  // with the common's data 10 bytes in, so the last record's data starts at 127 × 807 + 10 =
  // 102499.
  for (const Case c : {Case{603, 0}, Case{807, 10}}) {
    ByteString file(128 * c.recordSize, 0);
    const std::size_t last = 127 * c.recordSize + c.dataStart;
    const std::string name = "Last Perform";
    std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(last));
    // Byte 62 of a record becomes its set's first setting and byte 71 its last.
    file[last + 62] = 44;
    file[last + 71] = 1;
    const auto sets = ArpeggioSetsFromFile(file);
    ASSERT_EQ(sets.size(), 128u);
    EXPECT_EQ(sets[127].Name, name);
    EXPECT_EQ(sets[127].Settings[0], 44);
    EXPECT_EQ(sets[127].Settings[9], 1);
  }
}

}  // namespace
}  // namespace patchora
