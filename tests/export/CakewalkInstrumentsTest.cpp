/*
 * Checks the Cakewalk instrument-definition text built from an Instrument. The fixture names two
 * tone slots and one drum kit, and each test splits BuildInstrumentText's output with Lines.
 * Section then picks out the entries under one bracketed list header. The free tests cover the
 * per-kit drum map text and the message shown after an INS file is written.
 */
#include "export/CakewalkInstruments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/Names.h"
#include "export/ExportTestSupport.h"

namespace patchora {
namespace {

// The entry lines of the list `[name]`, up to the next blank line or bracket line.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& name) {
  auto it = std::find(lines.begin(), lines.end(), "[" + name + "]");
  std::vector<std::string> out;
  // A missing header yields a one-element placeholder rather than an empty vector, so a size or
  // element check fails and names the list that was not found.
  if (it == lines.end()) return {"<missing " + name + ">"};
  // A list ends at a blank line, the next header, or a ';' comment line, so the separator lines
  // between parts also close a section.
  for (++it; it != lines.end() && !it->empty() && it->front() != '[' && it->front() != ';'; ++it) out.push_back(*it);
  return out;
}

class InstrumentTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // The same zeroed buffer is renamed between stores: user slot index 4 gets "Bass 1", and bank
    // 2 slot 0 (shown as P129 in Preset Patch Bank B) gets "Custom B".
    ByteString tone(kToneSize, 0);
    SetName(tone, kToneNameOffset, "Bass 1");
    StoreToneData(inst.ToneBanks[0][4], tone);
    SetName(tone, kToneNameOffset, "Custom B");
    StoreToneData(inst.ToneBanks[2][0], tone);
    ByteString kit(kDrumBlock0Size, 0);
    SetName(kit, kDrumNameOffset, "Kit One");
    // Zeroing the name's second byte puts a NUL inside the name, and the rhythm list shows it as a
    // blank ("K t One"). InstrumentDefinitions checks that no '\0' reaches the text.
    kit[kDrumNameOffset + 1] = 0;
    // Kit index 1 is the second user rhythm entry, "1=U02".
    inst.DrumKits[1].Blocks[0] = kit;
  }
  Instrument inst;
};

TEST_F(InstrumentTextTest, ToneBankLists) {
  const auto lines = Lines(BuildInstrumentText(inst));
  const std::string separator = "; " + std::string(70, '-');
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              testing::ElementsAre(separator, "", "", ".Patch Names", "", "[Roland RS User Patch Bank]"));
  const auto user = Section(lines, "Roland RS User Patch Bank");
  ASSERT_EQ(user.size(), 128u);
  // Names are padded to 12 characters: "Bass 1" gets six trailing blanks, and the all-zero name in
  // U001 becomes twelve blanks.
  EXPECT_EQ(user[4], "4=U005 Bass 1      ");
  EXPECT_EQ(user[0], "0=U001 " + std::string(12, ' '));
  const auto a = Section(lines, "Roland RS-5/9 Preset Patch Bank A");
  ASSERT_EQ(a.size(), 128u);
  EXPECT_EQ(a[0], "0=P001 RS Piano    ");  // not loaded: the factory name
  const auto b = Section(lines, "Roland RS-5/9 Preset Patch Bank B");
  ASSERT_EQ(b.size(), 128u);
  EXPECT_EQ(b[0], "0=P129 Custom B    ");
  EXPECT_EQ(b[127], "127=P256 P5 Noise    ");
}

TEST_F(InstrumentTextTest, GmVariationLists) {
  const auto lines = Lines(BuildInstrumentText(inst));
  std::size_t total = 0;
  for (int v = 1; v <= 10; ++v) total += Section(lines, "Roland RS-5/9 GM V" + std::to_string(v)).size();
  // The ten GM variation lists together hold 256 entries. Each entry's key is the program number
  // and its label runs from P257.
  EXPECT_EQ(total, 256u);
  const auto v1 = Section(lines, "Roland RS-5/9 GM V1");
  EXPECT_EQ(v1.front(), "0=P257  Piano 1");
  EXPECT_THAT(v1, testing::Contains("56=P377  Trumpet"));
  EXPECT_EQ(v1.back(), "127=P509  Gun Shot");
  EXPECT_THAT(Section(lines, "Roland RS-5/9 GM V6"),
              testing::ElementsAre("122=P482  Bubble", "124=P492  Wind Chimes", "125=P498  Siren",
                                   "126=P508  Footsteps"));
  EXPECT_THAT(Section(lines, "Roland RS-5/9 GM V10"), testing::ElementsAre("125=P502  Burst Noise"));
}

