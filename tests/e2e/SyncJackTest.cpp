// patchora-cli sync against patchora-sim over JACK MIDI: two tones changed on the instrument
// are the two slots sync lists; --apply sends exactly their two blocks (counted in the
// simulator's log of what it received) and a second sync finds the instrument equal.
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "JackServer.h"
#include "core/Names.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "support/LoadedImage.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr auto kStartTimeout = 5s;
const std::vector<std::string> kDriverOptions{"-p", "512"};
// What the simulator's log shows for each DT1 it received.
constexpr const char* kDataSetBytes = "F0 41 10 00 3C 12";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SyncOverJack : public testing::Test {
 protected:
  void SetUp() override {
    bool skip = false;
    const std::string problem = m_jack.Start(skip, kDriverOptions);
    if (skip) GTEST_SKIP() << problem;
    ASSERT_TRUE(problem.empty()) << problem;
    m_name = "rs9sync" + std::to_string(getpid());
    m_dir = fs::path(testing::TempDir()) / ("patchora-sync-e2e-" + std::to_string(getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // The simulator logs every message it receives; the log is read to count them.
    ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name, "--verbose"}, {}, Path("sim.log")));
    const auto until = std::chrono::steady_clock::now() + kStartTimeout;
    while (ReadText(Path("sim.log")).find("ready\n") == std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "patchora-sim did not say ready";
      std::this_thread::sleep_for(20ms);
    }
  }
  void TearDown() override {
    m_sim.Stop();
    m_jack.Stop();
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  // Runs patchora-cli on the simulator's ports; its exit code, its output in `output`.
  int Cli(const std::vector<std::string>& args) {
    std::string command = Quoted(PATCHORA_CLI_PATH);
    for (const auto& a : {std::string("--data-dir"), Path("data"), std::string("--api"), std::string("jack"),
                          std::string("--in"), m_name + " out", std::string("--out"), m_name + " in"})
      command += " " + Quoted(a);
    for (const auto& a : args) command += " " + Quoted(a);
    command += " > " + Quoted(Path("cli.log")) + " 2>&1";
    const int status = std::system(command.c_str());
    output = ReadText(Path("cli.log"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::size_t DataSetsReceived() const {
    std::istringstream log(ReadText(Path("sim.log")));
    std::size_t count = 0;
    for (std::string line; std::getline(log, line);)
      for (std::size_t at = line.rfind("in:", 0) == 0 ? line.find(kDataSetBytes) : std::string::npos;
           at != std::string::npos; at = line.find(kDataSetBytes, at + 1))
        ++count;
    return count;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  std::string output;
  e2e::JackServer m_jack;
  e2e::ChildProcess m_sim;
  std::string m_name;
  fs::path m_dir;
};

TEST_F(SyncOverJack, ListsTheTwoChangedSlotsAndApplySendsOnlyThem) {
  ASSERT_EQ(Cli({"receive", "tone-bank", "-o", Path("backup.rtb")}), 0) << output;
  const auto backup = ReadWholeFile(Path("backup.rtb"));
  ASSERT_TRUE(backup);

  // Two tones change on the instrument: a bank that differs in them is sent whole.
  Instrument changed = test::Loaded(*backup);
  SetName(changed.ToneBanks[0][9].Data, kToneNameOffset, "Changed Ten");
  changed.ToneBanks[0][43].Data[30] ^= 1;
  ASSERT_TRUE(WriteFileAtomically(Path("changed.rtb"), BuildFileImage(changed, "rtb")));
  ASSERT_EQ(Cli({"send", Path("changed.rtb")}), 0) << output;

  ASSERT_EQ(Cli({"sync", Path("backup.rtb")}), 1) << output;
  std::vector<std::string> slots;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("tone ", 0) == 0) slots.push_back(line);
  ASSERT_EQ(slots.size(), 2u) << output;
  EXPECT_THAT(slots[0], HasSubstr("U:010  instrument \"Changed Ten \""));
  EXPECT_THAT(slots[1], HasSubstr("U:044"));

  const std::size_t before = DataSetsReceived();
  ASSERT_EQ(Cli({"sync", "--apply", Path("backup.rtb")}), 0) << output;
  EXPECT_EQ(DataSetsReceived() - before, 2u) << "only the two tones' blocks are sent";
  EXPECT_EQ(Cli({"sync", Path("backup.rtb")}), 0) << output;
}

}  // namespace
}  // namespace patchora
