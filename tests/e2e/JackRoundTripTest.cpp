// The simulated instrument in its own process (patchora-sim) behind JACK MIDI ports, reached
// through the RtMidi backend and the program's port objects: what goes over real MIDI comes
// back byte for byte.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "ChildProcess.h"
#include "JackServer.h"
#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "cli/CliLoop.h"
#include "cli/SystemPorts.h"
#include "midi/ChannelInput.h"
#include "midi/KeyboardPlayer.h"
#include "midi/MidiSetup.h"
#include "midi/Receiver.h"
#include "midi/TransferSessions.h"
#include "sim/SimMemory.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

using namespace std::chrono_literals;
using e2e::ChildProcess;

constexpr auto kStartTimeout = 5s;
constexpr auto kReplyTimeout = 5s;
constexpr std::uint8_t kSimDeviceId = 0x11;

// The consumer's loop of the test: posted calls wait here until the test runs them.
class EventLoop {
 public:
  ThreadPoster Poster() {
    return [this](std::function<void()> call) {
      {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
      }
      m_changed.notify_one();
    };
  }
  // Runs posted calls until `done` holds or the time is up.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      std::unique_lock lock(m_mutex);
      if (!m_changed.wait_until(lock, deadline, [this] { return !m_calls.empty(); })) {
        return false;
      }
      auto call = std::move(m_calls.front());
      m_calls.pop_front();
      lock.unlock();
      call();
    }
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_calls;
};

// Real time for the built-in simulated port; it starts no timer when replies have no latency.
class WallClock : public Scheduler {
 public:
  Micros Now() const override {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now().time_since_epoch());
  }
  TimerId StartTimer(Micros, std::function<void()>) override {
    ADD_FAILURE() << "no timer expected";
    return 0;
  }
  void StopTimer(TimerId) override {}
};

// True for a program that exited by itself with status 0 (after the SIGTERM that Stop sends).
bool EndedCleanly(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

int IndexContaining(const std::vector<std::string>& names, const std::string& text, int first) {
  for (int i = first; i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)].find(text) != std::string::npos) {
      return i;
    }
  }
  return -1;
}

class JackRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    bool skip = false;
    const std::string problem = m_jackd.Start(skip);
    if (skip) GTEST_SKIP() << problem;
    ASSERT_TRUE(problem.empty()) << problem;
    m_simName = "rs9sim" + std::to_string(getpid());
    ASSERT_TRUE(m_sim.Start({PATCHORA_SIM_PATH, "--api", "jack", "--name", m_simName, "--device-id",
                             std::to_string(kSimDeviceId)},
                            {}));
    ASSERT_TRUE(m_sim.WaitForLine("ready", kStartTimeout)) << "patchora-sim did not say ready";

    m_ports = MakeSystemPorts(m_clock, "jack", "PatchoraE2E");
    ASSERT_EQ(m_ports->hardware->SystemName(), "Jack") << m_ports->hardware->StartError();
    m_output = std::make_unique<PortOutput>(m_ports->registry, "MIDI OUT -  Sysex");
    m_input = std::make_unique<PortInput>(m_ports->registry, "MIDI IN - Sysex", m_loop.Poster());
    m_input->SetArrivalHandler([this] {
      while (auto message = m_input->TakeMessage()) {
        m_received.push_back(message->sysex);
      }
    });
    const int in = IndexContaining(m_input->PortNames(), m_simName + " out", 0);
    const int out = IndexContaining(m_output->PortNames(), m_simName + " in", 1);
    ASSERT_GE(in, 0) << "the simulator's output port is not listed";
    ASSERT_GE(out, 1) << "the simulator's input port is not listed";
    EXPECT_EQ(m_input->PortNames().back(), "Simulated RS-9 (built in)");
    EXPECT_EQ(m_output->PortNames().back(), "Simulated RS-9 (built in)");
    ASSERT_TRUE(m_input->Open(in)) << m_input->LastError();
    ASSERT_TRUE(m_output->Open(out)) << m_output->LastError();
  }

  void TearDown() override {
    m_input.reset();
    m_output.reset();
    m_ports.reset();
    if (const std::optional<int> status = m_sim.Stop()) {
      EXPECT_TRUE(EndedCleanly(status)) << "patchora-sim did not end cleanly";
    }
    m_jackd.Stop();
  }

  // Sends `bytes` and waits for `count` more SysEx replies; returns them. A message can be lost
  // while JACK settles a new connection or misses cycles on a loaded machine, so an unanswered
  // request goes out again, at most three times in all (every request here is safe to repeat).
  std::vector<ByteString> Exchange(const ByteString& bytes, std::size_t count) {
    const std::size_t before = m_received.size();
    bool arrived = false;
    for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
      m_output->SendSysexBytes(bytes);
      arrived = m_loop.RunUntil([&] { return m_received.size() >= before + count; }, kReplyTimeout);
    }
    EXPECT_TRUE(arrived) << "no reply within the time limit";
    const std::size_t got = std::min(m_received.size() - before, count);
    return {m_received.begin() + static_cast<std::ptrdiff_t>(before),
            m_received.begin() + static_cast<std::ptrdiff_t>(before + got)};
  }

  e2e::JackServer m_jackd;
  ChildProcess m_sim;
  std::string m_simName;
  EventLoop m_loop;
  WallClock m_clock;
  std::unique_ptr<SystemPorts> m_ports;
  std::unique_ptr<PortOutput> m_output;
  std::unique_ptr<PortInput> m_input;
  std::vector<ByteString> m_received;
};

