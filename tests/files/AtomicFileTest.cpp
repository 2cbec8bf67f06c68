#include "files/AtomicFile.h"

#include <gtest/gtest.h>

#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

std::size_t FileCount(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingElse) {
  ScratchFolder folder;
  const auto path = folder / "bank.dat";
  WriteBytes(path, ByteString(500, 9));
  ASSERT_TRUE(WriteFileAtomically(path, ByteString{1, 2, 3}));
  EXPECT_EQ(ReadBytes(path), (ByteString{1, 2, 3}));
  EXPECT_EQ(FileCount(folder.path()), 1u);
  EXPECT_EQ(ReadWholeFile(path), (ByteString{1, 2, 3}));
}

TEST(AtomicFile, InterruptedBeforeTheRenameKeepsTheOldFile) {
  ScratchFolder folder;
  const auto path = folder / "bank.dat";
  const ByteString old(6144, 0x41);
  WriteBytes(path, old);
  std::filesystem::path seen;
  AtomicWriteOptions interrupt;
  interrupt.beforeRename = [&seen](const std::filesystem::path& temporary) {
    seen = temporary;
    return false;
  };
  EXPECT_FALSE(WriteFileAtomically(path, ByteString(6144, 0x42), interrupt));
  EXPECT_EQ(seen.parent_path(), folder.path());  // written next to the target, on the same disk
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_FALSE(std::filesystem::exists(seen));
  EXPECT_EQ(FileCount(folder.path()), 1u);
}

TEST(AtomicFile, FailuresLeaveNoFileAndMissingFilesReadAsNothing) {
  ScratchFolder folder;
  EXPECT_FALSE(WriteFileAtomically(folder / "no-such-folder" / "x.dat", ByteString{1}));
  EXPECT_EQ(FileCount(folder.path()), 0u);
  EXPECT_FALSE(ReadWholeFile(folder / "missing.dat").has_value());
  EXPECT_FALSE(ReadWholeFile(folder.path()).has_value());  // a folder is not a file
}

// A killed save leaves its temporary file; the next start removes such leftovers, but only
// names this program's writes give and only old ones (a save going on now keeps its file).
TEST(AtomicFile, StaleTemporaryFilesOfTheProgramsOwnWritesGo) {
  ScratchFolder folder;
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool old;
    bool goes;
  };
  const Case cases[] = {
      {".tonebn0.dat.tmp-3141592653", true, true},  // a killed save
      {".buffer.dat.tmp-7", false, false},          // a save going on now
      {".notes.tmp-draft", true, false},            // not digits: not ours
      {"tonebn0.dat.tmp-12", true, false},          // no leading dot: not ours
      {".tmp-12", true, false},                     // no target name
      {"tonebn0.dat", true, false},                 // the user's own file
  };
  for (const Case& c : cases) {
    WriteBytes(folder / c.name, ByteString{1});
    if (c.old) std::filesystem::last_write_time(folder / c.name, hourAgo);
  }
  // The same in a folder is not touched, nor the folder itself.
  std::filesystem::create_directory(folder / ".library.tmp-5");
  std::filesystem::last_write_time(folder / ".library.tmp-5", hourAgo);
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder.path(), std::chrono::minutes(10)), 1u);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.goes) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".library.tmp-5"));
}

}  // namespace
}  // namespace patchora
