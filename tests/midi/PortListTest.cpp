/*
 * Tests port lists and opening through a registry holding a hardware fake and a simulated fake, in
 * that order. The output list starts with a default entry naming the first hardware output, or the
 * simulated port when no hardware has outputs; the input list has no default. A list index maps to
 * one backend and that backend's own port index. Failed opens report the port's tag and a fixed
 * text, and sysex strings go out split into messages. Delivered input bytes join into messages
 * until the port closes, and the MIDI system choice prefers the setting, then the environment,
 * then automatic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "midi/MidiSystem.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "midi/QueuedCalls.h"

namespace patchora {
namespace {

using testing_support::QueuedCalls;

// A backend with fixed port lists that records what is opened and sent.
class FakeBackend : public PortBackend {
 public:
  FakeBackend(std::vector<std::string> inputs, std::vector<std::string> outputs)
      : m_inputs(std::move(inputs)), m_outputs(std::move(outputs)) {}

  std::vector<std::string> InputNames() override { return m_inputs; }
  std::vector<std::string> OutputNames() override { return m_outputs; }

  // With refuseOpen set, both opens fail with "busy"; otherwise the backend-local index is kept,
  // so tests can see which index a list entry mapped to.
  std::unique_ptr<OutputConnection> OpenOutput(int port, std::string& error) override {
    if (refuseOpen) {
      error = "busy";
      return nullptr;
    }
    openedOutput = port;
    return std::make_unique<Output>(*this);
  }
  std::unique_ptr<InputConnection> OpenInput(int port, InputSink& sink, std::string& error) override {
    if (refuseOpen) {
      error = "busy";
      return nullptr;
    }
    openedInput = port;
    // The sink is kept so tests can push bytes as if they came from the device; the Input's
    // destructor clears it again.
    this->sink = &sink;
    return std::make_unique<Input>(*this);
  }

  bool refuseOpen = false;
  int openedOutput = -1;
  int openedInput = -1;
  InputSink* sink = nullptr;
  // Every message the output connection received, each as its own byte string.
  std::vector<ByteString> sent;

 private:
  struct Output : OutputConnection {
    explicit Output(FakeBackend& backend) : m_backend(backend) {}
    bool Send(std::span<const std::uint8_t> message, std::string&) override {
      m_backend.sent.emplace_back(message.begin(), message.end());
      return true;
    }
    FakeBackend& m_backend;
  };
  struct Input : InputConnection {
    explicit Input(FakeBackend& backend) : m_backend(backend) {}
    ~Input() override { m_backend.sink = nullptr; }
    FakeBackend& m_backend;
  };

  std::vector<std::string> m_inputs;
  std::vector<std::string> m_outputs;
};

class PortList : public testing::Test {
 protected:
  // The order of AddBackend sets the list order, so hardware ports come before the simulated one.
  PortList() {
    m_registry.AddBackend(m_hardware);
    m_registry.AddBackend(m_simulated);
  }
  std::shared_ptr<FakeBackend> m_hardware =
      std::make_shared<FakeBackend>(std::vector<std::string>{"Keys in"}, std::vector<std::string>{"Synth out", "Thru"});
  std::shared_ptr<FakeBackend> m_simulated = std::make_shared<FakeBackend>(
      std::vector<std::string>{"Simulated RS-9 (built in)"}, std::vector<std::string>{"Simulated RS-9 (built in)"});
  PortRegistry m_registry;
  QueuedCalls m_posted;
};

TEST_F(PortList, OutputListStartsWithTheDefaultThenEveryPort) {
  PortOutput output(m_registry, "MIDI OUT -  Sysex");
  EXPECT_EQ(output.PortNames(), (std::vector<std::string>{DefaultOutputName("Synth out"), "Synth out", "Thru",
                                                           "Simulated RS-9 (built in)"}));
  // Entry 0 is the default, which opens "Synth out" at hardware index 0; entry 2 is "Thru" at
  // hardware index 1; entry 3 is the simulated port at its own index 0.
  ASSERT_TRUE(output.Open(0));
  EXPECT_EQ(m_hardware->openedOutput, 0);
  ASSERT_TRUE(output.Open(2));
  EXPECT_EQ(m_hardware->openedOutput, 1);
  ASSERT_TRUE(output.Open(3));
  EXPECT_EQ(m_simulated->openedOutput, 0);
}

TEST_F(PortList, DefaultOutputIsTheSimulatedInstrumentWithoutHardware) {
  PortRegistry registry;
  // This backend has no ports at all, so the default falls to the simulated output.
  registry.AddBackend(std::make_shared<FakeBackend>(std::vector<std::string>{}, std::vector<std::string>{}));
  registry.AddBackend(m_simulated);
  PortOutput output(registry, "MIDI OUT -  Sysex");
  EXPECT_EQ(output.PortNames(), (std::vector<std::string>{DefaultOutputName("Simulated RS-9 (built in)"),
                                                           "Simulated RS-9 (built in)"}));
  EXPECT_TRUE(output.Open(0));
  EXPECT_EQ(m_simulated->openedOutput, 0);
}

TEST_F(PortList, InputListIsEveryPortFromIndexZero) {
  PortInput input(m_registry, "MIDI IN - Sysex", m_posted.Poster());
  // Input entry 1 is the simulated backend's port 0, and the hardware backend is left unopened.
  EXPECT_EQ(input.PortNames(), (std::vector<std::string>{"Keys in", "Simulated RS-9 (built in)"}));
  ASSERT_TRUE(input.Open(1));
  EXPECT_EQ(m_simulated->openedInput, 0);
  EXPECT_EQ(m_hardware->openedInput, -1);
}

TEST_F(PortList, FailedOpenReportsTagAndInterfaceNotSet) {
  PortOutput output(m_registry, "MIDI OUT -  Sysex");
  PortInput input(m_registry, "MIDI IN - Sysex", m_posted.Poster());
  // Index 4 is one past the last of the four output entries, and -1 lies below the input list.
  EXPECT_FALSE(output.Open(4));  // past the end
  EXPECT_EQ(output.LastError(), "MIDI OUT -  Sysex\r\nInterface could not be set!");
  EXPECT_FALSE(input.Open(-1));
  EXPECT_EQ(input.LastError(), "MIDI IN - Sysex\r\nInterface could not be set!");

  m_hardware->refuseOpen = true;
  // A refused open leaves the input closed and reports the same text as a bad index, not the
  // backend's "busy".
  EXPECT_FALSE(input.Open(0));
  EXPECT_FALSE(input.IsOpen());
  EXPECT_EQ(input.LastError(), "MIDI IN - Sysex\r\nInterface could not be set!");
  // Only the hardware backend refuses, and a successful open clears the last error.
  EXPECT_TRUE(output.Open(3)) << "the simulated port still opens";
  EXPECT_EQ(output.LastError(), "");
}

TEST_F(PortList, SysexStringGoesOutMessageByMessage) {
  PortOutput output(m_registry, "MIDI OUT -  Sysex");
  const ByteString first{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  const ByteString second{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7};
  ByteString both = first;
  both.insert(both.end(), second.begin(), second.end());

  // This copy goes nowhere, so the expected list below holds each message only once.
  output.SendSysexBytes(both);  // closed: nothing goes anywhere
  ASSERT_TRUE(output.Open(1));
  output.SendSysexBytes(both);
  output.SendShortMessage(0xC0, 0x05, 0x00);
  // The program change goes out as two bytes, so a short message is sent at the length its status
  // needs; the note-on with 0x80 is dropped whole.
  output.SendShortMessage(0x90, 0x80, 0x40);  // a data byte above 7Fh is not sent
  output.SendShortMessage(0xB0, 0x7B, 0x00);
  // They go out on the port's own thread, in order.
  ASSERT_TRUE(output.WaitUntilSent(std::chrono::seconds(10)));
  // The two-message sysex string reaches the backend as two separate sends.
  EXPECT_EQ(m_hardware->sent, (std::vector<ByteString>{first, second, {0xC0, 0x05}, {0xB0, 0x7B, 0x00}}));
}

TEST_F(PortList, InputQueuesWhatTheBackendDeliversUntilClosed) {
  PortInput input(m_registry, "MIDI IN - Sysex", m_posted.Poster());
  std::vector<std::string> errors;
  input.SetErrorHandler([&](const std::string& text) { errors.push_back(text); });
  ASSERT_TRUE(input.Open(0));
  ASSERT_NE(m_hardware->sink, nullptr);
  // The two deliveries join into one pending message, and the error comes back tagged with the
  // port name and CRLF.
  m_hardware->sink->ReceiveBytes(ByteString{0xF0, 0x7E, 0x10});  // first half
  m_hardware->sink->ReceiveBytes(ByteString{0x06, 0x02, 0xF7});
  m_hardware->sink->ReportError("overrun");
  // Pending messages and errors are checked only after the posted calls have run.
  m_posted.RunAll();
  EXPECT_EQ(input.PendingCount(), 1u);
  EXPECT_EQ(errors, (std::vector<std::string>{"MIDI IN - Sysex\r\noverrun"}));

  // A half message is forgotten when the port is reopened, not joined to the next one.
  m_hardware->sink->ReceiveBytes(ByteString{0xF0, 0x41});
  ASSERT_TRUE(input.Close());
  EXPECT_EQ(m_hardware->sink, nullptr) << "closing released the connection";
  ASSERT_TRUE(input.Open(0));
  m_hardware->sink->ReceiveBytes(ByteString{0x10, 0xF7});
  // The count is still the one message from before closing: the F0 41 was dropped, and 10 F7 alone
  // starts no message.
  EXPECT_EQ(input.PendingCount(), 1u);
}

struct SystemChoiceCase {
  const char* setting;
  const char* environment;
  MidiSystem expected;
};

// Names match without regard to case. An empty or unknown setting defers to the environment, and
// an unknown or unset environment gives automatic. A setting of "auto" wins even over a set
// environment.
TEST(PortSystemChoice, SettingWinsOverEnvironmentWinsOverAutomatic) {
  const SystemChoiceCase cases[] = {
      {"", nullptr, MidiSystem::Automatic},  {"jack", "alsa", MidiSystem::Jack},
      {"", "JACK", MidiSystem::Jack},        {"ALSA", nullptr, MidiSystem::Alsa},
      {"bogus", "alsa", MidiSystem::Alsa},   {"", "bogus", MidiSystem::Automatic},
      {"auto", "jack", MidiSystem::Automatic},
  };
  for (const SystemChoiceCase& c : cases) {
    EXPECT_EQ(ChooseMidiSystem(c.setting, c.environment), c.expected)
        << "setting '" << c.setting << "', environment '" << (c.environment ? c.environment : "(unset)") << "'";
  }
}

}  // namespace
}  // namespace patchora
