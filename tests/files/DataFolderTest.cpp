/*
 * Tests where the program keeps its data and how that folder is first filled. ResolveDataFolder
 * picks one folder from DataFolderInputs by precedence, DataDirFromArguments reads the --data-dir
 * option, and SeedDataFolder copies preset files from a folder that FindPresetDataFolder locates.
 * DescribeSeedTrouble turns copies that failed into text for the user.
 */
#include "files/DataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(DataFolder, ChoosesByPrecedence) {
  ScratchFolder exe;
  DataFolderInputs in;
  in.executableFolder = exe.path();
  in.home = "/home/someone";
  // With only a home folder the data goes under its .local/share; a set XDG data home then takes
  // over.
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/home/someone/.local/share/patchora"));
  in.xdgDataHome = "/xdg";
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/xdg/patchora"));

  // Portable use: the program's folder already holds the program's files.
  for (const char* marker : {"Patchora.ini", "perfbn1.dat"}) {
    WriteBytes(exe / marker, ByteString{1});
    // Either marker file in the program's folder makes that folder the data folder ahead of the
    // XDG location; removing the marker brings back the previous choice.
    EXPECT_EQ(ResolveDataFolder(in), exe.path()) << marker;
    std::filesystem::remove(exe / marker);
  }
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/xdg/patchora"));

  // An environment value outranks everything above, and a command-line folder outranks the
  // environment.
  in.environment = "/from-env";
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/from-env"));
  in.commandLine = std::filesystem::path("/from-args");
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/from-args"));
}

TEST(DataFolder, DataDirArgumentInBothForms) {
  // The separate-value and equals forms are both read, and arguments after the value are ignored.
  EXPECT_EQ(DataDirFromArguments({"prog", "--data-dir", "/d", "x.rbf"}), std::filesystem::path("/d"));
  EXPECT_EQ(DataDirFromArguments({"prog", "--data-dir=/e"}), std::filesystem::path("/e"));
  // A trailing option with no value gives no folder.
  EXPECT_FALSE(DataDirFromArguments({"prog", "--data-dir"}).has_value());
  EXPECT_FALSE(DataDirFromArguments({"prog", "x.rbf"}).has_value());
}

TEST(DataFolder, SeedingOnAFullDiskSaysWhichFilesItCouldNotCopy) {
  ScratchFolder presets;
  WriteBytes(presets / "perfbn1.dat", ByteString(100, 1));
  WriteBytes(presets / "tonebn1.dat", ByteString(10, 2));
  ScratchFolder root;
  const auto data = root.path() / "patchora";
  // A disk that takes no more than 50 bytes per file: the process's file size limit stands in
  // for it (writes past it fail as on a full disk).
  const pid_t child = fork();
  // Everything in this branch runs only in the child, so the file size limit never reaches the
  // test runner.
  if (child == 0) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    // With a 50-byte limit the 100-byte perfbn1.dat cannot be written while the 10-byte
    // tonebn1.dat fits, so one copy succeeds and one fails.
    const rlimit limit{50, 50};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const SeedResult result = SeedDataFolder(data, presets.path());
    const std::string text = DescribeSeedTrouble(result, data);
    // The text must begin with the data folder and the failed file's name, then go on to mention
    // free space.
    const bool said = result.copied == 1 && result.failed == std::vector<std::string>{"perfbn1.dat"} &&
                      text.find("Could not copy the preset data into the data folder " + data.string() +
                                ": perfbn1.dat (") == 0 &&
                      text.find("KB free on its disk). Free some space") != std::string::npos;
    _exit(said ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(data / "perfbn1.dat")) << "no half-written preset file is left";
  EXPECT_EQ(ReadBytes(data / "tonebn1.dat"), ByteString(10, 2));
}

TEST(DataFolder, SeedingCopiesMissingFilesAndKeepsExistingOnes) {
  ScratchFolder presets;
  WriteBytes(presets / "perfbn1.dat", ByteString(10, 1));
  WriteBytes(presets / "tonebn0.dat", ByteString(10, 2));
  ScratchFolder root;
  const auto data = root.path() / "new" / "patchora";
  // The data folder's parents do not exist yet; seeding creates them and copies both files.
  EXPECT_EQ(SeedDataFolder(data, presets.path()).copied, 2);
  EXPECT_EQ(ReadBytes(data / "perfbn1.dat"), ByteString(10, 1));

  WriteBytes(data / "tonebn0.dat", ByteString(3, 7));  // the user's own bank
  std::filesystem::remove(data / "perfbn1.dat");
  // Only the removed file is copied back; the changed tonebn0.dat is left as the user wrote it.
  EXPECT_EQ(SeedDataFolder(data, presets.path()).copied, 1);
  EXPECT_EQ(ReadBytes(data / "tonebn0.dat"), ByteString(3, 7));
  EXPECT_EQ(ReadBytes(data / "perfbn1.dat"), ByteString(10, 1));

  // A candidate that does not exist is skipped in favour of a later one that holds presets.
  EXPECT_EQ(FindPresetDataFolder({root.path() / "nowhere", presets.path()}), presets.path());
  // With every file already present nothing fails, so there is no trouble text.
  EXPECT_TRUE(DescribeSeedTrouble(SeedDataFolder(data, presets.path()), data).empty());
  // root exists but holds no preset files, so it is not taken and the result is an empty path.
  EXPECT_TRUE(FindPresetDataFolder({root.path()}).empty());
}

}  // namespace
}  // namespace patchora
