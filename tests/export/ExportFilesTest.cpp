// The export files a window asks for: the bytes written are the built text, and the message a
// window shows says where the file went or why it is not there.
#include "export/ExportFiles.h"

#include <gtest/gtest.h>

#include <random>

#include "export/CakewalkInstruments.h"
#include "files/AtomicFile.h"

namespace patchora {
namespace {

struct ExportFiles : ::testing::Test {
  ExportFiles() { std::filesystem::create_directories(folder); }
  ~ExportFiles() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Read(const std::filesystem::path& path) const {
    const auto bytes = ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("patchora-export-files-" + std::to_string(std::random_device()()));
  const std::filesystem::path missing = folder / "no such folder" / "file";
  Instrument inst;
};

TEST_F(ExportFiles, TheScriptIsWrittenAsBuiltOrToldAsNotSaved) {
  const ExportOutcome saved = SaveCubaseScript(inst, ScriptLayout::ToneBanks, folder / "script.txt");
  EXPECT_TRUE(saved.written);
  EXPECT_TRUE(saved.message.empty());
  EXPECT_EQ(saved.text, BuildCubaseScript(inst, ScriptLayout::ToneBanks));
  EXPECT_EQ(Read(folder / "script.txt"), saved.text);

  const ExportOutcome refused = SaveCubaseScript(inst, ScriptLayout::ToneBanks, missing);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.message, "File not Saved\r\n" + missing.string());
  EXPECT_EQ(refused.text, saved.text);  // the viewer shows it all the same
}

TEST_F(ExportFiles, TheInstrumentFileSaysWhereItWentOrThatThePathIsInvalid) {
  const ExportOutcome saved = SaveInstrumentFile(inst, folder / "main.ins");
  EXPECT_EQ(Read(folder / "main.ins"), BuildInstrumentText(inst));
  EXPECT_EQ(saved.message, InsCreatedMessage((folder / "main.ins").string(), true));
  EXPECT_EQ(SaveInstrumentFile(inst, missing).message, InsCreatedMessage(missing.string(), false));
}

TEST_F(ExportFiles, DrumInstrumentAndDrumMapFiles) {
  EXPECT_TRUE(SaveDrumInstrumentFile("Power Kit   ", folder / "kit.ins").written);
  EXPECT_EQ(Read(folder / "kit.ins"), BuildDrumMapText("Power Kit   "));
  EXPECT_FALSE(SaveDrumInstrumentFile("Power Kit   ", missing).written);
}

}  // namespace
}  // namespace patchora
