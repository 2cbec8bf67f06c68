// The orders of a tone or performance library, the dates of its entries, the undo of a sort
// among the entry edits, and its unsaved libraries as the session journal keeps them.
#include <gtest/gtest.h>

#include "files/FilesTestSupport.h"
#include "library/EntrySort.h"
#include "library/LibraryList.h"

namespace patchora {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

// A tone named `name` whose bytes 0-2 name its source: preset bank 1 number 0 is an acoustic
// piano; group 0 (a user tone) has no category.
ByteString Tone(const std::string& name, std::uint8_t group = 0, std::uint8_t bank = 0, std::uint8_t number = 0) {
  ByteString tone(EntrySize(EntryKind::Tone), 0);
  tone[0] = group;
  tone[1] = bank;
  tone[2] = number;
  RenameEntry(EntryKind::Tone, tone, name);
  return tone;
}

std::vector<std::string> Shown(const LibraryList& list, std::string_view filter = {}) {
  std::vector<std::string> names;
  for (int row : list.Rows(filter)) {
    std::string name = EntryName(list.Kind(), list.CurrentLibrary()->entries[static_cast<std::size_t>(row)]);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

// A list with one library of four tones pasted one by one at the times 40, 10, 30, 20.
struct Fixture {
  LibraryList list{EntryKind::Tone};
  std::int64_t now = 40;
  Fixture() {
    list.SetClock([this] { return now; });
    list.AddTop("");
    const std::vector<std::pair<ByteString, std::int64_t>> tones{
        {Tone("delta", 1, 1, 94), 40}, {Tone("Alpha"), 10}, {Tone("charlie", 1, 0, 0), 30}, {Tone("Bravo"), 20}};
    for (const auto& [tone, at] : tones) {
      now = at;
      list.Paste({tone}, -1);
    }
  }
};

TEST(EntrySort, OrdersByEachKeyTiesKeepingNumbers) {
  struct Case {
    EntrySort sort;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{EntrySortKey::Number, false}, {"delta", "Alpha", "charlie", "Bravo"}},
      {{EntrySortKey::Number, true}, {"Bravo", "charlie", "Alpha", "delta"}},
      {{EntrySortKey::Name, false}, {"Alpha", "Bravo", "charlie", "delta"}},  // without regard to case
      {{EntrySortKey::Name, true}, {"delta", "charlie", "Bravo", "Alpha"}},
      // The organizer's order (pianos first), tones of no category last in their number order.
      {{EntrySortKey::Category, false}, {"charlie", "delta", "Alpha", "Bravo"}},
      {{EntrySortKey::DateAdded, false}, {"Alpha", "Bravo", "charlie", "delta"}},
      {{EntrySortKey::DateAdded, true}, {"delta", "charlie", "Bravo", "Alpha"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.list.SetSort(c.sort);
    EXPECT_EQ(Shown(f.list), c.names) << FormatEntrySort(c.sort);
    // The filter keeps the order of what passes it.
    std::vector<std::string> withA;
    for (const std::string& name : c.names)
      if (name.find_first_of("aA") != std::string::npos) withA.push_back(name);
    EXPECT_EQ(Shown(f.list, "a"), withA) << FormatEntrySort(c.sort);
  }
  EXPECT_EQ(EntryCategoryName(EntryKind::Tone, Tone("x", 1, 0, 0)), "Acoustic Piano");
  EXPECT_EQ(EntryCategoryName(EntryKind::Tone, Tone("x")), "");
}

TEST(EntrySort, TextRoundTripsAndUnknownTextIsTheDefault) {
  for (EntrySortKey key : {EntrySortKey::Number, EntrySortKey::Name, EntrySortKey::Category, EntrySortKey::DateAdded})
    for (bool descending : {false, true}) {
      const EntrySort sort{key, descending};
      EXPECT_EQ(ParseEntrySort(FormatEntrySort(sort)), sort) << FormatEntrySort(sort);
    }
  for (std::string_view bad : {"", "size", "name  descending", "descending", "Name"})
    EXPECT_EQ(ParseEntrySort(bad), EntrySort{}) << bad;
}

// A sort undoes in its place among the edits: after the edit that followed it, before the
// edit it followed; redone in the same order; an edit after undoing it drops its redo.
TEST(EntrySort, SortUndoesAndRedoesAmongTheEdits) {
  Fixture f;
  LibraryList& list = f.list;
  list.SetSort({EntrySortKey::Name, false});
  list.Delete({0, 1});  // delta
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"Alpha", "Bravo", "charlie"}));

  ASSERT_TRUE(list.Undo());  // the delete
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
  ASSERT_TRUE(list.Undo());  // the sort
  EXPECT_EQ(list.Sort(), EntrySort{});
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"delta", "Alpha", "charlie", "Bravo"}));
  ASSERT_TRUE(list.Undo());  // the last paste
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"delta", "Alpha", "charlie"}));

  ASSERT_TRUE(list.Redo());
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(list.Sort(), (EntrySort{EntrySortKey::Name, false}));
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"Alpha", "Bravo", "charlie"}));
  EXPECT_FALSE(list.CanRedo());

  // Undo the delete and the sort, then edit: nothing is left to redo.
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(list.Rename(0, "echo"));
  EXPECT_FALSE(list.CanRedo());
  EXPECT_FALSE(list.Redo());
  EXPECT_EQ(list.Sort(), EntrySort{});

  // Choosing the sort in force is no step.
  EXPECT_FALSE(list.SetSort({}));
}

