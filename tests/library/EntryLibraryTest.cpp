/*
 * Checks the reading and writing of tone and performance entry files, and the LibraryList that
 * holds open libraries as rows with one current. Entries are fixed-size byte records whose names
 * are written and read through RenameEntry and EntryName; a file is read by its length, either as
 * raw records or as a bank of DT1 messages. The list tests cover where a paste lands, reading an
 * emptied library again, the settings file of paths, recognising a file already open, per-library
 * undo, and renaming a library file inside its folder.
 */
#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "files/FilesTestSupport.h"
#include "library/EntryLibraryFiles.h"
#include "library/LibraryFileRename.h"
#include "library/LibraryList.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

ByteString Entry(EntryKind kind, const std::string& name, std::uint8_t fill = 1) {
  // Every byte takes the fill value before the name is written over its own bytes, so entries with
  // different fills also differ outside their names.
  ByteString entry(EntrySize(kind), fill);
  RenameEntry(kind, entry, name);
  return entry;
}

ByteString Concat(const std::vector<ByteString>& entries) {
  ByteString out;
  for (const ByteString& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

std::vector<std::string> Names(const LibraryList& list) {
  std::vector<std::string> names;
  // Names are read from the current library and padded to twelve characters, so the expected names
  // carry trailing spaces.
  for (const ByteString& e : list.CurrentLibrary()->entries) names.push_back(EntryName(list.Kind(), e));
  return names;
}

TEST(EntryFiles, ReadersTakeOnlyTheirLengths) {
  struct Case {
    EntryKind kind;
    std::size_t length;
    std::size_t entries;
  };
  // 1206 is two performance records and 96 two tone records, so a record is 603 or 48 bytes; one
  // byte short reads nothing, not a partial list. 7680 is the tone bank size and reads as 128
  // entries, not as 160 raw records of 48 bytes.
  for (const Case& c : {Case{EntryKind::Performance, 1206, 2}, Case{EntryKind::Performance, 1205, 0},
                        Case{EntryKind::Performance, 0, 0}, Case{EntryKind::Tone, 96, 2}, Case{EntryKind::Tone, 95, 0},
                        Case{EntryKind::Tone, 7680, 128}}) {
    EXPECT_EQ(ReadEntries(c.kind, ByteString(c.length, 0)).size(), c.entries) << c.length;
  }
}

TEST(EntryFiles, BankFilesRoundTripThroughTheirMessages) {
  for (EntryKind kind : {EntryKind::Performance, EntryKind::Tone}) {
    std::vector<ByteString> entries = {Entry(kind, "One", 3), Entry(kind, "Two", 5), Entry(kind, "Three", 7)};
    const ByteString file = BuildEntryFile(kind, entries, EntryFileFormat::Bank, 0x10);
    // Filled up to 128 with initial entries, which stay in the list.
    ASSERT_EQ(entries.size(), 128u);
    EXPECT_EQ(entries[127], InitialEntry(kind));
    EXPECT_EQ(file.size(), kind == EntryKind::Tone ? 7680u : 103296u);
    const auto messages = SplitSysex(file);
    for (const ByteString& m : messages) ASSERT_TRUE(ParseDt1(m).ok());
    // A tone bank: tone 2 at 05 02 00 00.
    if (kind == EntryKind::Tone) {
      EXPECT_EQ(ParseDt1(messages[2]).location.block, (BlockRef{BlockKind::UserTone, 2, 0}));
    } else {
      // Each performance is 17 messages, its common block then 16 parts, so performance 1 spans
      // messages 17 to 33 and message 33 is its part 15.
      EXPECT_EQ(ParseDt1(messages[17 + 16]).location.block, (BlockRef{BlockKind::UserPart, 1, 15}));
    }
    EXPECT_EQ(ReadEntries(kind, file), entries);
    // A bank file and a sysex file of the same entries come out byte for byte the same.
    EXPECT_EQ(BuildEntryFile(kind, entries, EntryFileFormat::Sysex, 0x10), file);
  }
  // 130 performances in bank form: only the first 128 are written.
  std::vector<ByteString> many(130, Entry(EntryKind::Performance, "Many"));
  EXPECT_EQ(BuildEntryFile(EntryKind::Performance, many, EntryFileFormat::Bank, 0x10).size(), 103296u);
  EXPECT_EQ(many.size(), 130u);
}

TEST(EntryFiles, DropsAreTakenByLength) {
  // A drop is accepted when its length is a bank or a whole number of records; zero is not
  // accepted.
  EXPECT_TRUE(AcceptsDroppedLength(EntryKind::Performance, 103296));
  EXPECT_TRUE(AcceptsDroppedLength(EntryKind::Performance, 1206));
  EXPECT_FALSE(AcceptsDroppedLength(EntryKind::Performance, 0));
  EXPECT_FALSE(AcceptsDroppedLength(EntryKind::Tone, 103296));  // a multiple of 48, but a performance bank
  EXPECT_TRUE(AcceptsDroppedLength(EntryKind::Tone, 7680));
  EXPECT_TRUE(AcceptsDroppedLength(EntryKind::Tone, 96));
  EXPECT_FALSE(AcceptsDroppedLength(EntryKind::Tone, 100));
}

TEST(LibraryList, SavingInEachFormatNamesTheRow) {
  ScratchFolder folder;
  LibraryList list(EntryKind::Tone);
  // AddTop("") puts a blank row at the top, named after the entry kind until it is saved.
  list.AddTop("");
  EXPECT_EQ(list.Row(0).name, "New Tone Library");
  list.Paste({Entry(EntryKind::Tone, "A"), Entry(EntryKind::Tone, "B"), Entry(EntryKind::Tone, "C")}, -1);
  // Saving as a bank pads the library in memory to 128 entries and writes 7680 bytes.
  ASSERT_TRUE(list.SaveCurrent(folder / "MyPads.rtb", EntryFileFormat::Bank, 0x10));
  EXPECT_EQ(list.CurrentLibrary()->entries.size(), 128u);
  EXPECT_EQ(ReadBytes(folder / "MyPads.rtb").size(), 7680u);
  ASSERT_TRUE(list.SaveCurrent(folder / "MyPads.rtl", EntryFileFormat::Library, 0x10));
  // Saving in the Library format renames the row after the file's stem and records its path.
  EXPECT_EQ(list.Row(0).name, "MyPads");
  EXPECT_EQ(list.Row(0).path, (folder / "MyPads.rtl").string());
  // The filter decides the format, not the name.
  ASSERT_TRUE(list.SaveCurrent(folder / "MyPads.rtb", EntryFileFormat::Library, 0x10));
  EXPECT_EQ(ReadBytes(folder / "MyPads.rtb").size(), 128u * 48u);
}

TEST(LibraryList, PastePositions) {
  LibraryList list(EntryKind::Tone);
  list.AddTop("");
  const std::vector<ByteString> clip = {Entry(EntryKind::Tone, "X"), Entry(EntryKind::Tone, "Y")};
  list.Paste({Entry(EntryKind::Tone, "Only")}, -1);
  EXPECT_EQ(list.Paste(clip, 0).first, 1);  // one entry: appended
  list.CurrentLibrary()->entries = {Entry(EntryKind::Tone, "A"), Entry(EntryKind::Tone, "B"), Entry(EntryKind::Tone, "C")};
  const EntryRange first = list.Paste(clip, 0);  // first selected: before it
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(first.count, 2);
  // After the first paste the list is X Y A B C, so index 4 is the last row and the clip goes
  // after it, starting at 5.
  const EntryRange last = list.Paste(clip, 4);  // last selected: after it
  EXPECT_EQ(last.first, 5);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"X           ", "Y           ", "A           ", "B           ",
                                                   "C           ", "X           ", "Y           "}));
  // An entry one byte short of a tone record is not pasted, so the count is zero.
  EXPECT_EQ(list.Paste({ByteString(47, 0)}, 0).count, 0);
}

