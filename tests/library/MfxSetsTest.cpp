// MFX sets: the sources told by file length, the .mfx round trip and the list's numbering.
#include <gtest/gtest.h>

#include <fstream>

#include "core/InitialRecords.h"
#include "core/Names.h"
#include "files/DataFiles.h"
#include "files/RawBankImages.h"
#include "library/MfxSets.h"
#include "midi/TempFolder.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

// The mark goes into byte 1 and reserved byte 20, so every record's block is distinct and a block
// read back in the wrong place or without its reserved bytes fails the comparison.
MfxBlock Effect(int type, std::uint8_t mark) {
  MfxBlock block = InitialMfxBlock(type);
  block[1] = mark;
  block[20] = mark;  // a reserved byte travels with the block
  return block;
}

// A user tone bank and performance bank whose records carry their number in name and MFX.
Instrument MarkedBanks() {
  Instrument inst;
  // Record n gets the name "Tone n" or "Perf n" and an MFX block of type n % kMfxTypeCount marked
  // with n. The same block is copied into the tone and into the performance common, and every part
  // is reset to its initial state.
  for (int n = 0; n < kBankSize; ++n) {
    const auto mark = static_cast<std::uint8_t>(n);
    ByteString tone = InitialTone();
    SetName(tone, kToneNameOffset, "Tone " + std::to_string(n));
    const MfxBlock mfx = Effect(n % kMfxTypeCount, mark);
    std::copy(mfx.begin(), mfx.end(), tone.begin() + kToneMfxOffset);
    StoreToneData(inst.ToneBanks[0][static_cast<std::size_t>(n)], tone);
    ByteString common = InitialPerformanceCommon();
    SetName(common, kPerformanceNameOffset, "Perf " + std::to_string(n));
    std::copy(mfx.begin(), mfx.end(), common.begin() + kCommonMfxOffset);
    PerformanceRecord& record = inst.PerformanceBanks[0][static_cast<std::size_t>(n)];
    StorePerformanceCommon(record, common);
    for (auto& part : record.Parts) part = InitialPart();
  }
  return inst;
}

// Raw bank data and the sysex file image of each bank both give 128 rows numbered from 1. Each row
// carries the record's cleaned name and its exact block.
TEST(MfxSets, EveryBankSourceGivesItsRecordsNamesAndEffectsNumbered1To128) {
  const Instrument inst = MarkedBanks();
  const struct {
    const char* what;
    ByteString bytes;
    const char* prefix;
  } cases[] = {
      {"tone bank data", BuildToneBankImage(inst.ToneBanks[0]), "Tone "},
      {"tone bank sysex", BuildFileImage(inst, "rtb"), "Tone "},
      {"performance bank data", BuildPerformanceBankImage(inst.PerformanceBanks[0]), "Perf "},
      {"performance bank sysex", BuildFileImage(inst, "rpb"), "Perf "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = ReadMfxSets(c.bytes);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 128u);
    EXPECT_EQ(list->number(0), 1);
    EXPECT_EQ(list->number(127), 128);
    for (const int n : {0, 5, 127}) {
      const auto row = static_cast<std::size_t>(n);
      // The expected name goes through CleanName because the list holds names in that cleaned
      // form.
      EXPECT_EQ(list->entry(row).name, CleanName(c.prefix + std::to_string(n)));
      EXPECT_EQ(list->entry(row).block, Effect(n % kMfxTypeCount, static_cast<std::uint8_t>(n)));
    }
  }
}

// A length that matches no bank source and is not a multiple of 33 loads nothing. A multiple of 33
// loads as an .mfx file of length / 33 entries numbered from 0: 9900 bytes gives 300 entries,
// while 65 = 33 + 32 loads nothing. Zero is a multiple of 33 but still loads nothing.
TEST(MfxSets, LengthsOfNoSourceLoadNothingAndMultiplesOf33AreMfxFiles) {
  const struct {
    std::size_t length;
    std::size_t entries;  // 0: nothing loaded
  } cases[] = {{0, 0}, {32, 0}, {65, 0}, {33, 1}, {66, 2}, {6143, 0}, {7681, 0}, {33 * 300, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const auto list = ReadMfxSets(ByteString(c.length, 0x41));
    if (c.entries == 0) {
      EXPECT_FALSE(list.has_value());
      continue;
    }
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), c.entries);
    EXPECT_EQ(list->number(0), 0);
    EXPECT_EQ(list->number(c.entries - 1), static_cast<int>(c.entries) - 1);
  }
}

