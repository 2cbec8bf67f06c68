// patchora-cli against patchora-sim over JACK MIDI: the whole user memory comes over real
// MIDI byte for byte, and a file sent back with one change is what the instrument then holds.
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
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
// 512 frames (11 ms) leave room in a period's MIDI buffer for a whole performance (807
// bytes) and give the clients, which run without realtime rights, time enough on a busy
// machine: shorter periods made them miss cycles, and the server then lost their MIDI.
const std::vector<std::string> kDriverOptions{"-p", "512"};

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

  // The options that put patchora-cli on the simulator's JACK ports.
  std::vector<std::string> PortOptions() const {
    return {"--data-dir", Path("data"), "--api", "jack", "--in", m_name + " out", "--out", m_name + " in"};
  }

  // Runs patchora-cli on the simulator's JACK ports; its output goes to a log shown on failure.
  int Cli(const std::vector<std::string>& args) {
    std::string command = Quoted(PATCHORA_CLI_PATH);
    for (const auto& a : PortOptions()) command += " " + Quoted(a);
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
  std::string Log(const std::string& name) const {
    std::ifstream log(Path(name));
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }

  e2e::JackServer m_jack;
  e2e::ChildProcess m_sim;
  std::string m_name;
  fs::path m_dir;
};

// The whole user memory comes over once; the whole file goes back with one tone changed, and
// the tone bank read back holds the change (the rest of the file equals what is there).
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

  ASSERT_EQ(Cli({"receive", "tone-bank", "-o", Path("tones.rtb")}), 0);
  const auto tones = ReadWholeFile(Path("tones.rtb"));
  ASSERT_TRUE(tones);
  EXPECT_TRUE(*tones == BuildFileImage(changed, "rtb")) << "the simulator does not hold what was sent";
  EXPECT_FALSE(*tones == BuildFileImage(memory, "rtb"));
}

// The JACK server stops in the middle of a send: the command notices within 2 s, says the
// output's port was lost, and ends (it neither hangs nor spins waiting for buffer space).
TEST_F(CliOverJack, ServerStoppedMidSendEndsTheCommandWithPortLost) {
  // A simulator that shows what it receives, so that the kill falls inside the transfer.
  m_sim.Stop();
  ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name, "--verbose"}, {}));
  ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout));
  Instrument memory = SimulatedInstrument().Memory();
  ASSERT_TRUE(WriteFileAtomically(Path("bank.rpb"), BuildFileImage(memory, "rpb")));

  std::vector<std::string> argv{PATCHORA_CLI_PATH};
  for (const auto& a : PortOptions()) argv.push_back(a);
  argv.insert(argv.end(), {"--device-id", "16", "send", Path("bank.rpb")});
  e2e::ChildProcess cli;
  ASSERT_TRUE(cli.Start(argv, {}, Path("send.log")));
  // A performance is 17 messages: wait for the third performance's first message.
  for (int message = 0; message < 2 * 17 + 1; ++message)
    ASSERT_TRUE(m_sim.WaitForLineStarting("in:  F0 41", 10s)) << "the send did not start:\n" << Log("send.log");

  m_jack.Stop();
  const auto killed = std::chrono::steady_clock::now();  // the server has ended
  const std::optional<int> status = cli.WaitForExit(10s);
  const auto took = std::chrono::steady_clock::now() - killed;
  ASSERT_TRUE(status.has_value()) << "patchora-cli still runs 10 s after the server went";
  EXPECT_LT(took, 3s) << "noticed after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << Log("send.log");
  EXPECT_THAT(Log("send.log"), testing::HasSubstr("MIDI OUT - port lost after"));
}

