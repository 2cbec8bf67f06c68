/*
 * Tests the simulated instrument as a port backend. It appears in both port lists and is the
 * default output when there is no hardware. Its replies to identity and RQ1 requests arrive only
 * through posted calls, a reply latency holds them on the manual scheduler until due, and a closed
 * input gets none. A traffic log records requests and replies with port and direction, keeping
 * only its newest entries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/InitialRecords.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"
#include "core/ManualScheduler.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "midi/QueuedCalls.h"
#include "sim/SimulatedPort.h"

namespace patchora {
namespace {

using testing_support::QueuedCalls;

class SimulatedPortTest : public testing::Test {
 protected:
  // Each test calls this first: it registers the simulated backend and opens list index 0 of both
  // ports, which is the default output (the simulated port here) and the simulated input.
  void Build(SimOptions options) {
    m_simulated = std::make_shared<SimulatedPort>(m_scheduler, std::move(options));
    m_registry.AddBackend(m_simulated);
    m_output = std::make_unique<PortOutput>(m_registry, "MIDI OUT -  Sysex");
    m_input = std::make_unique<PortInput>(m_registry, "MIDI IN - Sysex", m_posted.Poster());
    // The handler drains messages until TakeMessage returns none, so one posted arrival can hand
    // over several replies.
    m_input->SetArrivalHandler([this] {
      while (auto message = m_input->TakeMessage()) {
        m_received.push_back(message->sysex);
      }
    });
    ASSERT_TRUE(m_output->Open(0));
    ASSERT_TRUE(m_input->Open(0));
  }

  ManualScheduler m_scheduler;
  QueuedCalls m_posted;
  PortRegistry m_registry;
  std::shared_ptr<SimulatedPort> m_simulated;
  std::unique_ptr<PortOutput> m_output;
  std::unique_ptr<PortInput> m_input;
  std::vector<ByteString> m_received;
};

TEST_F(SimulatedPortTest, ListedInBothListsAndDefaultWithoutHardware) {
  Build({});
  EXPECT_EQ(m_input->PortNames(), std::vector<std::string>{"Simulated RS-9 (built in)"});
  EXPECT_EQ(m_output->PortNames(), (std::vector<std::string>{DefaultOutputName("Simulated RS-9 (built in)"),
                                                              "Simulated RS-9 (built in)"}));
}

TEST_F(SimulatedPortTest, RepliesArriveThroughThePostedArrival) {
  Build({});
  // The identity request and the RQ1 go out joined in one sysex string, and each gets its own
  // reply.
  ByteString requests = IdentityRequest();
  const BlockRef tone{BlockKind::UserTone, 127};
  const ByteString rq1 = BuildRq1(kDefaultDeviceId, AddressOf(tone), RequestSizeOf(tone));
  requests.insert(requests.end(), rq1.begin(), rq1.end());

  m_output->SendSysexBytes(requests);
  EXPECT_TRUE(m_received.empty()) << "replies reached the handler without the consumer's loop";
  m_posted.RunAll();
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[0], m_simulated->Instrument().IdentityReply());
  // The RQ1 answer is a DT1 of user tone 127's data from tone bank 0.
  EXPECT_EQ(m_received[1],
            BuildDt1(kDefaultDeviceId, AddressOf(tone), m_simulated->Instrument().Memory().ToneBanks[0][127].Data));
}

TEST_F(SimulatedPortTest, DelayedReplyComesFromTheTimerWhenDue) {
  SimOptions options;
  options.replyLatency = Micros{20000};
  Build(options);
  m_output->SendSysexBytes(IdentityRequest());
  // At 19 ms the 20 ms reply is not yet due, so running the posted calls still delivers nothing.
  m_scheduler.AdvanceTo(Micros{19000});
  m_posted.RunAll();
  EXPECT_TRUE(m_received.empty());
  m_scheduler.AdvanceTo(Micros{20000});
  m_posted.RunAll();
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0], m_simulated->Instrument().IdentityReply());
  // Once the reply is out, no timer is left active.
  EXPECT_EQ(m_scheduler.ActiveTimerCount(), 0u) << "the reply timer keeps running with nothing due";
}

TEST_F(SimulatedPortTest, ClosedInputGetsNoReplies) {
  Build({});
  ASSERT_TRUE(m_input->Close());
  // Replies meant for a closed input are neither handled nor queued.
  m_output->SendSysexBytes(IdentityRequest());
  m_posted.RunAll();
  EXPECT_TRUE(m_received.empty());
  EXPECT_EQ(m_input->PendingCount(), 0u);
}

TEST_F(SimulatedPortTest, TheTrafficLogHoldsEachRequestBeforeItsAnswerWithPortAndDirection) {
  Build({});
  TrafficLog log;
  m_output->SetTrafficLog(&log);
  m_input->SetTrafficLog(&log);
  const BlockRef tone{BlockKind::UserTone, 3};
  const ByteString rq1 = BuildRq1(kDefaultDeviceId, AddressOf(tone), RequestSizeOf(tone));
  m_output->SendSysexBytes(rq1);
  m_output->SendShortMessage(0x90, 60, 100);
  m_posted.RunAll();
  const auto entries = log.Since(0);
  // Three entries: the RQ1 out, the note-on out, and the reply in, logged after the note-on.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].direction, TrafficDirection::Out);
  EXPECT_EQ(entries[0].bytes, rq1);
  // The output logs its list entry's name, PortNames()[0], while the input logs the simulated
  // port's own name.
  EXPECT_EQ(entries[0].port, m_output->PortNames()[0]);
  EXPECT_EQ(entries[2].port, "Simulated RS-9 (built in)");
  EXPECT_EQ(entries[1].bytes, (ByteString{0x90, 60, 100}));
  EXPECT_EQ(entries[2].direction, TrafficDirection::In);
  EXPECT_EQ(entries[2].bytes, m_received.at(0));
  // Since returns only entries with a higher sequence, so after the note-on just the reply is
  // left.
  EXPECT_EQ(log.Since(entries[1].sequence).size(), 1u);
}

TEST(TrafficLog, KeepsTheNewestMessagesWithinItsCapacity) {
  std::chrono::microseconds now{0};
  // A capacity of 3 and a clock that adds 10 us on each call, so the i-th record is stamped 10*i
  // us.
  TrafficLog log(3, [&] { return now += std::chrono::microseconds{10}; });
  for (std::uint8_t i = 0; i < 5; ++i) log.Record(TrafficDirection::In, "port", ByteString{0xC0, i});
  const auto entries = log.Since(0);
  ASSERT_EQ(entries.size(), 3u);
  // Of five records the first two are dropped; the oldest kept is the third: bytes C0 02, sequence
  // 3, time 30 us.
  EXPECT_EQ(entries.front().bytes, (ByteString{0xC0, 2}));
  EXPECT_EQ(entries.front().sequence, 3u);
  EXPECT_EQ(entries.front().time, std::chrono::microseconds{30});
  EXPECT_EQ(log.Dropped(), 2u);
  EXPECT_EQ(log.Newest(), 5u);
  // Nothing is newer than the newest sequence, 5.
  EXPECT_TRUE(log.Since(5).empty());
}

}  // namespace
}  // namespace patchora
