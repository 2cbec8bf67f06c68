/*
 * Tests MessageAssembler, which takes MIDI bytes in chunks of any size and emits only whole
 * messages. Each case feeds its chunks in order and compares the messages produced and the count
 * of dropped SysEx. The cases cover split messages, real-time bytes inside and outside SysEx,
 * interruptions, the length limit and running status. A last test shows Reset discarding a partial
 * message.
 */
#include "core/MessageAssembler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace patchora {
namespace {

MidiMessage Sysex(ByteString bytes) {
  MidiMessage message;
  message.status = 0xF0;
  message.sysex = std::move(bytes);
  return message;
}

MidiMessage Short(std::uint8_t status, std::uint8_t data1 = 0, std::uint8_t data2 = 0) {
  MidiMessage message;
  message.status = status;
  message.data1 = data1;
  message.data2 = data2;
  return message;
}

// F0 7D, filler data, F7: `length` bytes in all.
ByteString SysexOfLength(std::size_t length) {
  // `length` must be at least 2, because the second byte is written.
  ByteString bytes(length, 0x55);
  bytes.front() = 0xF0;
  bytes[1] = 0x7D;
  bytes.back() = 0xF7;
  return bytes;
}

const ByteString kIdentity{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
const ByteString kDt1{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x05, 0x7F, 0x00, 0x00, 0x41, 0x3B, 0xF7};

struct AssemblyCase {
  std::string name;
  std::vector<ByteString> chunks;
  std::vector<MidiMessage> expected;
  std::size_t dropped = 0;
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const AssemblyCase& c, std::ostream* os) { *os << c.name; }

std::vector<AssemblyCase> AssemblyCases() {
  // A message of exactly kMaxSysexBytes is still delivered; one byte more is dropped.
  const ByteString longest = SysexOfLength(kMaxSysexBytes);
  const ByteString overLong = SysexOfLength(kMaxSysexBytes + 1);
  // A status byte that breaks into an unfinished SysEx drops it and counts one. Running status
  // repeats the last channel status for bare data, a C1 message takes one data byte, and a SysEx
  // clears running status, so data after it is ignored.
  return {
      {"WholeInOneChunk", {kDt1}, {Sysex(kDt1)}},
      {"SplitInThree",
       {{kDt1.begin(), kDt1.begin() + 4}, {kDt1.begin() + 4, kDt1.begin() + 9}, {kDt1.begin() + 9, kDt1.end()}},
       {Sysex(kDt1)}},
      {"RealTimeInsideIsPassedOver",
       {{0xF0, 0x7E, 0x7F, 0xF8, 0x06, 0xFE}, {0xFA, 0x01, 0xF7}},
       {Sysex(kIdentity)}},
      {"RealTimeOutsideIsAMessage", {{0xF8}}, {Short(0xF8)}},
      {"InterruptedByNewSysexKeepsOnlyTheSecond",
       {{0xF0, 0x41, 0x10, 0x00}, kIdentity},
       {Sysex(kIdentity)},
       1},
      {"InterruptedByChannelMessage", {{0xF0, 0x41, 0x10, 0x90, 0x3C, 0x64}}, {Short(0x90, 0x3C, 0x64)}, 1},
      {"UnfinishedTailIsHeldBack", {{0xF0, 0x41, 0x10}}, {}},
      {"TwoMessagesInOneChunk", {[] {
                                   // Both messages are joined into a single chunk.
                                   ByteString both = kIdentity;
                                   both.insert(both.end(), kDt1.begin(), kDt1.end());
                                   return both;
                                 }()},
       {Sysex(kIdentity), Sysex(kDt1)}},
      {"LongestAllowed", {longest}, {Sysex(longest)}},
      {"OverLongDroppedAndNextDelivered",
       {{overLong.begin(), overLong.begin() + 1000}, {overLong.begin() + 1000, overLong.end()}, kIdentity},
       {Sysex(kIdentity)},
       1},
      {"StrayEndAndDataWithoutStatusIgnored", {{0xF7, 0x10, 0x20}, kIdentity}, {Sysex(kIdentity)}},
      {"ChannelMessagesWithRunningStatus",
       {{0x90, 0x3C, 0x64, 0x3E}, {0x50, 0xC1, 0x05, 0x06}},
       {Short(0x90, 0x3C, 0x64), Short(0x90, 0x3E, 0x50), Short(0xC1, 0x05), Short(0xC1, 0x06)}},
      {"SysexClearsRunningStatus", {{0x90, 0x3C, 0x64}, kIdentity, {0x3C, 0x00}}, {Short(0x90, 0x3C, 0x64), Sysex(kIdentity)}},
  };
}

class SysexAssembly : public testing::TestWithParam<AssemblyCase> {};

TEST_P(SysexAssembly, DeliversOnlyWholeMessages) {
  const AssemblyCase& c = GetParam();
  MessageAssembler assembler;
  std::vector<MidiMessage> out;
  for (const ByteString& chunk : c.chunks) {
    assembler.Feed(chunk, out);
  }
  // Asserting on the count keeps the loop below within both vectors.
  ASSERT_EQ(out.size(), c.expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i], c.expected[i]) << "message " << i;
  }
  EXPECT_EQ(assembler.DroppedSysexCount(), c.dropped);
}

// The case name becomes the test name, so each name must be a valid GoogleTest identifier.
INSTANTIATE_TEST_SUITE_P(Cases, SysexAssembly, testing::ValuesIn(AssemblyCases()),
                         [](const testing::TestParamInfo<AssemblyCase>& info) { return info.param.name; });

TEST(SysexAssembly, ResetForgetsAMessageInProgress) {
  MessageAssembler assembler;
  std::vector<MidiMessage> out;
  assembler.Feed(ByteString{0xF0, 0x41, 0x10}, out);
  assembler.Reset();
  // After Reset, these bytes have no F0 before them, so they are ignored as stray data and nothing
  // is emitted.
  assembler.Feed(ByteString{0x00, 0x3C, 0xF7}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace patchora
