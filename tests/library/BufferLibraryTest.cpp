#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SysexCodec.h"
#include "files/AtomicFile.h"
#include "library/BufferLibrary.h"
#include "library/LibraryList.h"
#include "library/LibraryTestSupport.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::Snapshot;
using testing::WriteBytes;

ByteString Join(std::initializer_list<ByteString> images) {
  ByteString out;
  for (const ByteString& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

std::vector<std::string> Names(const BufferLibrary& library) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < library.Size(); ++i) names.push_back(library.Name(i));
  return names;
}

BufferLibrary LibraryOf(std::initializer_list<std::string> names) {
  ByteString all;
  for (const std::string& name : names) {
    const ByteString image = Snapshot(name);
    all.insert(all.end(), image.begin(), image.end());
  }
  BufferLibrary library;
  library.LoadBytes("list._bl", all, -1);
  return library;
}

TEST(BufferLibraryLoad, LengthDecidesWhatAFileIs) {
  ScratchFolder folder;
  BufferLibrary library;
  ASSERT_EQ(library.LoadBytes("old._bl", Join({Snapshot("First"), Snapshot("Second")}), -1), BufferLoad::Replaced);

  // One snapshot in a ._bl file is a library of one.
  WriteBytes(folder / "one._bl", Snapshot("Only"));
  EXPECT_EQ(library.LoadFile(folder / "one._bl", -1), BufferLoad::Replaced);
  EXPECT_EQ(Names(library), std::vector<std::string>{"Only        "});
  EXPECT_EQ(library.Path(), (folder / "one._bl").string());

  // One snapshot in an rbf file goes before the selected entry; the list keeps its file.
  ASSERT_EQ(library.LoadBytes("keep._bl", Join({Snapshot("First"), Snapshot("Second")}), -1), BufferLoad::Replaced);
  WriteBytes(folder / "single.rbf", Snapshot("Inserted"));
  EXPECT_EQ(library.LoadFile(folder / "single.rbf", 1), BufferLoad::Inserted);
  EXPECT_EQ(Names(library), (std::vector<std::string>{"First       ", "Inserted    ", "Second      "}));
  EXPECT_EQ(library.Path(), "keep._bl");
  EXPECT_TRUE(library.Modified());

  // The ending "_bl" counts only in its exact case for a single snapshot.
  EXPECT_EQ(library.LoadBytes("upper._BL", Snapshot("Upper"), 0), BufferLoad::Inserted);

  // Two snapshots under any name replace the list.
  WriteBytes(folder / "x.syx", Join({Snapshot("A"), Snapshot("B")}));
  EXPECT_EQ(library.LoadFile(folder / "x.syx", 0), BufferLoad::Replaced);
  EXPECT_EQ(library.Size(), 2u);
  EXPECT_FALSE(library.Modified());

  // No whole number of snapshots: nothing changes.
  ByteString odd = Snapshot("Odd");
  odd.push_back(0);
  EXPECT_EQ(library.LoadBytes("odd._bl", odd, 0), BufferLoad::NothingLoaded);
  EXPECT_EQ(library.LoadFile(folder / "missing._bl", 0), BufferLoad::NothingLoaded);
  EXPECT_EQ(library.Size(), 2u);
  EXPECT_EQ(library.Path(), (folder / "x.syx").string());

  // An empty file is an empty library named by its file.
  WriteBytes(folder / "empty._bl", {});
  EXPECT_EQ(library.LoadFile(folder / "empty._bl", 0), BufferLoad::Replaced);
  EXPECT_TRUE(library.Empty());
  EXPECT_EQ(library.Path(), (folder / "empty._bl").string());
}