TEST_F(JackRoundTrip, IdentityToneRequestAndEditComeBackByteForByte) {
  const std::vector<ByteString> identity = Exchange(IdentityRequest(), 1);
  ASSERT_EQ(identity.size(), 1u);
  EXPECT_EQ(identity[0], (ByteString{0xF0, 0x7E, kSimDeviceId, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00,
                                     0x02, 0x00, 0xF7}));

  const BlockRef tone{BlockKind::UserTone, 127};
  const ByteString request = BuildRq1(kSimDeviceId, AddressOf(tone), RequestSizeOf(tone));
  const std::vector<ByteString> initial = Exchange(request, 1);
  ASSERT_EQ(initial.size(), 1u);
  const ByteString simTone = SimulatedInstrument().Memory().ToneBanks[0][127].Data;
  EXPECT_EQ(initial[0], BuildDt1(kSimDeviceId, SysexAddress{0x05, 0x7F, 0x00, 0x00}, simTone));

  // The edit and the read-back go out as one string: split, sent in order, answered in order.
  ByteString edited = simTone;
  edited[kToneNameOffset] = 'Z';
  ByteString editThenRead =
      BuildDt1(kSimDeviceId, AddressOf(tone, static_cast<std::uint8_t>(kToneNameOffset)), ByteString{'Z'});
  editThenRead.insert(editThenRead.end(), request.begin(), request.end());
  const std::vector<ByteString> readBack = Exchange(editThenRead, 1);
  ASSERT_EQ(readBack.size(), 1u);
  EXPECT_EQ(readBack[0], BuildDt1(kSimDeviceId, SysexAddress{0x05, 0x7F, 0x00, 0x00}, edited));
}

// What the MIDI setup window shows.
class SetupRecorder : public SetupView {
 public:
  void SetStatusPanel(int panel, const std::string& text) override {
    if (panel == kOnlinePanel) online = text;
  }
  void SetCaption(const std::string& text) override { caption = text; }
  std::string online;
  std::string caption;
};