TEST(LibraryList, EmptiedLibraryIsReadAgainAndSettingsKeepPaths) {
  ScratchFolder folder;
  WriteBytes(folder / "Pads.rtl", Concat({Entry(EntryKind::Tone, "P1"), Entry(EntryKind::Tone, "P2")}));
  LibraryList list(EntryKind::Tone);
  ASSERT_TRUE(list.Load(folder / "Pads.rtl"));
  EXPECT_FALSE(list.Load(folder / "missing.rtl"));
  // The new top row pushes Pads down to row 1.
  list.AddTop("");
  ASSERT_TRUE(list.Select(1));
  // Deleting from 0 with a count of 2 empties the library; selecting it again reads its file back,
  // giving two entries.
  list.Delete({0, 2});
  EXPECT_TRUE(list.CurrentLibrary()->entries.empty());
  ASSERT_TRUE(list.Select(1));
  EXPECT_EQ(list.CurrentLibrary()->entries.size(), 2u);

  // Only rows with a path are written; none leaves the old file.
  ASSERT_TRUE(list.WriteSettings(folder / "tn_lib.ini"));
  const std::string line = (folder / "Pads.rtl").string() + "\r\n";
  EXPECT_EQ(ReadBytes(folder / "tn_lib.ini"), ByteString(line.begin(), line.end()));
  LibraryList unsaved(EntryKind::Tone);
  unsaved.AddTop("");
  EXPECT_FALSE(unsaved.WriteSettings(folder / "tn_lib.ini"));
  LibraryList again(EntryKind::Tone);
  again.ReadSettings(folder / "tn_lib.ini");
  ASSERT_EQ(again.Size(), 1u);
  EXPECT_EQ(again.Row(0).name, "Pads");
  // Rows read from settings are named after the file stem, and none is current until one is
  // selected.
  EXPECT_EQ(again.Current(), -1);
}

