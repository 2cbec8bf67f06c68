// The arpeggiator's set list: loads by file length, row numbering, row edits and the set file
// written to disk and read back.
#include <gtest/gtest.h>

#include "files/AtomicFile.h"
#include "files/FilesTestSupport.h"
#include "library/ArpeggioSetList.h"

namespace patchora {
namespace {

using testing::ScratchFolder;

ArpeggioSet Set(const std::string& name, std::uint8_t style) {
  return NamedArpeggioSet(name, ArpeggioSettings{style, 21, 36, 0, 120, 3, 0, 50, 100, 0});
}

std::vector<std::string> Names(const ArpeggioSetList& list) {
  std::vector<std::string> names;
  for (const auto& set : list.sets()) names.push_back(set.Name);
  return names;
}

ArpeggioSetList ListOf(std::initializer_list<const char*> names) {
  std::vector<ArpeggioSet> sets;
  std::uint8_t style = 0;
  for (const char* n : names) sets.push_back(Set(n, style++));
  ArpeggioSetList list;
  EXPECT_TRUE(list.Load(ArpeggioSetFile(sets)));
  return list;
}

TEST(ArpeggioSetList, ASetFileOf44BytesGivesTwoSetsNumberedFromZero) {
  ArpeggioSetList list;
  ASSERT_TRUE(list.Load(ArpeggioSetFile({Set("One", 1), Set("Two", 2)})));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.firstNumber(), 0);
  EXPECT_EQ(list.at(1), Set("Two", 2));
  // A set file of exactly 128 records is still numbered from 0.
  ASSERT_TRUE(list.Load(ArpeggioSetFile(std::vector<ArpeggioSet>(128, Set("x", 3)))));
  EXPECT_EQ(list.firstNumber(), 0);
}

TEST(ArpeggioSetList, ALengthOfNoKindLeavesTheListAsItWas) {
  ArpeggioSetList list = ListOf({"Keep"});
  for (std::size_t length : {std::size_t{0}, std::size_t{45}, std::size_t{21}, std::size_t{77183}}) {
    EXPECT_FALSE(list.Load(ByteString(length, ' '))) << length;
    EXPECT_EQ(Names(list), std::vector<std::string>{"Keep        "}) << length;
  }
}

TEST(ArpeggioSetList, BankFilesGive128PerformancesNumberedFromOne) {
  // Preset data records of 603 bytes: name at 0, settings at 62.
  ByteString preset(77184, 0);
  // Every performance named, as in a bank the instrument wrote.
  for (std::size_t r = 0; r < 128; ++r) std::fill_n(preset.begin() + static_cast<std::ptrdiff_t>(r * 603), 12, ' ');
  const std::string name = "Perform 2   ";
  std::copy(name.begin(), name.end(), preset.begin() + 603);
  preset[603 + 62] = 14;
  preset[603 + 66] = 99;
  ArpeggioSetList list;
  ASSERT_TRUE(list.Load(preset));
  EXPECT_EQ(list.size(), 128u);
  EXPECT_EQ(list.firstNumber(), 1);
  EXPECT_EQ(list.at(1).Name, name);
  EXPECT_EQ(list.at(1).Settings[0], 14);
  EXPECT_EQ(list.at(1).Settings[4], 99);
  // A bank dump of 807-byte records: name at 10, settings at 72.
  ByteString dump(103296, 0);
  for (std::size_t r = 0; r < 128; ++r) std::fill_n(dump.begin() + static_cast<std::ptrdiff_t>(r * 807 + 10), 12, ' ');
  std::copy(name.begin(), name.end(), dump.begin() + 807 * 5 + 10);
  dump[807 * 5 + 72] = 7;
  ASSERT_TRUE(list.Load(dump));
  EXPECT_EQ(list.firstNumber(), 1);
  EXPECT_EQ(list.at(5).Name, name);
  EXPECT_EQ(list.at(5).Settings[0], 7);
}

TEST(ArpeggioSetList, RenameCutsOrPadsAndKeepsTheSettings) {
  ArpeggioSetList list = ListOf({"A", "B"});
  const ArpeggioSettings before = list.at(1).Settings;
  ASSERT_TRUE(list.Rename(1, "A much longer name"));
  EXPECT_EQ(list.at(1).Name, "A much longe");
  EXPECT_EQ(list.at(1).Settings, before);
  ASSERT_TRUE(list.Rename(1, "Bs"));
  EXPECT_EQ(list.at(1).Name, "Bs          ");
  EXPECT_FALSE(list.Rename(2, "none"));
}

TEST(ArpeggioSetList, DeleteCopyAndPasteWorkOnRowRanges) {
  ArpeggioSetList list = ListOf({"A", "B", "C", "D"});
  const auto copied = list.Copy(1, 2);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_TRUE(list.Copy(2, 4).empty());
  ASSERT_TRUE(list.Delete(1, 2));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A           ", "D           "}));
  EXPECT_FALSE(list.Delete(1, 2));
  // Before a selected row that is not the last ...
  EXPECT_EQ(list.Paste(copied, 0), 0u);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B           ", "C           ", "A           ", "D           "}));
  // ... at the end when the last row or none is selected.
  EXPECT_EQ(list.Paste({Set("E", 0)}, 3), 4u);
  EXPECT_EQ(list.Paste({Set("F", 0)}, std::nullopt), 5u);
  EXPECT_EQ(list.at(5).Name, "F           ");
  ArpeggioSetList empty;
  EXPECT_EQ(empty.Paste(copied, 0), 0u);
  EXPECT_EQ(empty.size(), 2u);
}

TEST(ArpeggioSetList, ThreeSetsSaveAs66BytesAndLoadBack) {
  ScratchFolder folder;
  ArpeggioSetList list = ListOf({"Up", "Down", "Random"});
  ASSERT_TRUE(list.Rename(2, "Chaos"));
  const auto path = folder / "three.arp";
  ASSERT_TRUE(SaveArpeggioSets(path, list));
  EXPECT_EQ(std::filesystem::file_size(path), 66u);
  ArpeggioSetList back;
  ASSERT_EQ(LoadArpeggioSets(path, back), std::optional<bool>(true));
  EXPECT_EQ(back.sets(), list.sets());
  EXPECT_EQ(*ReadWholeFile(path), list.File());
  // A file that cannot be read is told apart from one that holds no sets.
  EXPECT_EQ(LoadArpeggioSets(folder / "missing.arp", back), std::nullopt);
  EXPECT_EQ(back.sets(), list.sets());
  EXPECT_FALSE(SaveArpeggioSets(folder / "no-folder" / "x.arp", list));
}

}  // namespace
}  // namespace patchora
