#include "files/DataFolder.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/home/someone/.local/share/patchora"));
  in.xdgDataHome = "/xdg";
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/xdg/patchora"));

  // Portable use: the program's folder already holds the program's files.
  for (const char* marker : {"Patchora.ini", "perfbn1.dat"}) {
    WriteBytes(exe / marker, ByteString{1});
    EXPECT_EQ(ResolveDataFolder(in), exe.path()) << marker;
    std::filesystem::remove(exe / marker);
  }
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/xdg/patchora"));

  in.environment = "/from-env";
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/from-env"));
  in.commandLine = std::filesystem::path("/from-args");
  EXPECT_EQ(ResolveDataFolder(in), std::filesystem::path("/from-args"));
}

TEST(DataFolder, DataDirArgumentInBothForms) {
  EXPECT_EQ(DataDirFromArguments({"prog", "--data-dir", "/d", "x.rbf"}), std::filesystem::path("/d"));
  EXPECT_EQ(DataDirFromArguments({"prog", "--data-dir=/e"}), std::filesystem::path("/e"));
  EXPECT_FALSE(DataDirFromArguments({"prog", "--data-dir"}).has_value());
  EXPECT_FALSE(DataDirFromArguments({"prog", "x.rbf"}).has_value());
}

TEST(DataFolder, SeedingCopiesMissingFilesAndKeepsExistingOnes) {
  ScratchFolder presets;
  WriteBytes(presets / "perfbn1.dat", ByteString(10, 1));
  WriteBytes(presets / "tonebn0.dat", ByteString(10, 2));
  ScratchFolder root;
  const auto data = root.path() / "new" / "patchora";
  EXPECT_EQ(SeedDataFolder(data, presets.path()), 2);
  EXPECT_EQ(ReadBytes(data / "perfbn1.dat"), ByteString(10, 1));

  WriteBytes(data / "tonebn0.dat", ByteString(3, 7));  // the user's own bank
  std::filesystem::remove(data / "perfbn1.dat");
  EXPECT_EQ(SeedDataFolder(data, presets.path()), 1);
  EXPECT_EQ(ReadBytes(data / "tonebn0.dat"), ByteString(3, 7));
  EXPECT_EQ(ReadBytes(data / "perfbn1.dat"), ByteString(10, 1));

  EXPECT_EQ(FindPresetDataFolder({root.path() / "nowhere", presets.path()}), presets.path());
  EXPECT_TRUE(FindPresetDataFolder({root.path()}).empty());
}

}  // namespace
}  // namespace patchora