// The program's MIDI pieces as its windows wire them, on a real event loop: the JACK server
// stops while the transmit window sends a performance bank. The loop never stalls, the
// transfer stops and the setup window and the status bar say "MIDI OUT - port lost" within
// 2 s; once a server is back, Enable opens the ports again and the instrument answers.
TEST(JackServerLost, TransmitStopsTheWindowStaysResponsiveAndPortsOpenAgain) {
  e2e::JackServer jackd;
  bool skip = false;
  std::string problem = jackd.Start(skip);
  if (skip) GTEST_SKIP() << problem;
  ASSERT_TRUE(problem.empty()) << problem;
  const std::string simName = "rs9lost" + std::to_string(getpid());
  const std::vector<std::string> simArgs{PATCHORA_SIM_PATH, "--api", "jack", "--name", simName};
  ChildProcess sim;
  ASSERT_TRUE(sim.Start(simArgs, {}));
  ASSERT_TRUE(sim.WaitForLine("ready", kStartTimeout));

  cli::CliLoop loop;
  Instrument inst;
  FillInitialMemory(inst);
  ViewSink views;
  SetupRecorder setupView;
  TransferView transferView;
  auto ports = MakeSystemPorts(loop, "jack", "PatchoraLost");
  PortInput input(ports->registry, kSysexInputTag, loop.Poster());
  PortInput keyboardInput(ports->registry, kKeyboardInputTag, loop.Poster());
  PortOutput output(ports->registry, kOutputTag);
  EditModel model(inst, output);
  Receiver receiver(model, views);
  KeyboardPlayer keyboard(inst, output, setupView);
  ChannelInput channels(model, output, setupView, keyboard);
  MidiSetup setup(inst, input, keyboardInput, output, receiver, channels, setupView, {});
  const auto openSim = [&] {
    const int in = IndexContaining(input.PortNames(), simName + " out", 0);
    const int out = IndexContaining(output.PortNames(), simName + " in", 1);
    if (in < 0 || out < 1) return false;
    setup.Enable(in, out, 0);
    return input.IsOpen() && output.IsOpen();
  };
  ASSERT_TRUE(openSim()) << ports->hardware->StatusText();
  // The window's periodic look at the ports, and a heartbeat that shows the loop runs.
  const auto checks = loop.StartTimer(Micros(500'000), [&] { setup.CheckPorts(); });
  Micros lastBeat = loop.Now(), longestGap{0};
  const auto beat = loop.StartTimer(Micros(20'000), [&] {
    longestGap = std::max(longestGap, loop.Now() - lastBeat);
    lastBeat = loop.Now();
  });

  SendQueue queue;
  TransmitSession transmit(inst, queue, loop, output, transferView);
  transmit.Activate(TransferKind::PerformanceBank);
  transmit.Start();
  const Micros started = loop.Now();
  ASSERT_TRUE(loop.RunUntil([&] { return transmit.Progress() >= 3; }, [&] { return started + Micros(5'000'000); }));

  jackd.Stop();
  const Micros killed = loop.Now();  // the server has ended
  lastBeat = killed;
  longestGap = Micros{0};
  const bool shown = loop.RunUntil([&] { return setupView.caption == kOutputLostText && !transmit.Running(); },
                                   [&] { return killed + Micros(2'000'000); });
  EXPECT_TRUE(shown) << "after 2 s the caption is \"" << setupView.caption << "\"";
  EXPECT_EQ(setupView.online, kOutputLostText);
  EXPECT_TRUE(transmit.PortLost());
  EXPECT_LT(transmit.Progress(), 128);
  EXPECT_LT(longestGap, Micros(500'000)) << "the loop stalled";
  EXPECT_NE(ports->hardware->StatusText().find("lost"), std::string::npos) << ports->hardware->StatusText();

  // The server and the instrument come back: the same ports open again and the instrument
  // answers the identity request.
  // The simulator, under ThreadSanitizer too, ends cleanly (a race report would end it with
  // an error) although its server went.
  EXPECT_TRUE(EndedCleanly(sim.Stop())) << "patchora-sim did not end cleanly after the server went";
  problem = jackd.Start(skip);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_TRUE(sim.Start(simArgs, {}));
  ASSERT_TRUE(sim.WaitForLine("ready", kStartTimeout));
  ASSERT_TRUE(openSim()) << ports->hardware->StatusText();
  EXPECT_FALSE(output.Lost());
  // Enable sent the identity request. JACK drops what goes through a cycle that a client
  // misses, as the freshly started simulator often does on a loaded machine, so the request
  // is sent again as the window's Test button does, at most four times in all.
  bool identified = false;
  for (int attempt = 0; attempt < 4 && !identified; ++attempt) {
    if (attempt > 0) setup.Test();
    const Micros asked = loop.Now();
    identified = loop.RunUntil([&] { return setupView.caption.rfind("MIDI OK - ", 0) == 0; },
                               [&] { return asked + Micros(2'000'000); });
  }
  EXPECT_TRUE(identified) << setupView.caption;
  loop.StopTimer(checks);
  loop.StopTimer(beat);
  setup.DeactivatePorts();
  EXPECT_TRUE(EndedCleanly(sim.Stop())) << "patchora-sim did not end cleanly";
}

}  // namespace
}  // namespace patchora
