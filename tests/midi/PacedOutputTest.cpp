// The paced output: strings written faster than a MIDI cable carries them wait in the send
// queue and leave in order, each once the one before has gone; nothing is dropped.
#include <gtest/gtest.h>

#include "core/ManualScheduler.h"
#include "core/SysexCodec.h"
#include "midi/MidiTestDoubles.h"
#include "midi/PacedOutput.h"

namespace patchora {
namespace {

// Each message is a DT1 carrying one data byte at the same address, so all have equal length and
// so equal wire time.
ByteString Message(std::uint8_t value) { return BuildDt1(0x10, SysexAddress{0x00, 0x00, 0x10, 0x05}, {value}); }

// The manual scheduler moves time only when the test advances it, and the recording output keeps
// what the paced output passes on.
struct PacedOutputQueue : ::testing::Test {
  ManualScheduler clock;
  test::RecordingOutput wire;
  int idleCalls = 0;
};

TEST_F(PacedOutputQueue, StringsLeaveInOrderEachAfterTheCableCarriedTheOneBefore) {
  PacedOutput out(clock, wire);
  out.OnIdle([this] { ++idleCalls; });
  const std::vector<ByteString> written{Message(1), Message(2), Message(3)};
  for (const ByteString& m : written) out.SendSysexBytes(m);
  ASSERT_EQ(wire.sysex.size(), 1u) << "only the first goes at once";
  EXPECT_EQ(out.Queued(), 2u);
  EXPECT_FALSE(out.Idle());

  // One microsecond short of one message's wire time, the cable still counts as busy with the
  // first.
  const Micros oneMessage = WireTime(written[0].size());
  clock.AdvanceTo(oneMessage - Micros{1});
  EXPECT_EQ(wire.sysex.size(), 1u) << "the cable still carries the first";
  // At three message times the second has left at one and the third at two.
  clock.AdvanceTo(oneMessage * 3);
  EXPECT_EQ(wire.sysex, written);
  EXPECT_TRUE(out.Idle());
  EXPECT_EQ(idleCalls, 1) << "told once, when the queue emptied";
  EXPECT_EQ(clock.ActiveTimerCount(), 0u) << "an empty queue keeps no timer running";
}

TEST_F(PacedOutputQueue, AStringWrittenToAFreeCableGoesAtOnceWithoutACallBack) {
  PacedOutput out(clock, wire);
  out.OnIdle([this] { ++idleCalls; });
  out.SendSysexBytes(Message(7));
  EXPECT_EQ(wire.sysex, std::vector<ByteString>{Message(7)});
  EXPECT_TRUE(out.Idle());
  // The idle call comes only when a queue empties, so a string sent at once on a free cable
  // triggers none.
  EXPECT_EQ(idleCalls, 0);
  out.SendShortMessage(0x90, 60, 100);
  EXPECT_EQ(wire.shorts.size(), 1u);
}

// Destroying the output sends what is still queued at once instead of dropping it, and leaves no
// timer behind.
TEST_F(PacedOutputQueue, WhatIsStillQueuedGoesOutWhenTheOutputEnds) {
  {
    PacedOutput out(clock, wire);
    for (std::uint8_t v = 0; v < 5; ++v) out.SendSysexBytes(Message(v));
    EXPECT_EQ(wire.sysex.size(), 1u);
  }
  ASSERT_EQ(wire.sysex.size(), 5u);
  EXPECT_EQ(wire.sysex.back(), Message(4));
  EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

}  // namespace
}  // namespace patchora
