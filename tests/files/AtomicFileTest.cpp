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

}  // namespace
}  // namespace patchora