// A file loaded (or dropped) again, however its path is written, makes its row current; its
// entries in memory, unsaved changes included, are not read again.
TEST(LibraryList, AFileAlreadyListedIsSelectedNotAddedAgain) {
  ScratchFolder folder;
  WriteBytes(folder / "Pads.rtl", Concat({Entry(EntryKind::Tone, "P1"), Entry(EntryKind::Tone, "P2")}));
  WriteBytes(folder / "Keys.rtl", Concat({Entry(EntryKind::Tone, "K1")}));
  LibraryList list(EntryKind::Tone);
  // Pads is loaded, its first entry deleted in memory only, then Keys is loaded at the top,
  // leaving Pads at row 1.
  ASSERT_TRUE(list.Load(folder / "Pads.rtl"));
  list.Delete({0, 1});  // an unsaved change
  ASSERT_TRUE(list.Load(folder / "Keys.rtl"));
  ASSERT_EQ(list.Size(), 2u);

  // The path through sub/.. names the same file, so it is matched to the Pads row rather than
  // added.
  const LibraryList::LoadOutcome again = list.LoadChosen(folder / "sub" / ".." / "Pads.rtl");
  EXPECT_TRUE(again.loaded);
  EXPECT_TRUE(again.alreadyListed);
  EXPECT_TRUE(again.message.empty());
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Current(), 1);
  // Only P2 remains, so the unsaved deletion was kept and the file was not read again.
  EXPECT_EQ(Names(list), std::vector<std::string>{"P2          "});

  // A new file of the same name elsewhere is another library.
  std::filesystem::create_directories(folder / "other");
  WriteBytes(folder / "other" / "Pads.rtl", Concat({Entry(EntryKind::Tone, "O1")}));
  // A file of the same name in another folder becomes a new row at the top and is made current.
  const LibraryList::LoadOutcome other = list.LoadChosen(folder / "other" / "Pads.rtl");
  EXPECT_FALSE(other.alreadyListed);
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Current(), 0);
}

// Paste, delete and rename of a library's entries undo and redo; the history is the current
// library's own and ends when it is saved.
TEST(LibraryList, EntryEditsUndoUntilSaved) {
  ScratchFolder folder;
  LibraryList list(EntryKind::Performance);
  list.AddTop("");
  const EntryKind kind = EntryKind::Performance;
  // Three undoable steps follow: the paste, the deletion of the first two entries, and the rename
  // of the one left.
  list.Paste({Entry(kind, "One", 3), Entry(kind, "Two", 5), Entry(kind, "Three", 7)}, -1);
  const std::vector<ByteString> three = list.CurrentLibrary()->entries;
  list.Delete({0, 2});
  ASSERT_TRUE(list.Rename(0, "Third"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Third       "}));

  // Undo goes back through the rename, the delete and the paste in turn; once the paste is undone
  // there is nothing left, and Undo returns false.
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Three       "}));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(list.CurrentLibrary()->entries, three);
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.CurrentLibrary()->entries.empty());
  EXPECT_FALSE(list.Undo());
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(list.CurrentLibrary()->entries, three);

  // Another library has a history of its own.
  list.AddTop("");
  // The new top row has no history; selecting the first library, now row 1, finds its steps kept.
  EXPECT_FALSE(list.CanUndo());
  ASSERT_TRUE(list.Select(1));
  EXPECT_TRUE(list.CanUndo());

  // Saving ends the current library's history in both directions.
  ASSERT_TRUE(list.SaveCurrent(folder / "Three.rpl", EntryFileFormat::Library, 0x10));
  EXPECT_FALSE(list.CanUndo());
  EXPECT_FALSE(list.CanRedo());
}

TEST(RenameLibraryFile, StaysInItsFolder) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "sub");
  WriteBytes(folder / "sub" / "a._bl", ByteString(2985, 1));
  WriteBytes(folder / "sub" / "taken._bl", ByteString(2985, 2));
  // Refused names: parent steps, either kind of slash, an empty name, a drive-style colon, and a
  // name another file in the folder already has.
  for (const char* refused : {"../x", "..", "a/b", "a\\b", "", "c:x", "taken"}) {
    EXPECT_FALSE(RenameLibraryFile(folder / "sub" / "a._bl", refused)) << refused;
  }
  // A refused rename leaves both files as they were.
  EXPECT_TRUE(std::filesystem::exists(folder / "sub" / "a._bl"));
  EXPECT_EQ(ReadBytes(folder / "sub" / "taken._bl"), ByteString(2985, 2));
  // The extension is kept, and the returned path stays in the same folder.
  const auto renamed = RenameLibraryFile(folder / "sub" / "a._bl", "Live Set");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(*renamed, folder / "sub" / "Live Set._bl");
  EXPECT_EQ(ReadBytes(*renamed), ByteString(2985, 1));
}

}  // namespace
}  // namespace patchora
