/*
 * Tests DataFolderLock, which lets one named holder at a time own a data folder: Acquire reports
 * Held, Busy together with the other holder's name, ReadOnly for a folder that cannot be written,
 * or Failed with an error for a missing one. Each test works in its own temporary folder, and
 * child processes made by fork stand in for other runs of the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/DataFolderLock.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public testing::Test {
 protected:
  void SetUp() override {
    // The name carries the process ID and the test's name, so concurrent runs and tests do not
    // share a folder.
    m_dir = fs::temp_directory_path() / ("patchora-lock-test-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    // Write permission is added back first because one test removes it, and remove_all could not
    // delete the folder's contents without it.
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(m_dir);
  }
  fs::path m_dir;
};

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  // _exit ends the child with the body's result at once, so the child runs no destructors or exit
  // handlers of the copied test process.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheRefusedOneLearnsWho) {
  DataFolderLock program(m_dir, std::string(kProgramLockName));
  ASSERT_EQ(program.Acquire(), DataFolderLockState::Held);
  EXPECT_EQ(program.Acquire(), DataFolderLockState::Held) << "asking again keeps the lock";

  DataFolderLock command(m_dir, std::string(kCommandLineLockName));
  EXPECT_EQ(command.Acquire(), DataFolderLockState::Busy);
  // The refused lock learns the holder's name, here the program's.
  EXPECT_EQ(command.Holder(), kProgramLockName);

  program.Release();
  // After Release the other holder can take the lock, and now the program is the one told Busy.
  EXPECT_EQ(command.Acquire(), DataFolderLockState::Held);
  DataFolderLock again(m_dir, std::string(kProgramLockName));
  EXPECT_EQ(again.Acquire(), DataFolderLockState::Busy);
  EXPECT_EQ(again.Holder(), kCommandLineLockName);
}

TEST_F(DataFolderLockTest, AHolderThatEndsWithoutReleasingLeavesNoStaleLock) {
  // The child takes the lock and ends at once, as a crashed run would, without releasing it.
  const int child = InChild([this] {
    // The lock is allocated and never deleted, so no destructor releases it before the child
    // exits.
    auto* leaked = new DataFolderLock(m_dir, std::string(kProgramLockName));
    return leaked->Acquire() == DataFolderLockState::Held ? 0 : 1;
  });
  ASSERT_EQ(child, 0);
  // The lock file stays behind, yet the next Acquire succeeds: the file being there does not by
  // itself mean the folder is held.
  EXPECT_TRUE(fs::exists(m_dir / kDataFolderLockFileName));
  DataFolderLock next(m_dir, std::string(kProgramLockName));
  EXPECT_EQ(next.Acquire(), DataFolderLockState::Held);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeWrittenIsReadOnlyAndAMissingOneFails) {
  // A folder its user may not write: checked as an unprivileged user, since the superuser
  // writes everywhere.
  fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const int state = InChild([this] {
    // A superuser child changes its group before its user, since it could no longer change the
    // group after giving up root; 100 marks a failed switch.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
    DataFolderLock lock(m_dir, std::string(kProgramLockName));
    const DataFolderLockState got = lock.Acquire();
    // Any other state comes back as 1 plus its value, so a failure shows which state was returned.
    return got == DataFolderLockState::ReadOnly && !lock.Error().empty() ? 0 : 1 + static_cast<int>(got);
  });
  EXPECT_EQ(state, 0);

  DataFolderLock missing(m_dir / "not-there", std::string(kProgramLockName));
  EXPECT_EQ(missing.Acquire(), DataFolderLockState::Failed);
  EXPECT_FALSE(missing.Error().empty());
}

}  // namespace
}  // namespace patchora