TEST(EntrySort, DatesFollowTheirEntriesAndAreKeptForSavedFiles) {
  ScratchFolder folder;
  Fixture f;
  LibraryList& list = f.list;
  ASSERT_EQ(list.AddedAt(1), 10);
  list.Delete({1, 1});  // Alpha (10)
  ASSERT_TRUE(list.Rename(0, "Renamed"));
  EXPECT_EQ(list.AddedAt(0), 40);  // a new name keeps the date
  EXPECT_EQ(list.AddedAt(1), 30);
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(list.AddedAt(1), 10);  // the deleted entry comes back with its date

  const auto file = folder / "Four.rtl";
  const auto dates = folder / "tn_lib_dates.ini";
  ASSERT_TRUE(list.SaveCurrent(file, EntryFileFormat::Library, 0x10));
  EXPECT_TRUE(list.UnsavedRows().empty());
  ASSERT_TRUE(list.WriteDates(dates));

  // The next start: the file read again takes its dates.
  LibraryList next(EntryKind::Tone);
  next.ReadDates(dates);
  next.AddBottom(file.string());
  ASSERT_TRUE(next.Select(0));
  next.SetSort({EntrySortKey::DateAdded, false});
  EXPECT_EQ(Shown(next), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));

  // A file whose length changed since takes its own date for every entry.
  WriteBytes(file, Tone("Solo"));
  LibraryList changed(EntryKind::Tone);
  changed.SetClock([] { return std::int64_t{99}; });
  changed.ReadDates(dates);
  changed.AddBottom(file.string());
  ASSERT_TRUE(changed.Select(0));
  EXPECT_NE(changed.AddedAt(0), 99);
  EXPECT_GT(changed.AddedAt(0), 1'000'000'000);  // the file's date, not a kept one nor none
}

TEST(UnsavedLibraries, JournalImageBringsBackEveryUnsavedLibrary) {
  ScratchFolder folder;
  const auto saved = folder / "Saved.rtl";
  WriteBytes(saved, Tone("OnDisk"));
  LibraryList list(EntryKind::Tone);
  list.SetClock([] { return std::int64_t{500}; });
  list.AddBottom(saved.string());
  list.AddBottom((folder / "Untouched.rtl").string());
  ASSERT_TRUE(list.Select(0));
  list.Paste({Tone("Added")}, -1);
  list.AddTop("");
  list.Paste({Tone("Fresh")}, -1);
  EXPECT_EQ(list.UnsavedRows(), (std::vector<int>{0, 1}));
  const ByteString image = list.UnsavedImage();

  // The next start lists the saved file (not read yet) and the other one.
  LibraryList next(EntryKind::Tone);
  next.AddBottom(saved.string());
  next.AddBottom((folder / "Untouched.rtl").string());
  ASSERT_TRUE(next.RestoreUnsaved(image));
  ASSERT_EQ(next.Size(), 3u);  // the unsaved new library on top, the file's row kept
  EXPECT_EQ(next.Row(0).name, "New Tone Library");
  EXPECT_EQ(next.UnsavedRows(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(next.Select(1));
  EXPECT_EQ(Shown(next), (std::vector<std::string>{"OnDisk", "Added"}));
  EXPECT_EQ(next.AddedAt(1), 500);
  EXPECT_FALSE(next.CanUndo());

  // Nothing unsaved: no image; a damaged image changes nothing.
  LibraryList clean(EntryKind::Tone);
  clean.AddBottom(saved.string());
  EXPECT_TRUE(clean.UnsavedImage().empty());
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, image.size() / 2, image.size() - 1}) {
    EXPECT_FALSE(clean.RestoreUnsaved(ByteString(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut))))
        << cut;
    EXPECT_EQ(clean.Size(), 1u);
  }
  ByteString huge = image;
  const std::string header = "PATCHORA UNSAVED LIBRARIES 1\n";
  huge.resize(header.size());
  const std::string claim = "99999999999 3 0\nabc";
  huge.insert(huge.end(), claim.begin(), claim.end());
  EXPECT_FALSE(clean.RestoreUnsaved(huge));
  EXPECT_TRUE(clean.UnsavedRows().empty());
}

}  // namespace
}  // namespace patchora