// A file far larger than any library is refused by its size before it is read: checked in a
// child process that may not hold such a file in memory (where the address sanitizer's own
// reservations allow such a limit).
TEST(LibraryLoad, FilesLargerThanAnyLibraryAreRefusedUnread) {
  ScratchFolder folder;
  const auto huge = folder / "huge._bl";
  const auto tones = folder / "huge.rtl";
  // Sparse files: no room on disk, but their full length to any reader.
  WriteBytes(huge, {});
  WriteBytes(tones, {});
  std::filesystem::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
  std::filesystem::resize_file(tones, kLargestLibraryFile + 1);
  const pid_t child = fork();
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{512u << 20, 512u << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
#endif
    BufferLibrary buffers;
    LibraryList library(EntryKind::Tone);
    const bool refused = buffers.LoadFile(huge, -1) == BufferLoad::NothingLoaded && buffers.Path().empty() &&
                         !library.Load(tones) && !library.LoadDropped(tones) &&
                         library.LoadChosen(tones).message.find("longer than any library") != std::string::npos;
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the reader died: it read the file into memory";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BufferLibraryEdit, PasteAddKeepsTheOrderOfSeveralInserts) {
  BufferLibrary library;
  EXPECT_EQ(library.PasteAdd(Snapshot("B"), 0), 0);  // empty: appended
  EXPECT_EQ(library.PasteAdd(Snapshot("Z"), -1), 0);  // nothing selected: before the first
  // The selection moves down with the selected entry, so inserts at it keep their order.
  int selected = 1;
  for (const char* name : {"C1", "C2"}) {
    library.PasteAdd(Snapshot(name), selected);
    ++selected;
  }
  EXPECT_EQ(Names(library), (std::vector<std::string>{"Z           ", "C1          ", "C2          ", "B           "}));
  EXPECT_EQ(library.PasteAdd(ByteString(2984, 0), 0), -1);
  EXPECT_EQ(library.Size(), 4u);
}

TEST(BufferLibraryEdit, CopyRemoveAndSwap) {
  BufferLibrary library = LibraryOf({"A", "B", "C", "D"});
  const auto copied = library.Copy(1, 2);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(ImagePerformanceName(copied[1]), "C           ");
  library.Remove(1, 2);
  EXPECT_EQ(Names(library), (std::vector<std::string>{"A           ", "D           "}));
  EXPECT_TRUE(library.Modified());

  EXPECT_FALSE(library.Swap(1, 1));
  EXPECT_FALSE(library.Swap(0, 2));
  EXPECT_TRUE(library.Swap(1, 0));  // two entries: reversed
  EXPECT_EQ(Names(library), (std::vector<std::string>{"D           ", "A           "}));
  BufferLibrary one = LibraryOf({"A"});
  EXPECT_FALSE(one.Swap(0, 0));
}

TEST(BufferLibraryEdit, SortByNameWithoutCaseThenPositionAsText) {
  BufferLibrary library = LibraryOf({"Piano", "bass", "Organ"});
  library.Sort();
  EXPECT_EQ(Names(library), (std::vector<std::string>{"bass        ", "Organ       ", "Piano       "}));
  EXPECT_FALSE(library.Modified());

  // Twelve entries: the "Same" ones at positions 2 and 10 order as "10" < "2"; a full
  // 12-character name ending in digits sorts like any other name.
  std::vector<ByteString> images;
  for (int i = 0; i < 12; ++i) {
    std::string name = "Other" + std::to_string(i);
    if (i == 2 || i == 10) name = "Same";
    if (i == 5) name = "Abcdefghij12";
    ByteString image = Snapshot(name, i + 1);
    images.push_back(image);
  }
  ByteString all;
  for (const ByteString& image : images) all.insert(all.end(), image.begin(), image.end());
  BufferLibrary twelve;
  twelve.LoadBytes("t._bl", all, -1);
  twelve.Sort();
  EXPECT_EQ(twelve.Name(0), "Abcdefghij12");
  EXPECT_EQ(twelve.Entry(10), images[10]);
  EXPECT_EQ(twelve.Entry(11), images[2]);
}

TEST(BufferLibraryEdit, RenameTreeNodesRebuildTheirMessages) {
  BufferLibrary library = LibraryOf({"A", "B"});
  const ByteString before = library.Entry(1);
  ASSERT_TRUE(library.RenameNode(1, 22, "Strings8", 0x10));
  const ByteString& after = library.Entry(1);
  EXPECT_EQ(std::string(after.begin() + 821, after.begin() + 833), "Strings8    ");
  const ByteString message(after.begin() + 807, after.begin() + 867);
  EXPECT_TRUE(ParseDt1(message).ok());
  EXPECT_EQ(after[865], RolandChecksum(std::span(message).subspan(6, 52)));
  for (std::size_t i = 0; i < after.size(); ++i) {
    if ((i < 821 || i > 832) && i != 865) {
      ASSERT_EQ(after[i], before[i]) << "offset " << i;
    }
  }

  ASSERT_TRUE(library.Rename(0, "Grand Piano Extra", 0x10));
  EXPECT_EQ(library.Name(0), "Grand Piano ");
  const ByteString renamed = library.Entry(0);
  EXPECT_TRUE(ParseDt1(ByteString(renamed.begin(), renamed.begin() + 87)).ok());
  ASSERT_TRUE(library.RenameNode(0, 40, "Kit Two", 0x10));
  EXPECT_EQ(ImageDrumKitName(library.Entry(0), 1), "Kit Two     ");
  for (int refused : {2, 21, 38, 41, 0}) EXPECT_FALSE(library.RenameNode(0, refused, "X", 0x10)) << refused;
  EXPECT_FALSE(library.RenameNode(5, 1, "X", 0x10));
}

TEST(BufferLibraryEdit, FilterByNameWithoutCase) {
  BufferLibrary library = LibraryOf({"Grand Piano", "E.Piano", "Bass"});
  EXPECT_EQ(library.Filter("piano"), (std::vector<int>{0, 1}));
  EXPECT_EQ(library.Filter(""), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(library.Filter("organ").empty());
}

TEST(BufferLibraryFile, SaveWritesOnlyLibraryPaths) {
  ScratchFolder folder;
  BufferLibrary library = LibraryOf({"A", "B"});
  library.New();
  EXPECT_FALSE(library.Save());  // unnamed: the caller asks for a name
  library.PasteAdd(Snapshot("A"), 0);
  EXPECT_FALSE(library.SaveAs(folder / "plain.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "plain.txt"));
  EXPECT_TRUE(library.Modified());
  ASSERT_TRUE(library.SaveAs(folder / "mine._BL"));
  EXPECT_FALSE(library.Modified());
  EXPECT_EQ(ReadBytes(folder / "mine._BL"), Snapshot("A"));

  // An interrupted write keeps the old file and the modified mark.
  library.PasteAdd(Snapshot("B"), 0);
  AtomicWriteOptions stop;
  stop.beforeRename = [](const std::filesystem::path&) { return false; };
  EXPECT_FALSE(library.Save(stop));
  EXPECT_TRUE(library.Modified());
  EXPECT_EQ(ReadBytes(folder / "mine._BL").size(), kBufferImageLength);
}

// Each edit of the list undoes to the bytes it had before and redoes to the bytes after it;
// the history lasts until the library is saved or loaded.
TEST(BufferLibraryUndo, EditsUndoToTheSameBytesUntilSaved) {
  ScratchFolder folder;
  BufferLibrary library = LibraryOf({"Piano", "bass", "Organ", "Lead"});
  EXPECT_FALSE(library.CanUndo());
  struct Edit {
    const char* what;
    std::function<void(BufferLibrary&)> apply;
  };
  const std::vector<Edit> edits = {
      {"delete", [](BufferLibrary& l) { l.Remove(1, 2); }},
      {"paste add", [](BufferLibrary& l) { l.PasteAdd(Snapshot("Pad", 7), 1); }},
      {"swap", [](BufferLibrary& l) { l.Swap(0, 1); }},
      {"sort", [](BufferLibrary& l) { l.Sort(); }},
      {"rename", [](BufferLibrary& l) { l.Rename(1, "Warm Pad", 0x10); }},
      {"node rename", [](BufferLibrary& l) { l.RenameNode(0, 22, "Strings8", 0x10); }},
  };
  std::vector<ByteString> images{library.FileImage()};
  for (const Edit& edit : edits) {
    edit.apply(library);
    images.push_back(library.FileImage());
    ASSERT_NE(images.back(), images[images.size() - 2]) << edit.what;
  }
  for (std::size_t i = edits.size(); i > 0; --i) {
    ASSERT_TRUE(library.Undo()) << edits[i - 1].what;
    EXPECT_EQ(library.FileImage(), images[i - 1]) << edits[i - 1].what;
  }
  EXPECT_FALSE(library.Undo());
  for (std::size_t i = 1; i <= edits.size(); ++i) {
    ASSERT_TRUE(library.Redo());
    EXPECT_EQ(library.FileImage(), images[i]) << edits[i - 1].what;
  }

  ASSERT_TRUE(library.SaveAs(folder / "kept._bl"));
  EXPECT_FALSE(library.CanUndo());
  EXPECT_FALSE(library.CanRedo());
  library.Remove(0, 1);
  ASSERT_TRUE(library.LoadFile(folder / "kept._bl", -1) == BufferLoad::Replaced);
  EXPECT_FALSE(library.CanUndo());
  library.Remove(0, 1);
  library.New();
  EXPECT_FALSE(library.CanUndo());
}

// A deleted selection of several entries comes back whole in one undo; a renamed entry gets
// its old name and checksum back.
TEST(BufferLibraryUndo, GroupedDeleteAndRenameRestoreEntries) {
  BufferLibrary library = LibraryOf({"A", "B", "C", "D"});
  const ByteString before = library.FileImage();
  library.BeginStep();
  for (int entry : {3, 1}) library.Remove(entry, 1);
  library.EndStep();
  EXPECT_EQ(Names(library), (std::vector<std::string>{"A           ", "C           "}));
  ASSERT_TRUE(library.Undo());
  EXPECT_EQ(library.FileImage(), before);
  EXPECT_FALSE(library.CanUndo());

  const ByteString entry = library.Entry(2);
  ASSERT_TRUE(library.Rename(2, "Renamed", 0x10));
  ASSERT_NE(library.Entry(2)[85], entry[85]);  // the common message's checksum changed
  ASSERT_TRUE(library.Undo());
  EXPECT_EQ(library.Name(2), "C           ");
  EXPECT_EQ(library.Entry(2), entry);
}

// A library read from its file keeps names only and reads a snapshot when it is used: edits
// made meanwhile (rename, paste, delete, swap) live in memory, a save writes the list as it
// stands and the entries are then read from the new file; a save that is abandoned leaves the
// file and the list as they were; the file the list was read from stays its source even when
// another file is renamed over its name.
TEST(BufferLibraryFile, SnapshotsAreReadFromTheFileWhenUsed) {
  ScratchFolder folder;
  const auto file = folder / "big._bl";
  const std::vector<ByteString> images{Snapshot("A", 1), Snapshot("B", 2), Snapshot("C", 3), Snapshot("D", 4)};
  WriteBytes(file, Join({images[0], images[1], images[2], images[3]}));
  BufferLibrary library;
  ASSERT_EQ(library.LoadFile(file, -1), BufferLoad::Replaced);
  EXPECT_EQ(library.Entry(2), images[2]);

  // The file is replaced under the list by another program: the list still reads its own.
  WriteFileAtomically(file, Join({images[3], images[3]}));
  EXPECT_EQ(library.Entry(0), images[0]);
  EXPECT_EQ(library.Entry(3), images[3]);

  ASSERT_TRUE(library.Rename(1, "Bee", 0x10));
  library.PasteAdd(Snapshot("New", 9), 0);
  library.Remove(3, 1);  // C
  library.Swap(0, 1);
  const ByteString edited = library.FileImage();
  const std::vector<std::string> names = Names(library);
  EXPECT_EQ(names, (std::vector<std::string>{"A           ", "New         ", "Bee         ", "D           "}));

  // An abandoned save: the file on disk and the list stay as they were.
  const ByteString onDisk = ReadBytes(file);
  EXPECT_FALSE(library.Save({.beforeRename = [](const std::filesystem::path&) { return false; }}));
  EXPECT_EQ(ReadBytes(file), onDisk);
  EXPECT_TRUE(library.Modified());
  EXPECT_EQ(library.FileImage(), edited);

  ASSERT_TRUE(library.Save());
  EXPECT_EQ(ReadBytes(file), edited);
  EXPECT_FALSE(library.Modified());
  EXPECT_EQ(Names(library), names);
  for (std::size_t i = 0; i < library.Size(); ++i)
    EXPECT_EQ(library.Entry(i), ByteString(edited.begin() + static_cast<std::ptrdiff_t>(i * kBufferImageLength),
                                           edited.begin() + static_cast<std::ptrdiff_t>((i + 1) * kBufferImageLength)));

  // Saved again over itself (its source is the file being replaced): the same bytes.
  library.Swap(0, 3);
  ASSERT_TRUE(library.Save());
  library.Swap(0, 3);
  ASSERT_TRUE(library.Save());
  EXPECT_EQ(ReadBytes(file), edited);
}

TEST(IsLibraryPath, NeedsFiveCharactersEndingInBl) {
  EXPECT_TRUE(IsLibraryPath("a._bl"));
  EXPECT_TRUE(IsLibraryPath("x/a._BL"));
  EXPECT_FALSE(IsLibraryPath("a_bl"));
  EXPECT_FALSE(IsLibraryPath("a.rbf"));
  EXPECT_FALSE(IsLibraryPath(""));
}

}  // namespace
}  // namespace patchora
