/*
 * Checks that the send helpers build Roland DT1 messages for the device id given on each call and
 * hand them to a MessageOutput. RecordingOutput stands in for the output and keeps two lists of
 * what was sent.
 */
#include <gtest/gtest.h>

#include "core/Send.h"
#include "core/SysexCodec.h"

namespace patchora {
namespace {

struct RecordingOutput : MessageOutput {
  std::vector<ByteString> sysex;
  std::vector<ByteString> shorts;
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { shorts.push_back({s, d1, d2}); }
  void SendSysexBytes(const ByteString& bytes) override { sysex.push_back(bytes); }
};

TEST(Send, ParameterChangeUsesTheCurrentDeviceId) {
  RecordingOutput out;
  // The same parameter goes to device 0x10 and then 0x11; only byte 2 of the message differs.
  ASSERT_TRUE(SendParameter(out, 0x10, {0x01, 0x00, 0x00, 0x0C}, {0x03}));
  ASSERT_TRUE(SendParameter(out, 0x11, {0x01, 0x00, 0x00, 0x0C}, {0x03}));
  ASSERT_EQ(out.sysex.size(), 2u);
  EXPECT_EQ(out.sysex[0], (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x01, 0x00, 0x00, 0x0C, 0x03, 0x70, 0xF7}));
  EXPECT_EQ(ByteString(out.sysex[1].begin(), out.sysex[1].begin() + 5), (ByteString{0xF0, 0x41, 0x11, 0x00, 0x3C}));
  // Two-byte value: the tone number of part 2.
  ASSERT_TRUE(SendParameter(out, 0x10, {0x01, 0x00, 0x11, 0x01}, {0x00, 0x05}));
  EXPECT_EQ(out.sysex[2].size(), 14u);
}

TEST(Send, NothingAbove7FGoesToTheInstrument) {
  RecordingOutput out;
  // A data byte of E9h, or empty data, is refused before anything reaches the output.
  EXPECT_FALSE(SendParameter(out, 0x10, {0x05, 0x00, 0x00, 0x04}, {0xE9}));
  EXPECT_FALSE(SendParameter(out, 0x10, {0x05, 0x00, 0x00, 0x04}, {}));
  EXPECT_TRUE(out.sysex.empty());
  // Channel messages pass through as their three bytes, with no checksum.
  SendChannelMessage(out, 0x90, 60, 100);
  ASSERT_EQ(out.shorts.size(), 1u);
  EXPECT_EQ(out.shorts[0], (ByteString{0x90, 60, 100}));
}

}  // namespace
}  // namespace patchora