// Each entry saves as 33 bytes, so three entries make 99.
TEST(MfxSets, ThreeEntriesSaveAs99BytesAndLoadBackEqual) {
  test::TempFolder folder;
  MfxSetList list;
  list.Assign({MfxSetEntry::Make("Warm", Effect(24, 7)), MfxSetEntry::Make("Crunchy Drive!", Effect(2, 9)),
               MfxSetEntry::Make("", Effect(42, 127))},
              0);
  const auto path = folder.Path() / "three.mfx";
  ASSERT_TRUE(SaveMfxSetFile(path, list));
  ASSERT_EQ(std::filesystem::file_size(path), 99u);
  const auto bytes = ReadWholeFile(path);
  ASSERT_TRUE(bytes);
  // Record layout: name blank padded, then the block with the type first.
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 12), "Warm        ");
  EXPECT_EQ((*bytes)[12], 24);
  // The second record starts at byte 33. "Crunchy Drive!" is cut to its first 12 characters.
  EXPECT_EQ(std::string(bytes->begin() + 33, bytes->begin() + 45), "Crunchy Driv");

  MfxSetList loaded;
  ASSERT_EQ(LoadMfxSetFile(path, loaded), MfxSetLoad::Loaded);
  EXPECT_EQ(loaded.entries(), list.entries());
  EXPECT_EQ(loaded.number(2), 2);
}

// An empty path and a 65-byte file count as nothing loaded, while a missing file is unreadable.
// None of the three touches the list. Saving an empty list fails without creating the file.
TEST(MfxSets, FailedLoadsAndEmptySavesLeaveListsAndFilesAlone) {
  test::TempFolder folder;
  MfxSetList list;
  list.Assign({MfxSetEntry::Make("Keep", Effect(1, 1))}, 0);
  EXPECT_EQ(LoadMfxSetFile({}, list), MfxSetLoad::NothingLoaded);
  EXPECT_EQ(LoadMfxSetFile(folder.Path() / "missing.mfx", list), MfxSetLoad::Unreadable);
  // The temporary stream writes the 65 bytes and closes at the end of this statement, before the
  // load reads the file.
  std::ofstream(folder.Path() / "odd.mfx", std::ios::binary) << std::string(65, 'x');
  EXPECT_EQ(LoadMfxSetFile(folder.Path() / "odd.mfx", list), MfxSetLoad::NothingLoaded);
  ASSERT_EQ(list.size(), 1u);
  // The kept name is blank padded to 12 characters, as entries are stored.
  EXPECT_EQ(list.entry(0).name, "Keep        ");

  EXPECT_FALSE(SaveMfxSetFile(folder.Path() / "empty.mfx", MfxSetList{}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "empty.mfx"));
}

// Rows start numbered 0, 1, 2. Pasting at the last row appends after it and returns index 3; the
// new row is numbered 4 (its position counted from 1) and older rows keep their numbers.
TEST(MfxSets, DeleteAndInsertRenumberFrom1AndAppendsCountFromOne) {
  const auto entries = [](std::initializer_list<const char*> names) {
    std::vector<MfxSetEntry> out;
    for (const char* n : names) out.push_back(MfxSetEntry::Make(n, Effect(0, 0)));
    return out;
  };
  const auto numbers = [](const MfxSetList& l) {
    std::vector<int> out;
    for (std::size_t i = 0; i < l.size(); ++i) out.push_back(l.number(i));
    return out;
  };
  const auto names = [](const MfxSetList& l) {
    std::string out;
    for (const auto& e : l.entries()) out += e.name.substr(0, 1);
    return out;
  };
  MfxSetList list;
  list.Assign(entries({"a", "b", "c"}), 0);
  // Appended after the last row: numbered by position counted from 1, older rows keep theirs.
  EXPECT_EQ(list.Paste(2, entries({"x"})), 3u);
  EXPECT_EQ(numbers(list), (std::vector<int>{0, 1, 2, 4}));
  // Inserted before a row that is not the last: all rows 1 to N.
  EXPECT_EQ(list.Paste(1, entries({"y", "z"})), 1u);
  EXPECT_EQ(names(list), "ayzbcx");
  EXPECT_EQ(numbers(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Copy and delete take the rows in either order.
  EXPECT_EQ(list.Copy(4, 2).size(), 3u);
  // In "ayzbcx", rows 2 to 4 are z, b and c, leaving "ayx" renumbered 1 to 3.
  list.Delete(4, 2);
  EXPECT_EQ(names(list), "ayx");
  EXPECT_EQ(numbers(list), (std::vector<int>{1, 2, 3}));
  list.Rename(1, "a much longer name");
  // The rename is cut to 12 characters like a stored name.
  EXPECT_EQ(list.entry(1).name, std::string("a much longe"));
  // An end past the list is clamped, so every row goes.
  list.Delete(0, 99);
  EXPECT_TRUE(list.empty());
  // Pasting into an empty list returns 0 and numbers the single row 1.
  EXPECT_EQ(list.Paste(0, entries({"q"})), 0u);
  EXPECT_EQ(numbers(list), (std::vector<int>{1}));
}

}  // namespace
}  // namespace patchora