TEST_F(InstrumentTextTest, RhythmListsGiveEveryKitItsOwnKey) {
  const auto lines = Lines(BuildInstrumentText(inst));
  EXPECT_THAT(Section(lines, "Roland RS-5/9 Rhythms User"),
              testing::ElementsAre("0=U01 " + std::string(12, ' '), "1=U02 K t One     "));
  const auto a = Section(lines, "Roland RS-5/9 Rhythms Preset A");
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a.front(), "0=P01  RS Pop Kit 1");
  EXPECT_EQ(a.back(), "10=P11  RYTHM FX");
  EXPECT_THAT(Section(lines, "Roland RS-5/9 Rhythms Preset B"),
              testing::ElementsAre("0=P12  STANDART 1", "8=P13  ROOM", "16=P14  POWER", "24=P15  ELECTRONIC",
                                   "25=P16  TR-808", "32=P17  JAZZ", "40=P18  BRUSH", "48=P19  ORCHESTRA",
                                   "56=P20  SFX"));
}

TEST_F(InstrumentTextTest, InstrumentDefinitions) {
  const std::string text = BuildInstrumentText(inst);
  const auto lines = Lines(text);
  auto it = std::find(lines.begin(), lines.end(), ".Instrument Definitions");
  ASSERT_NE(it, lines.end());
  // The heading is preceded by the separator line and three blank lines.
  EXPECT_THAT(std::vector<std::string>(it - 4, it), testing::ElementsAre("; " + std::string(70, '-'), "", "", ""));
  std::vector<std::string> rest(it + 1, lines.end());
  std::vector<std::string> expected = {"", "[Roland RS-5/9 Patch Banks]", "Patch[8192]=Roland RS User Patch Bank",
                                       "Patch[8320]=Roland RS-5/9 Preset Patch Bank A",
                                       "Patch[8448]=Roland RS-5/9 Preset Patch Bank B"};
  // 15487 + v gives Patch[15488] for V1 through Patch[15497] for V10.
  for (int v = 1; v <= 10; ++v)
    expected.push_back("Patch[" + std::to_string(15487 + v) + "]=Roland RS-5/9 GM V" + std::to_string(v));
  for (const char* line : {"[Roland RS-5/9 Rhythm Banks]", "Patch[11008]=Roland RS-5/9 Rhythms User",
                           "Patch[8320]=Roland RS-5/9 Rhythms Preset A",
                           "Patch[15360]=Roland RS-5/9 Rhythms Preset B", ""})
    expected.push_back(line);
  EXPECT_EQ(rest, expected);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(DrumMapText, EmptyKitNameGivesTwoBlanks) {
  // Every line ends in CRLF. An empty kit name leaves two blanks in "Roland RS-5/9  Rhythm", and
  // the list of Note Names stays empty.
  const std::string sep = "; " + std::string(70, '-') + "\r\n";
  const std::string n = "Roland RS-5/9  Rhythm";
  EXPECT_EQ(BuildDrumMapText(""),
            sep + "\r\n.Patch Names\r\n\r\n" + sep + "\r\n.Note Names\r\n\r\n[" + n + "]\r\n\r\n" + sep +
                "\r\n.Instrument Definitions\r\n\r\n[" + n + "]\r\nPatch[*]=1..128\r\nKey[*,*]=" + n +
                "\r\nDrum[*,*]=1\r\n\r\n\r\n");
}

TEST(DrumMapText, KitNameLosesTrailingBlanks) {
  // Trailing blanks are dropped, so "Funk Kit    " becomes "Roland RS-5/9 Funk Kit Rhythm" in both
  // the header and the Key line.
  const std::string text = BuildDrumMapText("Funk Kit    ");
  EXPECT_NE(text.find("\r\n[Roland RS-5/9 Funk Kit Rhythm]\r\nPatch[*]"), std::string::npos);
  EXPECT_NE(text.find("Key[*,*]=Roland RS-5/9 Funk Kit Rhythm\r\n"), std::string::npos);
}

TEST(InsCreatedMessage, NamesThePathOrSaysItIsInvalid) {
  // On success the path follows a CRLF. On failure the path is not shown at all.
  EXPECT_EQ(InsCreatedMessage("/music/rs.ins", true), "Cakewalk Instrument File created in: \r\n/music/rs.ins");
  EXPECT_EQ(InsCreatedMessage("/music/rs.ins", false),
            "Invalid Path\r\nUse DevazEzuz's File Menu to set new path to Cakewalk INS");
}

}  // namespace
}  // namespace patchora
