// The output thread: the sender never waits on a backend that blocks, a full queue is refused
// and reported as stalled, messages reach the backend in order once it takes them again, and
// closing the port does not wait for a backend that never returns.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"

namespace patchora::test {
namespace {

using std::chrono::seconds;

// One output port whose sends block until the test opens the gate; what it took is kept.
class GatedBackend : public PortBackend {
 public:
  std::vector<std::string> InputNames() override { return {}; }
  std::vector<std::string> OutputNames() override { return {"Frozen out"}; }
  std::unique_ptr<OutputConnection> OpenOutput(int, std::string&) override { return std::make_unique<Output>(m_gate); }
  std::unique_ptr<InputConnection> OpenInput(int, InputSink&, std::string&) override { return nullptr; }

  void Open() {
    std::lock_guard lock(m_gate->mutex);
    m_gate->open = true;
    m_gate->changed.notify_all();
  }
  // Waits until a send is held at the gate.
  bool WaitForHeldSend() {
    std::unique_lock lock(m_gate->mutex);
    return m_gate->changed.wait_for(lock, seconds(10), [&] { return m_gate->held; });
  }
  // Waits until the backend has taken `count` messages.
  bool WaitForTaken(std::size_t count) {
    std::unique_lock lock(m_gate->mutex);
    return m_gate->changed.wait_for(lock, seconds(10), [&] { return m_gate->taken.size() >= count; });
  }
  std::vector<ByteString> Taken() const {
    std::lock_guard lock(m_gate->mutex);
    return m_gate->taken;
  }

 private:
  struct Gate {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool held = false;
    std::vector<ByteString> taken;
  };
  struct Output : OutputConnection {
    explicit Output(std::shared_ptr<Gate> gate) : gate(std::move(gate)) {}
    bool Send(std::span<const std::uint8_t> message, std::string&) override {
      std::unique_lock lock(gate->mutex);
      gate->held = true;
      gate->changed.notify_all();
      gate->changed.wait(lock, [&] { return gate->open; });
      gate->held = false;
      gate->taken.emplace_back(message.begin(), message.end());
      gate->changed.notify_all();
      return true;
    }
    std::shared_ptr<Gate> gate;
  };
  std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

ByteString Message(std::size_t size, std::uint8_t mark) {
  ByteString m(size, mark);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

class StalledOutput : public testing::Test {
 protected:
  StalledOutput() { registry.AddBackend(backend); }
  void OpenWith(OutputTiming timing) {
    output.SetTiming(timing);
    ASSERT_TRUE(output.Open(1));
  }
  std::shared_ptr<GatedBackend> backend = std::make_shared<GatedBackend>();
  PortRegistry registry;
  PortOutput output{registry, "MIDI OUT -  Sysex"};
};

TEST_F(StalledOutput, TheSenderGoesOnUntilTheQueueIsFullThenTheOutputIsStalledAndRefuses) {
  OpenWith({.stall = std::chrono::hours(1)});
  output.SendSysexBytes(Message(100, 0x01));
  ASSERT_TRUE(backend->WaitForHeldSend());
  EXPECT_FALSE(output.Stalled());  // a message held only a moment is no stall
  // The sender is never held: messages queue up behind the one the backend holds ...
  const std::size_t fit = OutputThread::kCapacityBytes / 1000;
  for (std::size_t i = 0; i < fit; ++i) output.SendSysexBytes(Message(1000, 0x02));
  EXPECT_FALSE(output.Stalled());
  EXPECT_TRUE(output.LastError().empty());
  // ... until the queue is full: the next is refused and the output reports itself stalled.
  output.SendSysexBytes(Message(1000, 0x03));
  EXPECT_TRUE(output.Stalled());
  EXPECT_EQ(output.LastError(), TaggedText("MIDI OUT -  Sysex", kOutputStalledText));

  // Once the backend takes messages again, every queued one arrives in order and the stall ends.
  backend->Open();
  ASSERT_TRUE(output.WaitUntilSent(seconds(10)));
  const auto taken = backend->Taken();
  ASSERT_EQ(taken.size(), fit + 1);
  EXPECT_EQ(taken.front(), Message(100, 0x01));
  for (std::size_t i = 1; i < taken.size(); ++i) EXPECT_EQ(taken[i], Message(1000, 0x02));
  EXPECT_FALSE(output.Stalled());
}

TEST_F(StalledOutput, AMessageTheBackendHoldsForTheStallTimeStallsTheOutput) {
  OpenWith({.stall = std::chrono::milliseconds(0)});
  EXPECT_FALSE(output.Stalled());  // nothing sent yet
  output.SendShortMessage(0x90, 60, 100);
  ASSERT_TRUE(backend->WaitForHeldSend());
  EXPECT_TRUE(output.Stalled());
  backend->Open();
  ASSERT_TRUE(output.WaitUntilSent(seconds(10)));
  EXPECT_FALSE(output.Stalled());
  EXPECT_EQ(backend->Taken(), (std::vector<ByteString>{{0x90, 60, 100}}));
}

TEST_F(StalledOutput, ClosingDoesNotWaitForABackendThatNeverReturns) {
  OpenWith({.stall = std::chrono::hours(1), .closeWait = std::chrono::milliseconds(0)});
  output.SendSysexBytes(Message(20, 0x01));
  output.SendSysexBytes(Message(20, 0x02));
  ASSERT_TRUE(backend->WaitForHeldSend());
  // Close returns with the backend still holding the first message; the second is dropped.
  EXPECT_TRUE(output.Close());
  EXPECT_FALSE(output.IsOpen());
  backend->Open();
  // The port's thread ends on its own once the backend returns; nothing more is sent.
  ASSERT_TRUE(backend->WaitForTaken(1));
  EXPECT_EQ(backend->Taken(), (std::vector<ByteString>{Message(20, 0x01)}));
}

}  // namespace
}  // namespace patchora::test
