/*
 * Builds the patch-name script from a test instrument and checks it line by line, split at CR LF
 * by Lines, which marks a last line that lacks its line end. The fixture stores three named user
 * tones and one named user drum kit into an otherwise default Instrument, so the output holds both
 * filled and unreceived entries. Two layouts are covered. In the bank layout, groups follow the
 * user and preset banks. In the instrument layout, the preset tones are regrouped by family, but
 * each must still appear exactly once.
 */
#include "export/CubasePatchScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "core/Names.h"
#include "export/ExportTestSupport.h"

namespace patchora {
namespace {

// Exact whole-line match, so a test cannot pass on a line that merely begins with the wanted text.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CubaseScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    ByteString tone(kToneSize, 0);
    SetName(tone, kToneNameOffset, "Warmpads");
    StoreToneData(inst.ToneBanks[0][0], tone);
    SetName(tone, kToneNameOffset, "Bass 1");
    StoreToneData(inst.ToneBanks[0][4], tone);
    // Byte 2 of the name ('s' in "Bass 1") becomes 0; the script must show it as a space, giving
    // "Ba s 1" for U006.
    tone[kToneNameOffset + 2] = 0;  // a code 0 inside a name
    StoreToneData(inst.ToneBanks[0][5], tone);
    ByteString kit(kDrumBlock0Size, 0);
    SetName(kit, kDrumNameOffset, "My Kit");
    inst.DrumKits[0].Blocks[0] = kit;
  }
  Instrument inst;
};

TEST_F(CubaseScriptTest, BankLayoutLinesInOrder) {
  const auto lines = Lines(BuildCubaseScript(inst, ScriptLayout::ToneBanks));
  // 705 = 13 header lines + 5 user group lines + 128 user tones + 20 preset group lines + 512
  // preset tones + the 27-line drum section ending in [end].
  ASSERT_EQ(lines.size(), 705u);
  const std::vector<std::string> header = {
      "[cubase parse file]", "[parser version 0001]", "", "[creators first name]Patchora PATCHORA",
      "[creators last name]", "[device manufacturer]Roland",
      "[device name]RS-5/RS-9", "[script name]RS-5/RS-9", "[script version]version 1.00", "",
      "[define patchnames]", "", "[mode] Tones"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), header);
  EXPECT_EQ(lines[13], "[g1]        Tone User A");
  EXPECT_EQ(lines[14], "[p2, 0, 64, 0] U001  Warmpads    ");
  EXPECT_EQ(lines[18], "[p2, 4, 64, 0] U005  Bass 1      ");
  EXPECT_EQ(lines[19], "[p2, 5, 64, 0] U006  Ba s 1      ");
  // Each of the first four user groups holds 25 tones, so group B's heading sits 26 lines after
  // A's at 13; group E at 117 then holds the remaining 28, U101 to U128.
  EXPECT_EQ(lines[14 + 25], "[g1]        Tone User B");
  EXPECT_EQ(lines[13 + 4 * 26], "[g1]        Tone User E");
  // An unreceived record keeps its number followed by the two-space gap and a 12-character blank
  // name: 14 spaces, the same width as "  Warmpads    ".
  EXPECT_EQ(lines[145], "[p2, 127, 64, 0] U128" + std::string(14, ' '));  // never received
  EXPECT_EQ(lines[146], "[g1]        Tone Preset 1 A");
  EXPECT_EQ(lines[147], "[p2, 0, 65, 0] P001  RS Piano");
  EXPECT_EQ(lines.back(), "[end]");

  EXPECT_TRUE(Contains(lines, "[p2, 1, 121, 0] P260  Piano 2"));
  EXPECT_TRUE(Contains(lines, "[p2, 1, 66, 0] P130  Twin Bones"));
  EXPECT_TRUE(Contains(lines, "[p2, 56, 121, 0] P377  Trumpet"));
  EXPECT_TRUE(Contains(lines, "[p2, 127, 121, 3] P512  Explosion"));
  EXPECT_TRUE(Contains(lines, "[g1]        Tone Preset 4 E"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[g1]", 0) == 0; }),
            26);  // 5 user, 20 preset, the drum kits
}

