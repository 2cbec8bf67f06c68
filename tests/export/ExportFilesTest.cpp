// The export files a window asks for: the bytes written are the built text, and the message a
// window shows says where the file went or why it is not there.
#include "export/ExportFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "export/CakewalkInstruments.h"
#include "export/DrumMap.h"
#include "files/AtomicFile.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

// Each test gets its own folder under the system temp folder, made before the test body and
// removed after; the random suffix keeps runs from sharing one.
struct ExportFiles : ::testing::Test {
  ExportFiles() { std::filesystem::create_directories(folder); }
  ~ExportFiles() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder, ec);
  }
  std::string Read(const std::filesystem::path& path) const {
    const auto bytes = ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("patchora-export-files-" + std::to_string(std::random_device()()));
  // The folder this path names is never created, so every save to it must fail.
  const std::filesystem::path missing = folder / "no such folder" / "file";
  Instrument inst;
};

TEST_F(ExportFiles, TheScriptIsWrittenAsBuiltOrToldAsNotSaved) {
  const ExportOutcome saved = SaveCubaseScript(inst, ScriptLayout::ToneBanks, folder / "script.txt");
  EXPECT_TRUE(saved.written);
  // The message is the file kind, "created in: ", CR LF and the full path.
  EXPECT_EQ(saved.message, "Cubase Patchname File created in: \r\n" + (folder / "script.txt").string());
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
  // Instrument files word their message through InsCreatedMessage, whose flag tells whether the
  // file was written.
  EXPECT_EQ(saved.message, InsCreatedMessage((folder / "main.ins").string(), true));
  EXPECT_EQ(SaveInstrumentFile(inst, missing).message, InsCreatedMessage(missing.string(), false));
}

TEST_F(ExportFiles, DrumInstrumentAndDrumMapFiles) {
  // The kit name is passed padded; the file must equal BuildDrumMapText for that same text.
  const ExportOutcome kit = SaveDrumInstrumentFile("Power Kit   ", folder / "kit.ins");
  EXPECT_TRUE(kit.written);
  EXPECT_EQ(kit.message, InsCreatedMessage((folder / "kit.ins").string(), true));
  EXPECT_EQ(Read(folder / "kit.ins"), BuildDrumMapText("Power Kit   "));
  const ExportOutcome refused = SaveDrumInstrumentFile("Power Kit   ", missing);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.message, InsCreatedMessage(missing.string(), false));
  // ExportSavedMessage is the common form: kind, "created in: ", CR LF and path, or "File not
  // Saved", CR LF and path.
  EXPECT_EQ(ExportSavedMessage("Cubase Drum Map File", folder / "k.drm", true),
            "Cubase Drum Map File created in: \r\n" + (folder / "k.drm").string());
  EXPECT_EQ(ExportSavedMessage("Cubase Drum Map File", missing, false), "File not Saved\r\n" + missing.string());
}

// Every file an export writes, from an instrument holding real names, carries only what the
// instrument and the program know: no invented person, web address or fill-in text.
TEST_F(ExportFiles, NoExportFileHoldsPlaceholderText) {
  // Fills the instrument with its initial names so the exports hold real text rather than blank
  // records.
  FillInitialMemory(inst);
  ASSERT_TRUE(SaveCubaseScript(inst, ScriptLayout::ToneBanks, folder / "banks.txt").written);
  ASSERT_TRUE(SaveCubaseScript(inst, ScriptLayout::ToneInstruments, folder / "instruments.txt").written);
  ASSERT_TRUE(SaveInstrumentFile(inst, folder / "main.ins").written);
  ASSERT_TRUE(SaveDrumInstrumentFile("RS Pop Kit 1", folder / "kit.ins").written);
  // Each template gets its own file name from its enum value, giving three drum map files.
  for (const DrumMapTemplate kind : {DrumMapTemplate::Gm64, DrumMapTemplate::Gm88, DrumMapTemplate::Expanded})
    ASSERT_TRUE(SaveDrumMapFile(BuildDrumMapTemplate(kind, DrumMapSoundNames(0), 10),
                                folder / ("map" + std::to_string(static_cast<int>(kind)) + ".drm")));
  static constexpr const char* kPlaceholders[] = {"http", "www.", ".invalid", "example.", "TODO",
                                                  "FIXME", "XXX",  "lorem",    "placeholder", "your ", "[name]"};
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++files;
    std::string text = Read(entry.path());
    // Both the file text and each searched word are lowered, so the word in any case fails the
    // test.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* placeholder : kPlaceholders) {
      std::string wanted = placeholder;
      std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      EXPECT_EQ(text.find(wanted), std::string::npos) << entry.path().filename() << " holds " << placeholder;
    }
  }
  // Seven files: two scripts, the instrument file, the kit file and the three drum maps; any other
  // count means a save wrote elsewhere or more than once.
  EXPECT_EQ(files, 7);
  // The script language's creator tags are there, the last name empty rather than made up.
  const std::string script = Read(folder / "banks.txt");
  // Searched with CR LF on both sides, so the tag must stand alone on its line with nothing after
  // it.
  EXPECT_NE(script.find("\r\n[creators last name]\r\n"), std::string::npos);
}

}  // namespace
}  // namespace patchora
