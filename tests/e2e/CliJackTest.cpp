// patchora-cli against patchora-sim over JACK MIDI: the whole user memory comes over real
// MIDI byte for byte, and a file sent back with one change is what the instrument then holds.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "JackServer.h"
#include "core/BlockSizes.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "midi/Receiver.h"
#include "support/LoadedImage.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartTimeout = 5s;
// A short period keeps each request and its answer to a few milliseconds; 256 frames leave
// room in a period's MIDI buffer for a whole performance (807 bytes).
const std::vector<std::string> kDriverOptions{"-p", "256"};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

using test::Loaded;

class CliOverJack : public testing::Test {
 protected:
  void SetUp() override {
    bool skip = false;
    const std::string problem = m_jack.Start(skip, kDriverOptions);
    if (skip) GTEST_SKIP() << problem;
    ASSERT_TRUE(problem.empty()) << problem;
    m_name = "rs9cli" + std::to_string(getpid());
    ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name}, {}));
    ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout)) << "patchora-sim did not say ready";
    m_dir = fs::path(testing::TempDir()) / ("patchora-cli-e2e-" + std::to_string(getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    m_sim.Stop();
    m_jack.Stop();
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  // Runs patchora-cli on the simulator's JACK ports; its output goes to a log shown on failure.
  int Cli(const std::vector<std::string>& args) {
    std::string command = Quoted(PATCHORA_CLI_PATH);
    for (const auto& a : std::vector<std::string>{"--data-dir", Path("data"), "--api", "jack", "--in",
                                                  m_name + " out", "--out", m_name + " in"})
      command += " " + Quoted(a);
    for (const auto& a : args) command += " " + Quoted(a);
    command += " > " + Quoted(Path("cli.log")) + " 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) {
      std::ifstream log(Path("cli.log"));
      std::stringstream text;
      text << log.rdbuf();
      ADD_FAILURE() << "patchora-cli exited with " << code << ":\n" << text.str();
    }
    return code;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  e2e::JackServer m_jack;
  e2e::ChildProcess m_sim;
  std::string m_name;
  fs::path m_dir;
};

TEST_F(CliOverJack, ReceiveAllIsTheSimulatorsMemoryAndSendBringsAChangeBack) {
  ASSERT_EQ(Cli({"receive", "all", "-o", Path("first.rsa")}), 0);
  const auto first = ReadWholeFile(Path("first.rsa"));
  ASSERT_TRUE(first);
  // patchora-sim runs with the default options: its memory is a fresh simulated instrument's.
  Instrument memory = SimulatedInstrument().Memory();
  memory.DeviceId = kDefaultDeviceId;
  EXPECT_TRUE(*first == BuildFileImage(memory, "rsa")) << "the received file differs from the simulator's memory";

  Instrument changed = Loaded(*first);
  ByteString& tone = changed.ToneBanks[0][42].Data;
  tone[kToneNameOffset] = tone[kToneNameOffset] == 'Q' ? 'R' : 'Q';
  const ByteString sent = BuildFileImage(changed, "rsa");
  ASSERT_EQ(sent.size(), first->size());
  ASSERT_TRUE(WriteFileAtomically(Path("changed.rsa"), sent));
  ASSERT_EQ(Cli({"send", Path("changed.rsa")}), 0);

  ASSERT_EQ(Cli({"receive", "all", "-o", Path("second.rsa")}), 0);
  const auto second = ReadWholeFile(Path("second.rsa"));
  ASSERT_TRUE(second);
  EXPECT_TRUE(*second == sent) << "the simulator does not hold what was sent";
}

}  // namespace
}  // namespace patchora
