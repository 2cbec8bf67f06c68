/*
 * Runs the command-line find, tag, similar and duplicates commands on a temporary data folder
 * seeded with one bank of three tones, and checks their tab-separated lines and exit codes. Each
 * Run clears both streams and puts --data-dir in front, so paths relative to the data folder name
 * files inside it. Lines of find, tag and duplicates hold six fields: path:position, kind, name,
 * category, tags and a last field; similar puts a distance in front. Tagging leaves the sound
 * files untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <unistd.h>

#include "catalogue/CatalogueTestSupport.h"
#include "cli/Commands.h"
#include "library/MfxSets.h"
#include "params/Arpeggio.h"

namespace patchora::cli {
namespace {

namespace fs = std::filesystem;
using patchora::testing::MakeTone;
using patchora::testing::ToneShape;
using ::testing::HasSubstr;

// Splits output into lines without their line breaks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The catalogue commands on a data folder with one tone bank of known tones.
class CliCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test name, so runs side by side do not share files.
    m_dir = fs::temp_directory_path() / ("patchora-cli-catalogue-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // Three tones, the second and third with a changed cutoff (70 and 120), which gives similar a
    // known order.
    patchora::testing::WriteToneBankFile(m_dir / "mine.rtb",
                                         {MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Warm Keys", 70}),
                                          MakeTone(ToneShape{"Cold Lead", 120})});
  }
  void TearDown() override { fs::remove_all(m_dir); }
  // Clears what the last command wrote, so each check sees the output of one command only.
  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    args.insert(args.begin(), {"--data-dir", m_dir.string()});
    const CliIo io{out, err, false};
    return RunCli(args, io);
  }
  fs::path m_dir;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(CliCatalogueTest, FindTagAndSimilarWorkOnTheDataFolder) {
  ASSERT_EQ(Run({"find", "warm"}), kExitOk) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  // Entry 2 is listed before entry 1, so matches are not in file order; the tags and last field
  // are empty.
  EXPECT_EQ(lines[0], (m_dir / "mine.rtb").string() + ":2\ttone\tWarm Keys\tAcoustic Piano\t\t");
  EXPECT_THAT(lines[1], HasSubstr("mine.rtb:1\ttone\tWarm Pad\t"));

  const ByteString before = patchora::testing::ReadBytes(m_dir / "mine.rtb");
  ASSERT_EQ(Run({"tag", "mine.rtb:3", "lead", "stage"}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Cold Lead\tAcoustic Piano\tlead,stage\t"));
  // Tagging leaves the bank file's bytes as they were.
  EXPECT_EQ(patchora::testing::ReadBytes(m_dir / "mine.rtb"), before);
  // Tag search ignores letter case.
  ASSERT_EQ(Run({"find", "--tag", "STAGE"}), kExitOk);
  EXPECT_EQ(Lines(out.str()).size(), 1u);
  EXPECT_THAT(out.str(), HasSubstr("Cold Lead"));
  // A search with no match exits with failure.
  EXPECT_EQ(Run({"find", "--tag", "stage", "--kind", "performance"}), kExitFailure);

  // The sound asked about is not among its own results. The nearest comes first, with its distance
  // leading the line.
  ASSERT_EQ(Run({"similar", (m_dir / "mine.rtb").string() + ":1", "--count", "2"}), kExitOk) << err.str();
  lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("\tWarm Keys\t"));
  EXPECT_THAT(lines[1], HasSubstr("\tCold Lead\t"));
  EXPECT_LT(std::stod(lines[0]), std::stod(lines[1]));
}

// MFX and arpeggio set files are kinds of their own: found by kind, similar within it.
TEST_F(CliCatalogueTest, SetFilesAreFoundByTheirKind) {
  MfxSetList fx;
  MfxBlock chorus(kMfxBlockSize, 0), hall(kMfxBlockSize, 0), chorus2(kMfxBlockSize, 0);
  chorus[kMfxTypeOffset] = 12;
  chorus2[kMfxTypeOffset] = 12;
  chorus2[kMfxFirstParameterOffset] = 5;
  hall[kMfxTypeOffset] = 3;
  fx.Assign({MfxSetEntry::Make("Wide Chorus", chorus), MfxSetEntry::Make("Warm Hall", hall),
             MfxSetEntry::Make("Chorus Two", chorus2)},
            0);
  ASSERT_TRUE(SaveMfxSetFile(m_dir / "fx.mfx", fx));
  ArpeggioSettings up{};
  up[kArpSettingsTempoLow] = 100;
  WriteDataFile(m_dir / "runs.arp", ArpeggioSetFile({ArpeggioSet{"Warm Run", up}}));

  struct Case {
    const char* kind;
    std::vector<std::string> found;  // "position kind name", in order
  };
  // Each kind finds only its own sounds: "warm" matches one set in each set file and two tones.
  for (const auto& c : {Case{"mfx", {"fx.mfx:2\tmfx\tWarm Hall"}}, Case{"arpeggio", {"runs.arp:1\tarpeggio\tWarm Run"}},
                        Case{"tone", {"mine.rtb:2\ttone\tWarm Keys", "mine.rtb:1\ttone\tWarm Pad"}}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(Run({"find", "warm", "--kind", c.kind}), kExitOk) << err.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), c.found.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], HasSubstr(c.found[i]));
  }
  // Chorus Two shares Wide Chorus's type and so is nearer than Warm Hall. Only two lines come
  // despite --count 5, because tones are not compared with a set.
  ASSERT_EQ(Run({"similar", (m_dir / "fx.mfx").string() + ":1", "--count", "5"}), kExitOk) << err.str();
  const auto similar = Lines(out.str());
  ASSERT_EQ(similar.size(), 2u);
  EXPECT_THAT(similar[0], HasSubstr("\tChorus Two\t"));
  EXPECT_THAT(similar[1], HasSubstr("\tWarm Hall\t"));
}

// A file whose name holds a line break, a tab and a backslash: every sound stays one line of
// six fields, the name written with escapes.
TEST_F(CliCatalogueTest, FileNamesWithControlCharactersStayOnOneLine) {
  const std::string odd = "two\nlines\tand\\slash\x01.rtb";
  fs::copy_file(m_dir / "mine.rtb", m_dir / odd);
  // The control characters and the backslash are written as escapes, so the shown path stays on
  // one line.
  const std::string shown = (m_dir / "two\\nlines\\tand\\\\slash\\x01.rtb").string();
  // A sound line has six fields (five tabs), or seven when a distance leads, and its path field
  // starts with the data folder.
  const auto wellFormed = [this](const std::string& text, bool distanceFirst) {
    for (const auto& line : Lines(text)) {
      if (line.empty()) continue;
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), distanceFirst ? 6 : 5) << line;
      const std::string fields = distanceFirst ? line.substr(line.find('\t') + 1) : line;
      EXPECT_EQ(fields.rfind(m_dir.string(), 0), 0u) << line;
    }
  };
  ASSERT_EQ(Run({"find", "cold"}), kExitOk) << err.str();
  const auto found = Lines(out.str());
  // Cold Lead is found both in the bank and in its copy.
  ASSERT_EQ(found.size(), 2u) << out.str();
  wellFormed(out.str(), false);
  EXPECT_THAT(out.str(), HasSubstr(shown + ":3\ttone\tCold Lead\t"));

  ASSERT_EQ(Run({"similar", (m_dir / "mine.rtb").string() + ":1", "--count", "4"}), kExitOk) << err.str();
  // Four of the five other sounds, among them the copy's Warm Pad, whose bytes equal the one asked
  // about.
  EXPECT_EQ(Lines(out.str()).size(), 4u) << out.str();
  wellFormed(out.str(), true);
  EXPECT_THAT(out.str(), HasSubstr(shown + ":1\ttone\tWarm Pad\t"));

  // The copy holds the bank's sounds byte for byte, so its sounds are listed as duplicates.
  ASSERT_EQ(Run({"duplicates"}), kExitOk) << err.str();
  wellFormed(out.str(), false);
  EXPECT_THAT(out.str(), HasSubstr(shown + ":2\ttone\tWarm Keys\t"));

  // The raw name is resolved in the data folder, and the answer shows it escaped, with the tag and
  // an empty last field.
  ASSERT_EQ(Run({"tag", odd + ":3", "odd"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), shown + ":3\ttone\tCold Lead\tAcoustic Piano\todd\t\n");
}

TEST_F(CliCatalogueTest, BadSoundsAndWordsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* says;
  };
  // Each wrong use exits with a usage error or a failure and names the problem on the error
  // stream.
  for (const auto& c : {Case{{"tag", "mine.rtb:1"}, kExitUsage, "FILE:ENTRY and one tag"},
                        Case{{"similar", "mine.rtb"}, kExitUsage, "FILE:ENTRY"},
                        Case{{"similar", "gone.rtb:1"}, kExitFailure, "no file gone.rtb"},
                        Case{{"similar", "mine.rtb:200"}, kExitFailure, "holds no sound 200"},
                        Case{{"tag", "mine.rtb:1", "a,b"}, kExitFailure, "comma"},
                        Case{{"find", "--kind", "synth"}, kExitUsage, "--kind takes"}}) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.exit);
    EXPECT_THAT(err.str(), HasSubstr(c.says));
  }
}

}  // namespace
}  // namespace patchora::cli
