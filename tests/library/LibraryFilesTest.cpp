// The file work of the library windows: the remembered folder and the loads of a chosen or a
// dropped library file, with the message a window shows.
#include <gtest/gtest.h>

#include <random>

#include "files/AtomicFile.h"
#include "library/LibraryList.h"
#include "library/RememberedFolder.h"

namespace patchora {
namespace {

// Each test gets its own folder under the temp directory, named with a random number so separate
// runs do not share files. The constructor creates the folder and the destructor removes it.
struct LibraryFiles : ::testing::Test {
  LibraryFiles() { std::filesystem::create_directories(folder); }
  ~LibraryFiles() override {
    std::error_code ec;
    // The error_code overload of remove_all does not throw, so a folder that cannot be removed
    // never lets an exception escape the destructor.
    std::filesystem::remove_all(folder, ec);
  }
  // ASSERT_TRUE in a void helper returns only from the helper, so a failed write is reported but
  // the calling test keeps running.
  void Write(const std::string& name, const ByteString& bytes) const { ASSERT_TRUE(WriteFileAtomically(folder / name, bytes)); }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("patchora-library-files-" + std::to_string(std::random_device()()));
};

// The written file is the folder followed by CR LF. Reading takes only the first line and drops
// the blanks around it. A blank or missing file reads as "". Writing into a folder that does not
// exist fails rather than creating it.
TEST_F(LibraryFiles, TheRememberedFolderIsTheFirstLineWithoutItsBlanks) {
  EXPECT_TRUE(WriteRememberedFolder(folder / "bf_lib.ini", "/music/Mein Ordner"));
  EXPECT_EQ(*ReadWholeFile(folder / "bf_lib.ini"), (ByteString{'/', 'm', 'u', 's', 'i', 'c', '/', 'M', 'e', 'i', 'n', ' ', 'O', 'r',
                                                             'd', 'n', 'e', 'r', '\r', '\n'}));
  EXPECT_EQ(ReadRememberedFolder(folder / "bf_lib.ini"), "/music/Mein Ordner");
  const std::string text = "  \t/a/b \r\n/second/line\n";
  Write("two.ini", ByteString(text.begin(), text.end()));
  // "  \t/a/b \r\n/second/line\n" gives "/a/b": the leading space and tab, the trailing space and
  // the CR are cut, and the second line is never read.
  EXPECT_EQ(ReadRememberedFolder(folder / "two.ini"), "/a/b");
  Write("blank.ini", {' ', '\r', '\n'});
  EXPECT_EQ(ReadRememberedFolder(folder / "blank.ini"), "");
  EXPECT_EQ(ReadRememberedFolder(folder / "missing.ini"), "");
  EXPECT_FALSE(WriteRememberedFolder(folder / "no" / "such.ini", "/x"));
}

// A failed load adds no row, so after one good load and two failed ones the list still holds one
// library.
TEST_F(LibraryFiles, AChosenFileThatCannotBeReadIsToldAndOneWithoutEntriesIsNot) {
  LibraryList list(EntryKind::Tone);
  // The length is exactly two tone entries, filled with spaces, so the file holds two entries.
  Write("two.tlb", ByteString(2 * EntrySize(EntryKind::Tone), 0x20));
  const LibraryList::LoadOutcome loaded = list.LoadChosen(folder / "two.tlb");
  EXPECT_TRUE(loaded.loaded);
  EXPECT_TRUE(loaded.message.empty());
  EXPECT_EQ(list.CurrentLibrary()->entries.size(), 2u);

  // Five bytes is no whole number of tone entries, so nothing loads, and the window shows no
  // message for it.
  Write("odd.tlb", ByteString(5, 0x20));
  const LibraryList::LoadOutcome odd = list.LoadChosen(folder / "odd.tlb");
  EXPECT_FALSE(odd.loaded);
  EXPECT_TRUE(odd.message.empty());

  const LibraryList::LoadOutcome missing = list.LoadChosen(folder / "gone.tlb");
  EXPECT_FALSE(missing.loaded);
  // Only a file that cannot be read yields a message: the text, a CR LF, then the full path.
  EXPECT_EQ(missing.message, "Can't find \r\n" + (folder / "gone.tlb").string());
  EXPECT_EQ(list.Size(), 1u);
}

// A drop reports only success or failure. Of the three drops only the tone file loads, so one
// library is listed.
TEST_F(LibraryFiles, ADroppedFileIsTakenByItsLength) {
  LibraryList list(EntryKind::Tone);
  Write("tones.tlb", ByteString(3 * EntrySize(EntryKind::Tone), 0x20));
  // A performance bank file's length is a whole number of tones, yet no tone list takes it.
  Write("bank.rpb", ByteString(kPerformanceBankFileLength, 0x20));
  EXPECT_TRUE(list.LoadDropped(folder / "tones.tlb"));
  EXPECT_FALSE(list.LoadDropped(folder / "bank.rpb"));
  EXPECT_FALSE(list.LoadDropped(folder / "missing.tlb"));
  EXPECT_EQ(list.Size(), 1u);
  // The same bank file that was refused when dropped loads when chosen, so the chosen path does
  // not apply the drop's length check.
  EXPECT_TRUE(list.LoadChosen(folder / "bank.rpb").loaded);
}

}  // namespace
}  // namespace patchora
