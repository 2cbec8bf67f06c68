// sync against the built-in simulated instrument (a fresh one for every run): a file that
// differs in two tones lists exactly those two; --apply sends only their blocks, reads them
// back and leaves the instrument equal to the file; --only narrows the slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/Commands.h"
#include "core/Names.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "library/EntryLibraryFiles.h"
#include "sim/SimulatedInstrument.h"

namespace patchora::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Each test works in its own folder, named by process id and test name, and runs the command line
// in-process against a simulated instrument; after each run the inspectSimulated hook copies that
// instrument's memory into held and its count of stored blocks into stored.
class CliSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("patchora-cli-sync-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    hooks.virtualTime = true;
    hooks.executableFolder = fs::read_symlink("/proc/self/exe").parent_path();
    hooks.inspectSimulated = [this](const SimulatedInstrument& sim) {
      held = sim.Memory();
      stored = sim.Counters().dataStored;
    };
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Clears both streams first so SlotLines sees only this run's output, then prepends the data
  // folder, --sim and the sync command, so callers pass only sync's own arguments; returns the
  // command line's exit status.
  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    args.insert(args.begin(), {"--data-dir", (m_dir / "data").string(), "--sim", "sync"});
    const CliIo io{out, err, false};
    return RunCli(args, io, hooks);
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  // Keeps only the per-slot report lines; rfind with position 0 is a prefix test for "tone " and
  // "performance ".
  std::vector<std::string> SlotLines() const {
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
      if (line.rfind("tone ", 0) == 0 || line.rfind("performance ", 0) == 0) lines.push_back(line);
    return lines;
  }

  CliHooks hooks;
  std::ostringstream out;
  std::ostringstream err;
  Instrument held;
  std::size_t stored = 0;

 private:
  fs::path m_dir;
};

// Tones at indexes 9 and 43 are changed, which the report shows as the one-based locations U:010
// and U:044.
TEST_F(CliSyncTest, ListsExactlyTheDifferingSlotsAndApplySendsOnlyThose) {
  Instrument file = SimulatedInstrument().Memory();
  const std::string before = file.ToneBanks[0][9].Name;
  SetName(file.ToneBanks[0][9].Data, kToneNameOffset, "Synced Pad");
  // Flipping the low bit of one data byte makes exactly one byte differ in that tone.
  file.ToneBanks[0][43].Data[30] ^= 1;
  ASSERT_TRUE(WriteFileAtomically(Path("tones.rtb"), BuildFileImage(file, "rtb")));

  // A comparison that finds differences exits with 1, and nothing is written to the instrument.
  ASSERT_EQ(Run({Path("tones.rtb")}), 1) << err.str();
  const auto lines = SlotLines();
  ASSERT_EQ(lines.size(), 2u) << out.str();
  // Counts name positions where the instrument's name and the space-padded new name differ, giving
  // the byte count the first line must report.
  const std::size_t nameBytes = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kNameLength; ++i) n += before[i] != "Synced Pad  "[i] ? 1 : 0;
    return n;
  }();
  EXPECT_EQ(lines[0], "tone               U:010  instrument \"" + before + "\"  file \"Synced Pad  \"  " +
                          std::to_string(nameBytes) + " bytes differ");
  EXPECT_THAT(lines[1], HasSubstr("U:044"));
  EXPECT_THAT(lines[1], HasSubstr("1 byte differ"));
  EXPECT_THAT(out.str(), HasSubstr("2 of 128 slots differ"));
  EXPECT_EQ(stored, 0u) << "comparing writes nothing";

  // With --apply the exit status is 0, stored shows that only two blocks were sent, and the whole
  // first tone bank is checked against the file afterwards.
  ASSERT_EQ(Run({"--apply", Path("tones.rtb")}), 0) << err.str() << out.str();
  EXPECT_EQ(stored, 2u) << "only the two differing tones go";
  for (int n = 0; n < kBankSize; ++n) EXPECT_EQ(held.ToneBanks[0][n].Data, file.ToneBanks[0][n].Data) << n;
  EXPECT_THAT(out.str(), HasSubstr("the instrument now equals"));
}

TEST_F(CliSyncTest, OnlyComparesTheListedLocationsAndEqualExitsZero) {
  Instrument file = SimulatedInstrument().Memory();
  // The performance and the tone at index 4 both differ, so both sit at U:005.
  file.PerformanceBanks[0][4].Parts[7][5] ^= 1;
  file.ToneBanks[0][4].Data[20] ^= 1;
  ASSERT_TRUE(WriteFileAtomically(Path("all.rsa"), BuildFileImage(file, "rsa")));

  ASSERT_EQ(Run({"--only", "performance/U:005", Path("all.rsa")}), 1) << err.str();
  ASSERT_EQ(SlotLines().size(), 1u) << out.str();
  EXPECT_THAT(SlotLines()[0], HasSubstr("performance        U:005"));
  ASSERT_EQ(Run({"--only", "U:005", Path("all.rsa")}), 1) << err.str();
  EXPECT_EQ(SlotLines().size(), 2u) << "a bare location names the performance and the tone there";
  // Slots 1 and 128 are unchanged, so the run exits 0; U:200 lies outside 1 to 128 and is a usage
  // error.
  EXPECT_EQ(Run({"--only", "U:001,U:128", Path("all.rsa")}), 0) << out.str() << err.str();
  EXPECT_EQ(Run({"--only", "U:200", Path("all.rsa")}), kExitUsage);

  // Only the tone is sent, so the performance at U:005 still differs from the file.
  ASSERT_EQ(Run({"--apply", "--only", "tone/U:005", Path("all.rsa")}), 0) << err.str();
  EXPECT_EQ(held.ToneBanks[0][4].Data, file.ToneBanks[0][4].Data);
  EXPECT_NE(held.PerformanceBanks[0][4].Parts[7], file.PerformanceBanks[0][4].Parts[7]) << "not listed, not sent";
}

// The library's two entries are compared with U:001 and U:002; only the second was changed, and
// the total counts just the two entries.
TEST_F(CliSyncTest, ALibraryComparesItsEntriesWithTheFirstLocations) {
  const Instrument memory = SimulatedInstrument().Memory();
  std::vector<ByteString> entries{memory.ToneBanks[0][0].Data, memory.ToneBanks[0][1].Data};
  entries[1][25] ^= 1;
  ASSERT_TRUE(WriteFileAtomically(Path("two.rtl"),
                                  BuildEntryFile(EntryKind::Tone, entries, EntryFileFormat::Library, kDefaultDeviceId)));
  ASSERT_EQ(Run({Path("two.rtl")}), 1) << err.str();
  ASSERT_EQ(SlotLines().size(), 1u) << out.str();
  EXPECT_THAT(SlotLines()[0], HasSubstr("U:002"));
  EXPECT_THAT(out.str(), HasSubstr("1 of 2 slots differ"));
}

}  // namespace
}  // namespace patchora::cli
