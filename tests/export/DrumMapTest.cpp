/*
 * Checks drum map building, the binary image it serializes to and parses from, and the helpers
 * that show and edit single records. Template builds a map from the sound names of one preset kit
 * (kStandart1 by default) on zero-based channel 9. ShownDrumMapRows gives the record indices a
 * template displays, in grid order, and ShownNotes reads each one's output note. The image tests
 * pin exact sizes and offsets, then round-trip every template through ParseDrumMap and
 * SerializeDrumMap and feed it cut or altered images that must be refused.
 */
#include "export/DrumMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace patchora {
namespace {

constexpr int kStandart1 = 11;
// Zero-based MIDI channel: 9 is what a channel-10 status byte carries, as 0x99 in the audition
// test shows.
constexpr int kChannel10 = 9;

DrumMap Template(DrumMapTemplate kind, int kit = kStandart1) {
  return BuildDrumMapTemplate(kind, DrumMapSoundNames(kit), kChannel10);
}

std::vector<int> ShownNotes(const DrumMap& map, DrumMapTemplate kind) {
  std::vector<int> notes;
  for (int k : ShownDrumMapRows(map, kind)) notes.push_back(map.Records[k][kDrumRecordOutputNote]);
  return notes;
}

// Inclusive at both ends: Rising(35, 98) yields the 64 notes of the short template.
std::vector<int> Rising(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

TEST(DrumMapTemplate, Gm64ForStandardKitShowsNotes35To98) {
  const DrumMap map = Template(DrumMapTemplate::Gm64);
  const ByteString image = SerializeDrumMap(map);
  // 1630 = 10-byte header + 64 records of 24 bytes (ending at 1546) + 10-byte D200 block header +
  // 64 order bytes + the 10-byte S000 tail.
  ASSERT_EQ(image.size(), 1630u);
  // Byte 5 matches the record count: 64 here, 128 in the Gm88 image.
  EXPECT_EQ(ByteString(image.begin(), image.begin() + 10), (ByteString{'D', '1', '0', '1', 0, 64, 0, 0, 0, 24}));
  EXPECT_EQ(ShownNotes(map, DrumMapTemplate::Gm64), Rising(35, 98));

  const auto rows = ShownDrumMapRows(map, DrumMapTemplate::Gm64);
  const DrumMapRecord& first = map.Records[rows.front()];
  // Names are padded to 11 characters; note 35 of kStandart1 is "Mix Kick" in the note-name table,
  // shown here with 3 trailing spaces.
  EXPECT_EQ(DrumMapSoundName(first), "Mix Kick   ");
  // Note names count octaves from -2: 35 = 2·12 + 11 gives step B in octave 2-2 = 0; likewise 98 =
  // 8·12 + 2 gives D6.
  EXPECT_EQ(DrumMapNoteName(first[kDrumRecordInputNote]), "B0");
  EXPECT_EQ(DrumMapNoteName(map.Records[rows.back()][kDrumRecordOutputNote]), "D6");
  // Record 0 is note 98, instrument value 15, the template levels, channel and codes.
  EXPECT_EQ(map.Records[0], (DrumMapRecord{0, 9, 98, 7, 10, 120, 70, 90, 110, 98, 15, 0,
                                           'P', 'o', 'w', 'e', 'r', ' ', 'S', 'n', 'a', 'r', 'e', 0}));
  // Tail: "D200" block then "S000" and six zeros.
  EXPECT_EQ(ByteString(image.begin() + 1546, image.begin() + 1556), (ByteString{'D', '2', '0', '0', 0, 1, 0, 0, 0, 64}));
  // The first order byte, right after the D200 header at 1556, names record 63; the reject test
  // sets this same byte to 64.
  EXPECT_EQ(image[1556], 63);
  EXPECT_EQ(ByteString(image.end() - 10, image.end()), (ByteString{'S', '0', '0', '0', 0, 0, 0, 0, 0, 0}));
}

TEST(DrumMapTemplate, Gm88ShowsNotes21To108AndKeepsBlankRecords) {
  const DrumMap map = Template(DrumMapTemplate::Gm88);
  const ByteString image = SerializeDrumMap(map);
  // 3230 = 10 + 128·24 + 10 + 128 + 10, the same layout as 1630 with 128 records and 128 order
  // entries.
  ASSERT_EQ(image.size(), 3230u);
  EXPECT_EQ(ByteString(image.begin(), image.begin() + 6), (ByteString{'D', '1', '0', '2', 0, 128}));
  EXPECT_EQ(ShownNotes(map, DrumMapTemplate::Gm88), Rising(21, 108));
  // Records 43-63 (notes 20-0) and 109-127 are unnamed but stay in the map.
  for (int k : {43, 63, 109, 127}) EXPECT_EQ(DrumMapSoundName(map.Records[k]), std::string(11, ' ')) << k;
  EXPECT_EQ(map.Records[63][kDrumRecordInstrument], 78);
  EXPECT_EQ(map.Records[108][kDrumRecordInstrument], 108);
  // Display order: 42..0, 127..107, 43..106.
  EXPECT_EQ(map.OrderAt(0), 42);
  EXPECT_EQ(map.OrderAt(42), 0);
  EXPECT_EQ(map.OrderAt(43), 127);
  EXPECT_EQ(map.OrderAt(63), 107);
  EXPECT_EQ(map.OrderAt(64), 43);
  EXPECT_EQ(map.OrderAt(127), 106);
}

TEST(DrumMapTemplate, ExpandedShowsEveryNoteRising) {
  const DrumMap map = Template(DrumMapTemplate::Expanded);
  EXPECT_EQ(SerializeDrumMap(map).size(), 3230u);
  EXPECT_EQ(ShownNotes(map, DrumMapTemplate::Expanded), Rising(0, 127));
  EXPECT_EQ(map.Records[64][kDrumRecordInstrument], 64);
}

TEST(DrumMapTemplate, LongNamesAreCutToElevenCharacters) {
  const DrumMap map = Template(DrumMapTemplate::Expanded);
  // OrderAt(42) is the record shown in grid row 42; with every note rising from 0 that row is note
  // 42, which the next assertion confirms before the name is read.
  const int k = map.OrderAt(42);  // note 42
  ASSERT_EQ(map.Records[k][kDrumRecordOutputNote], 42);
  // The kStandart1 name for note 42 is "Close HiHat2 [EXC1]"; its first 11 characters are "Close
  // HiHat".
  EXPECT_EQ(DrumMapSoundName(map.Records[k]), "Close HiHat");
}

TEST(DrumMapImage, ParsesBackToTheSameImage) {
  for (auto kind : {DrumMapTemplate::Gm64, DrumMapTemplate::Gm88, DrumMapTemplate::Expanded}) {
    const ByteString image = SerializeDrumMap(Template(kind));
    const auto parsed = ParseDrumMap(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(SerializeDrumMap(*parsed), image);
    // The parsed map must keep the display order as well as the bytes.
    EXPECT_EQ(ShownDrumMapRows(*parsed, kind), ShownDrumMapRows(Template(kind), kind));
  }
}

TEST(DrumMapImage, SoundNameReadingD200DoesNotEndTheRecords) {
  DrumMap map = Template(DrumMapTemplate::Gm64);
  // A record name holding the block tag text; the parse must still find all 64 records rather than
  // end the list where that text appears.
  SetDrumMapSoundName(map.Records[3], "xD200");
  const ByteString image = SerializeDrumMap(map);
  const auto parsed = ParseDrumMap(image);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->RecordCount(), 64);
  EXPECT_EQ(SerializeDrumMap(*parsed), image);
}

TEST(DrumMapImage, RejectsImagesThatAreNoDrumMap) {
  const ByteString good = SerializeDrumMap(Template(DrumMapTemplate::Gm64));
  ByteString noOrderTag = good;
  noOrderTag[1546] = 'X';
  // Keeps the D200 header but only 30 of the 64 order bytes.
  ByteString cutOrder(good.begin(), good.begin() + 1546 + 10 + 30);
  ByteString badOrder = good;
  badOrder[1556] = 64;  // names no record
  // Empty, shorter than the 10-byte header, wrong block tag, cut order list, an order entry naming
  // a record past 63, and a bare tag with nothing around it.
  const ByteString cases[] = {{}, ByteString(good.begin(), good.begin() + 9), noOrderTag, cutOrder, badOrder,
                              ByteString{'D', '2', '0', '0'}};
  for (const auto& image : cases) EXPECT_FALSE(ParseDrumMap(image)) << image.size();
}

TEST(DrumMapTexts, CodesAndNoteNames) {
  const std::pair<int, const char*> codes[] = {{0, "Off"}, {1, ""}, {2, ""}, {3, "128T"}, {7, "64"},
                                               {10, "32"}, {17, "8."}, {26, "1."}, {27, ""}, {-1, ""}};
  // Codes 1 and 2 and those past 26 have no text, and -1 gets the same empty result.
  for (const auto& [code, text] : codes) EXPECT_EQ(DrumMapCodeText(code), text) << code;
  const std::pair<int, const char*> notes[] = {{0, "C-2"}, {1, "C#-2"}, {23, "B-1"}, {12, "C-1"}, {24, "C0"},
                                               {36, "C1"}, {60, "C3"}, {126, "F#8"}, {127, "off"}};
  // Octave is note/12 - 2, and 127 reads "off": 126 = 10·12 + 6 gives F#8, 0 gives C-2.
  for (const auto& [note, text] : notes) EXPECT_EQ(DrumMapNoteName(note), text) << note;
}

TEST(DrumMapEdit, TypedLevels) {
  struct Case {
    const char* typed;
    const char* shown;
    int stored;
  };
  // Typed text is cut to its leading digits and clamped to 0..127: no digits or a leading sign
  // gives 0, "12ab" gives 12, and a number wider than any integer still gives 127; the returned
  // text is the value now stored.
  const Case cases[] = {{"200", "127", 127}, {"-5", "0", 0},     {"abc", "0", 0}, {"", "0", 0},
                        {"64", "64", 64},    {"12ab", "12", 12}, {"127", "127", 127},
                        {"99999999999999999999", "127", 127}};
  for (const auto& c : cases) {
    DrumMapRecord record = Template(DrumMapTemplate::Gm64).Records[0];
    EXPECT_EQ(ApplyDrumMapLevelText(record, DrumMapLevel::Level2, c.typed), c.shown) << c.typed;
    EXPECT_EQ(record[kDrumRecordLevel2], c.stored) << c.typed;
  }
  // A zero-initialized record works as well as a template one; only the Level4 byte is set.
  DrumMapRecord record{};
  ApplyDrumMapLevelText(record, DrumMapLevel::Level4, "33");
  EXPECT_EQ(record[kDrumRecordLevel4], 33);
}

TEST(DrumMapEdit, PortAndChannelFromARowToTheEnd) {
  DrumMap map = Template(DrumMapTemplate::Gm64);
  const auto rows = ShownDrumMapRows(map, DrumMapTemplate::Gm64);
  ASSERT_TRUE(SetDrumMapPort(map.Records[rows[0]], 3));
  // Ports are typed from 1 and stored from 0, so 3 becomes 2; 13 is refused.
  EXPECT_EQ(map.Records[rows[0]][kDrumRecordPort], 2);
  EXPECT_FALSE(SetDrumMapPort(map.Records[rows[0]], 13));

  // Channel 2, stored as 1, goes to grid row index 4 and every row after it; rows 0 to 3 keep
  // channel 9.
  ASSERT_TRUE(SetDrumMapChannelFrom(map, rows, 4, 2));  // from row 5 of the grid
  for (std::size_t row = 0; row < rows.size(); ++row)
    EXPECT_EQ(map.Records[rows[row]][kDrumRecordChannel], row < 4 ? 9 : 1) << row;
  // Index 64 is past the last of the 64 rows, and port 0 is below the first typed port, so both
  // calls are refused.
  EXPECT_FALSE(SetDrumMapChannelFrom(map, rows, 64, 2));
  EXPECT_FALSE(SetDrumMapPortFrom(map, rows, 0, 0));
}

TEST(DrumMapEdit, AuditionUsesRecordChannelNoteAndLevel) {
  DrumMapRecord record{};
  record[kDrumRecordChannel] = 9;
  record[kDrumRecordOutputNote] = 38;
  record[kDrumRecordLevel2] = 90;
  // 0x99 is note-on and 0x89 note-off on zero-based channel 9, both carrying the record's output
  // note and the chosen level as velocity.
  const auto a = AuditionDrumMapRecord(record, record[DrumMapLevelByte(DrumMapLevel::Level2)]);
  EXPECT_THAT(a.NoteOn, testing::ElementsAre(0x99, 38, 90));
  EXPECT_THAT(a.NoteOff, testing::ElementsAre(0x89, 38, 90));
}

}  // namespace
}  // namespace patchora
