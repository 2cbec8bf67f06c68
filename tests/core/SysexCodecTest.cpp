/*
 * Checks the Roland system exclusive codec against fixed byte sequences: the checksum, the DT1 and
 * RQ1 builders, and the universal messages. It also covers DT1 and RQ1 parsing with a distinct
 * refusal for each fault, and splitting a byte stream into whole messages. Each refusal case
 * changes one byte of a valid message, so each must trip the check named beside it.
 */
#include <gtest/gtest.h>

#include "core/SysexCodec.h"

namespace patchora {
namespace {

TEST(SysexCodec, ChecksumOfTheChorusTypeExampleAndOfAMultipleOf128) {
  const ByteString example{0x01, 0x00, 0x00, 0x0C, 0x03};
  // The checksum makes address plus data plus checksum a multiple of 128: 01 + 0C + 03 = 16, and
  // 128 - 16 = 112 = 70h.
  EXPECT_EQ(RolandChecksum(example), 0x70);
  const ByteString wraps{0x7F, 0x01};  // sums to 128
  // A sum that is already a multiple of 128, or empty data, gives 0 rather than 128.
  EXPECT_EQ(RolandChecksum(wraps), 0x00);
  EXPECT_EQ(RolandChecksum(ByteString{}), 0x00);
}

TEST(SysexCodec, GoldenMessages) {
  EXPECT_EQ(BuildDt1(0x10, {0x01, 0x00, 0x00, 0x0C}, {0x03}),
            (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x01, 0x00, 0x00, 0x0C, 0x03, 0x70, 0xF7}));
  EXPECT_EQ(BuildDt1(0x11, {0x01, 0x00, 0x00, 0x0C}, {0x03}).at(2), 0x11);
  // Request for user tone 127: 05 7F 00 00, size 00 00 00 30.
  EXPECT_EQ(BuildRq1(0x10, {0x05, 0x7F, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x30}),
            (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x11, 0x05, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x4C, 0xF7}));
  // Universal messages carry 7F or 7E where Roland's carry 41, and they have no checksum. The
  // volume of 100 goes in the byte before F7.
  EXPECT_EQ(MasterVolume(100), (ByteString{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7}));
  EXPECT_EQ(IdentityRequest(), (ByteString{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(GeneralMidiOff(), (ByteString{0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7}));
  EXPECT_EQ(GeneralMidi1On(), (ByteString{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(GeneralMidi2On(), (ByteString{0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}));
}

TEST(SysexCodec, ParsedDt1GivesBackAddressDataAndBlock) {
  const ByteString data(48, 0x20);
  const auto msg = BuildDt1(0x17, {0x05, 0x7F, 0x00, 0x00}, data);
  const auto parsed = ParseDt1(msg);
  ASSERT_TRUE(parsed.ok()) << RefusalText(parsed.refusal);
  EXPECT_EQ(parsed.deviceId, 0x17);
  EXPECT_EQ(parsed.address, (SysexAddress{0x05, 0x7F, 0x00, 0x00}));
  EXPECT_EQ(parsed.data, data);
  // The address is also resolved to its block: 05 7F 00 00 is user tone 127.
  EXPECT_EQ(parsed.location.block, (BlockRef{BlockKind::UserTone, 127, 0}));
}

TEST(SysexCodec, EachReasonForRefusingAMessage) {
  const ByteString good = BuildDt1(0x10, {0x01, 0x00, 0x00, 0x0C}, {0x03});
  auto with = [&](std::size_t index, std::uint8_t value) {
    ByteString m = good;
    m[index] = value;
    return m;
  };
  struct Case {
    ByteString message;
    Dt1Refusal refusal;
  };
  // A valid one-data-byte message is 13 bytes long, so 12 is too short.
  ByteString shortMsg(good.begin(), good.begin() + 12);
  // The checksum is recomputed after the data byte is raised to 83h, so only the data-range check
  // can refuse this message.
  ByteString dataHigh = BuildDt1(0x10, {0x01, 0x00, 0x00, 0x0C}, {0x03});
  dataHigh[10] = 0x83;
  dataHigh[11] = RolandChecksum(ByteString{0x01, 0x00, 0x00, 0x0C, 0x83});
  const Case cases[] = {
      {shortMsg, Dt1Refusal::TooShort},
      {with(0, 0xF1), Dt1Refusal::NoStart},
      {with(1, 0x43), Dt1Refusal::NotRoland},
      {with(2, 0x90), Dt1Refusal::DeviceIdHigh},
      {with(4, 0x3D), Dt1Refusal::WrongModel},
      {with(5, 0x11), Dt1Refusal::NotDt1},
      {with(12, 0x00), Dt1Refusal::NoEnd},
      {dataHigh, Dt1Refusal::ByteAbove7F},
      {with(11, 0x71), Dt1Refusal::BadChecksum},
      {BuildDt1(0x10, {0x01, 0x00, 0x20, 0x00}, ByteString(33, 0)), Dt1Refusal::OutsideMap},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseDt1(c.message);
    EXPECT_EQ(parsed.refusal, c.refusal) << RefusalText(c.refusal);
    EXPECT_FALSE(parsed.ok());
  }
}

TEST(SysexCodec, Rq1ParsesOnlyWhenWholeAndSound) {
  // This is a request for size 00 00 05 00 at address 06 01 00 00.
  const auto rq = BuildRq1(0x10, {0x06, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x05, 0x00});
  const auto parsed = ParseRq1(rq);
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.size, (SysexAddress{0x00, 0x00, 0x05, 0x00}));
  ByteString bad = rq;
  // Flipping a bit of the last size byte leaves the checksum wrong.
  bad[13] ^= 1;
  EXPECT_FALSE(ParseRq1(bad).ok);
  // A DT1 message is not accepted as a request.
  EXPECT_FALSE(ParseRq1(BuildDt1(0x10, {0x05, 0, 0, 0}, {1})).ok);
}

TEST(SysexCodec, SplitKeepsWholeMessagesOnly) {
  const auto a = BuildDt1(0x10, {0x01, 0x00, 0x00, 0x0C}, {0x03});
  const ByteString b = IdentityRequest();
  ByteString joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  joined.push_back(0xF0);  // an unterminated tail is dropped
  joined.push_back(0x41);
  // Messages are cut at each F7. The trailing F0 41 has no F7, so it is dropped.
  const auto parts = SplitSysex(joined);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], a);
  EXPECT_EQ(parts[1], b);
}

}  // namespace
}  // namespace patchora
