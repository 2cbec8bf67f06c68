#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "midi/SettingsFile.h"

namespace patchora::test {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  // Binary mode keeps "\r\n" bytes unchanged, so the comparisons see exactly what was written.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // test reads it.
  std::ofstream(file, std::ios::binary) << text;
}

TEST(SettingsNumber, ReadsTheLeadingNumberIgnoringBlanks) {
  // Blanks are skipped even between digits ("1 2" gives 12), reading stops at the first other
  // character ("7abc" gives 7), text without digits gives 0, and values out of range clamp to
  // INT_MAX or INT_MIN.
  const std::pair<const char*, int> cases[] = {
      {"3", 3},  {" 12 ", 12}, {"1 2", 12}, {"\t-4", -4},     {"7abc", 7},
      {"abc", 0}, {"", 0},      {"+5", 5},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const auto& [text, value] : cases) EXPECT_EQ(SettingsNumber(text), value) << '"' << text << '"';
}

TEST(SettingsFile, RoundTripKeepsEveryLine) {
  TempFolder folder;
  const auto file = folder.Path() / kSettingsFileName;
  MidiSettings s;
  s.Reserved1 = "first reserved";
  s.Reserved2 = "";
  s.MidiIn = 2;
  s.MidiOut = 5;
  s.KeyboardIn = 1;
  s.KeyboardActivate = true;
  s.KeyboardThru = false;
  s.ScriptPath = "My Scripts/rs patch names.txt";
  ASSERT_TRUE(WriteIni(file, s));
  // The values follow in this order: Reserved1, Reserved2, MidiIn, MidiOut, KeyboardIn,
  // KeyboardActivate, KeyboardThru, ScriptPath, with booleans as 1 or 0. AskBeforeReplacing is on
  // here, so no ninth line is written.
  EXPECT_EQ(ReadText(file), "[Editor]\nfirst reserved\n\n2\n5\n1\n1\n0\nMy Scripts/rs patch names.txt\n");
  EXPECT_EQ(ReadIni(file), s);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(SettingsFile, ReadsWindowsLineEndingsShortFilesAndJunk) {
  // "\r" is dropped from each line, " 3 " reads as 3, and "out" reads as 0. Lines past the end
  // keep their defaults.
  const MidiSettings s = ParseSettings("[Editor]\r\nA\r\nB\r\n 3 \r\nout\r\n1\r\n5\r\n");
  EXPECT_EQ(s.Reserved1, "A");
  EXPECT_EQ(s.Reserved2, "B");
  EXPECT_EQ(s.MidiIn, 3);
  EXPECT_EQ(s.MidiOut, 0) << "a non-numeric line counts as 0";
  EXPECT_EQ(s.KeyboardIn, 1);
  EXPECT_TRUE(s.KeyboardActivate);
  EXPECT_FALSE(s.KeyboardThru) << "missing line";
  EXPECT_EQ(s.ScriptPath, "");
}

TEST(SettingsFile, ADamagedFileIsKeptAsACopyBeforeItIsWrittenAnew) {
  struct Case {
    std::string text;
    const char* why;  // nullptr: sound, no copy
  };
  const Case cases[] = {
      {"[Editor]\nA\n\n2\n5\n1\n1\n0\nscripts/names.txt\n", nullptr},
      {"[Editor]\r\n\r\n\r\n 3 \r\n\r\n", nullptr},
      {"[Editor]\nA\n\n2\nout\n1\n1\n0\n", "line 5 is no number"},
      {std::string("[Editor]\n\0\x01\x02garbage", 19), "it holds bytes no settings file holds"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder.Path() / kSettingsFileName;
    WriteText(file, c.text);
    const auto message = KeepDamagedSettings(file);
    auto copy = file;
    copy += ".damaged";
    if (c.why == nullptr) {
      // The message is streamed only when the expectation fails, and it fails only when a message
      // is present.
      EXPECT_FALSE(message.has_value()) << *message;
      EXPECT_FALSE(std::filesystem::exists(copy));
      continue;
    }
    ASSERT_TRUE(message.has_value()) << c.why;
    EXPECT_NE(message->find(c.why), std::string::npos) << *message;
    // The message must name both the reason and the path of the copy, and the copy must hold the
    // original bytes.
    EXPECT_NE(message->find(copy.string()), std::string::npos) << *message;
    EXPECT_EQ(ReadText(copy), c.text);
  }
  TempFolder empty;
  EXPECT_FALSE(KeepDamagedSettings(empty.Path() / kSettingsFileName).has_value()) << "a missing file is no damage";
}

TEST(SettingsFile, TheReplaceQuestionIsAskedUntilTurnedOff) {
  // A file of nine lines (as every earlier file) keeps asking; "Don't ask again" adds line 9.
  EXPECT_TRUE(ParseSettings("[Editor]\nA\n\n2\n5\n1\n1\n0\nscripts/names.txt\n").AskBeforeReplacing);
  // A ninth value of "1" still means ask; only "0" turns the question off.
  EXPECT_TRUE(ParseSettings("[Editor]\nA\n\n2\n5\n1\n1\n0\n\n1\n").AskBeforeReplacing);
  TempFolder folder;
  const auto file = folder.Path() / kSettingsFileName;
  MidiSettings s;
  s.MidiOut = 2;
  s.AskBeforeReplacing = false;
  ASSERT_TRUE(WriteIni(file, s));
  // Turning the question off appends "0" as the ninth value.
  EXPECT_EQ(ReadText(file), "[Editor]\n\n\n0\n2\n0\n0\n0\n\n0\n");
  EXPECT_EQ(ReadIni(file), s);
  s.AskBeforeReplacing = true;
  ASSERT_TRUE(WriteIni(file, s));
  // With the question back on, the ninth line is left out again, matching the default file.
  EXPECT_EQ(ReadText(file), "[Editor]\n\n\n0\n2\n0\n0\n0\n\n");
  EXPECT_TRUE(ReadIni(file)->AskBeforeReplacing);
}

TEST(SettingsFile, SendsAreVerifiedUntilTurnedOffAndOlderFilesKeepVerifying) {
  // Files of nine and ten lines (all earlier ones) verify; turning it off adds line 10.
  EXPECT_TRUE(ParseSettings("[Editor]\nA\n\n2\n5\n1\n1\n0\nscripts/names.txt\n").VerifySends);
  EXPECT_TRUE(ParseSettings("[Editor]\nA\n\n2\n5\n1\n1\n0\n\n0\n").VerifySends);
  TempFolder folder;
  const auto file = folder.Path() / kSettingsFileName;
  MidiSettings s;
  s.VerifySends = false;
  ASSERT_TRUE(WriteIni(file, s));
  // VerifySends is the tenth value, so the ninth has to be written as "1" to keep its place.
  EXPECT_EQ(ReadText(file), "[Editor]\n\n\n0\n0\n0\n0\n0\n\n1\n0\n") << "the question is still asked";
  EXPECT_EQ(ReadIni(file), s);
  s.AskBeforeReplacing = false;
  ASSERT_TRUE(WriteIni(file, s));
  EXPECT_EQ(ReadIni(file), s);
  s.VerifySends = true;
  ASSERT_TRUE(WriteIni(file, s));
  // With verifying on and the question off, writing stops after the ninth value.
  EXPECT_EQ(ReadText(file), "[Editor]\n\n\n0\n0\n0\n0\n0\n\n0\n");
  EXPECT_EQ(ReadIni(file), s);
}

TEST(SettingsFile, MissingFileIsWrittenFromCurrentValuesAndReadAgain) {
  TempFolder folder;
  const auto file = folder.Path() / kSettingsFileName;
  EXPECT_FALSE(ReadIni(file).has_value());
  // A missing file yields the defaults, and LoadSettings also writes them to disk.
  EXPECT_EQ(LoadSettings(file), MidiSettings{});
  EXPECT_EQ(ReadText(file), "[Editor]\n\n\n0\n0\n0\n0\n0\n\n");
}

TEST(SettingsFile, UnwritableFolderKeepsTheCurrentValues) {
  TempFolder folder;
  const auto file = folder.Path() / "no such folder" / kSettingsFileName;
  MidiSettings current;
  current.MidiOut = 3;
  EXPECT_FALSE(WriteIni(file, current));
  // The parent folder does not exist, so the write fails and LoadSettings returns the values it
  // was given.
  EXPECT_EQ(LoadSettings(file, current), current);
}

TEST(SettingsFile, WritingReplacesTheOldFileAsAWhole) {
  TempFolder folder;
  const auto file = folder.Path() / kSettingsFileName;
  // The old file is longer than the new text, so the file must be truncated, not overwritten in
  // place.
  WriteText(file, std::string(500, 'x'));
  MidiSettings s;
  s.MidiIn = 1;
  ASSERT_TRUE(WriteIni(file, s));
  EXPECT_EQ(ReadText(file), FormatSettings(s));
}

}  // namespace
}  // namespace patchora::test