TEST_F(CubaseScriptTest, DrumKitSection) {
  const auto lines = Lines(BuildCubaseScript(inst, ScriptLayout::ToneBanks));
  const std::vector<std::string> expected = {
      "[g1]        DRUM KITS",          "[g2]        User",
      "[p3, 0, 64, 0] U01  My Kit      ", "[p3, 1, 64, 0] U02" + std::string(14, ' '),
      "[g2]        Preset 1",           "[p3, 0, 65, 0] P01  RS Pop Kit 1",
      "[p3, 1, 65, 0] P02  RS Pop Kit 2", "[p3, 2, 65, 0] P03  STANDARD 2",
      "[p3, 3, 65, 0] P04  STANDARD 3", "[p3, 4, 65, 0] P05  R&B",
      "[p3, 5, 65, 0] P06  DANCE",      "[p3, 6, 65, 0] P07  HOUSE",
      "[p3, 7, 65, 0] P08  HIP HOP",    "[p3, 8, 65, 0] P09  TECHNO",
      "[p3, 9, 65, 0] P10  TR-909",     "[p3, 10, 65, 0] P11  RYTHM FX",
      "[g2]        Preset 2",           "[p3, 0, 120, 0] P12  STANDART 1",
      "[p3, 8, 120, 0] P13  ROOM",      "[p3, 16, 120, 0] P14  POWER",
      "[p3, 24, 120, 0] P15  ELECTRONIC", "[p3, 25, 120, 0] P16  TR-808",
      "[p3, 32, 120, 0] P17  JAZZ",     "[p3, 40, 120, 0] P18  BRUSH",
      "[p3, 48, 120, 0] P19  ORCHESTRA", "[p3, 56, 120, 0] P20  SFX",
      "[end]"};
  // The drum section is the last 27 lines: two headings, the two user kits (the second unreceived,
  // so blank like U128), Preset 1 with 11 kits, Preset 2 with 9, then [end].
  EXPECT_EQ(std::vector<std::string>(lines.end() - 27, lines.end()), expected);
}

TEST_F(CubaseScriptTest, InstrumentLayoutListsEveryPresetToneOnce) {
  const auto lines = Lines(BuildCubaseScript(inst, ScriptLayout::ToneInstruments));
  std::multiset<int> numbers;
  std::string group;
  std::vector<std::string> harmonica, fretted;
  bool inPresets = false;
  for (const auto& line : lines) {
    // Only entries between the PIANOS heading and the DRUM KITS heading are preset tones; user
    // tones come before and kits after, and both must stay out of the count.
    if (line == "[g1]        PIANOS") inPresets = true;
    if (line == "[g1]        DRUM KITS") inPresets = false;
    // substr(12) drops "[g2]" and its eight spaces, leaving the family name that the Harmonica and
    // Fretted checks compare against.
    if (line.rfind("[g2]", 0) == 0) group = line.substr(12);
    if (!inPresets || line.rfind("[p3", 0) != 0) continue;
    const auto p = line.find("] P");
    ASSERT_NE(p, std::string::npos) << line;
    // The three digits after "] P" are the preset number; a multiset lets a tone listed twice show
    // up as a count of 2.
    numbers.insert(std::stoi(line.substr(p + 3, 3)));
    if (group == "Harmonica") harmonica.push_back(line);
    if (group == "Fretted") fretted.push_back(line);
  }
  ASSERT_EQ(numbers.size(), 512u);
  for (int n = 1; n <= 512; ++n) EXPECT_EQ(numbers.count(n), 1u) << n;
  // Families holding a single tone pin that the regrouping puts exactly that one entry there.
  EXPECT_THAT(harmonica, testing::ElementsAre("[p3, 22, 121, 0] P308  Harmonica"));
  EXPECT_THAT(fretted, testing::ElementsAre("[p3, 105, 121, 0] P451  Banjo"));
  EXPECT_TRUE(Contains(lines, "[p3, 56, 121, 0] P377  Trumpet"));
  EXPECT_TRUE(Contains(lines, "[g1]        RYTHM AND SFX"));
  EXPECT_TRUE(Contains(lines, "[g2]        Choir - Vox"));
  EXPECT_EQ(lines[13], "[g1]        Tone User A");
  EXPECT_EQ(lines.back(), "[end]");
}

}  // namespace
}  // namespace patchora