// A reply 2.5 s late crosses the request sent again after 1.5 s of silence: both answers
// come, and the chain takes the block once, so the receive of the whole user memory completes
// with a handful of requests more than it has blocks (each request asked for by the simulator
// is counted from its own log of what it received).
TEST_F(CliOverJack, AReplyLateByTwoAndAHalfSecondsCostsAHandfulOfRequests) {
  m_sim.Stop();
  ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name, "--verbose", "--delay-reply", "969",
                           "--delay-ms", "2500"},
                          {}));
  ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout));
  std::vector<std::string> argv{PATCHORA_CLI_PATH};
  for (const auto& a : PortOptions()) argv.push_back(a);
  argv.insert(argv.end(), {"receive", "all", "-o", Path("late.rsa")});
  e2e::ChildProcess cli;
  ASSERT_TRUE(cli.Start(argv, {}, Path("late.log")));
  int requests = 0;
  while (m_sim.WaitForLineStarting("in:  F0 41 10 00 3C 11", 5s)) ++requests;
  const std::optional<int> status = cli.WaitForExit(60s);
  ASSERT_TRUE(status.has_value()) << "patchora-cli still runs";
  ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Log("late.log");
  // The system block asked for on the identity reply, 128 performances of 17 blocks, 128
  // tones, two whole drum kits.
  constexpr int kBlockRequests = 1 + kBankSize * (kPartCount + 1) + kBankSize + kUserDrumKits;
  EXPECT_GE(requests, kBlockRequests);
  EXPECT_LE(requests, kBlockRequests + 5) << "a late reply doubled the requests";
  Instrument memory = SimulatedInstrument().Memory();
  memory.DeviceId = kDefaultDeviceId;
  const auto received = ReadWholeFile(Path("late.rsa"));
  ASSERT_TRUE(received);
  EXPECT_TRUE(*received == BuildFileImage(memory, "rsa")) << "the received file differs from the simulator's memory";
}

// The simulator loses one message of a send as a cable would: the read-back finds the block,
// it goes again, and the command says "verified" with the instrument holding the whole file.
TEST_F(CliOverJack, ASendThatLostAMessageIsSentAgainAndVerified) {
  Instrument changed = SimulatedInstrument().Memory();
  changed.DeviceId = kDefaultDeviceId;
  for (auto& tone : changed.ToneBanks[0]) tone.Data[kToneNameOffset] = 'Q';
  ASSERT_TRUE(WriteFileAtomically(Path("tones.rtb"), BuildFileImage(changed, "rtb")));
  m_sim.Stop();
  // Message 1 is the identity request, 2 the system block request: 52 is user tone 49.
  ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name, "--drop-message", "52"}, {}));
  ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout));
  ASSERT_EQ(Cli({"send", Path("tones.rtb")}), 0);
  EXPECT_THAT(Log("cli.log"), testing::HasSubstr("128 entries, verified (1 messages sent again)"));
  ASSERT_EQ(Cli({"receive", "tone-bank", "-o", Path("back.rtb")}), 0);
  const auto back = ReadWholeFile(Path("back.rtb"));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == BuildFileImage(changed, "rtb")) << "the simulator does not hold what was sent";
}

// patchora-sim's faults over JACK: whatever goes wrong with one reply, a receive still ends
// with a file equal to the simulator's memory; nothing unsound is stored. The tone bank (128
// replies, one request each) is enough to put the fault in the middle of a chain.
struct FaultCase {
  const char* name;
  std::vector<std::string> simOptions;
};

class CliFaultOverJack : public CliOverJack, public testing::WithParamInterface<FaultCase> {};

TEST_P(CliFaultOverJack, ReceiveEndsWithTheSimulatorsMemory) {
  m_sim.Stop();
  std::vector<std::string> argv{PATCHORA_SIM_PATH, "--api", "jack", "--name", m_name};
  argv.insert(argv.end(), GetParam().simOptions.begin(), GetParam().simOptions.end());
  ASSERT_TRUE(m_sim.Start(argv, {}));
  ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout));
  ASSERT_EQ(Cli({"receive", "tone-bank", "-o", Path("tones.rtb")}), 0);
  const auto received = ReadWholeFile(Path("tones.rtb"));
  ASSERT_TRUE(received);
  Instrument memory = SimulatedInstrument().Memory();
  memory.DeviceId = kDefaultDeviceId;
  EXPECT_TRUE(*received == BuildFileImage(memory, "rtb")) << "the received file differs from the simulator's memory";
}

// Reply 1 answers the identity request; reply 40 is user tone 39.
INSTANTIATE_TEST_SUITE_P(
    Faults, CliFaultOverJack,
    testing::Values(FaultCase{"DroppedReply", {"--drop-reply", "40"}},
                    FaultCase{"CorruptedReply", {"--corrupt-reply", "40"}},
                    FaultCase{"ForeignMessageOfTheSameLength", {"--foreign-before", "40"}},
                    FaultCase{"ReplyDelayedPastTheNotice", {"--delay-reply", "40", "--delay-ms", "4000"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace patchora
