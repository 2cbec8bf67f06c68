// The simulated instrument reads its addresses with a decoding of its own. The program's map and
// the instrument's reading must agree on every address: where one of them is wrong, the
// program would write to, or ask for, a place the instrument does not mean.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/SysexAddress.h"
#include "sim/SimAddressDecoder.h"

namespace patchora {
namespace {

// The instrument's area for each block kind of the program.
SimArea SimAreaOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::System: return SimArea::System;
    case BlockKind::PerformanceCommon: return SimArea::TempCommon;
    case BlockKind::Part: return SimArea::TempPart;
    case BlockKind::PartTone: return SimArea::TempTone;
    case BlockKind::TempDrumBlock: return SimArea::TempDrum;
    case BlockKind::UserPerformanceCommon: return SimArea::UserCommon;
    case BlockKind::UserPart: return SimArea::UserPart;
    case BlockKind::UserTone: return SimArea::UserTone;
    case BlockKind::UserDrumBlock: return SimArea::UserDrum;
  }
  return SimArea::System;
}

// What the two readings disagree on; empty when they agree.
std::string Disagreement(const SysexAddress& address, std::size_t length) {
  const auto program = LocateAddress(address, length);
  const auto instrument = DecodeSimAddress(address, length);
  if (program.has_value() != instrument.has_value())
    return program ? "only the program takes it" : "only the instrument takes it";
  if (!program) return "";
  const BlockLocation stored = SimStorageOf(*instrument);
  if (!(stored == *program)) return "they name different blocks or offsets";
  if (BlockSize(program->block) != instrument->blockSize) return "they give different block sizes";
  return "";
}

std::string Hex(const SysexAddress& a) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const auto byte : a) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
    text += ' ';
  }
  return text;
}

// Every first, second and third address byte of the areas and beyond them, with the last
// byte at each block's first byte, both sides of every block size and the last 7-bit offset;
// one and two bytes long.
TEST(SimAddressAgreement, TheInstrumentAndTheProgramReadEveryAddressAlike) {
  constexpr std::array<std::uint8_t, 14> kLastBytes{0x00, 0x01, 0x1A, 0x1B, 0x20, 0x21, 0x24,
                                                    0x25, 0x2F, 0x30, 0x4A, 0x4B, 0x7E, 0x7F};
  std::size_t blockStarts = 0;
  int failures = 0;
  for (std::uint8_t a0 = 0; a0 <= 0x08; ++a0)
    for (std::uint8_t a1 = 0; a1 <= 0x7F; ++a1)
      for (std::uint8_t a2 = 0; a2 <= 0x7F; ++a2) {
        for (const std::uint8_t a3 : kLastBytes)
          for (const std::size_t length : {std::size_t{1}, std::size_t{2}}) {
            const SysexAddress address{a0, a1, a2, a3};
            const std::string why = Disagreement(address, length);
            if (!why.empty() && ++failures <= 20) ADD_FAILURE() << Hex(address) << "x" << length << ": " << why;
          }
        if (LocateAddress({a0, a1, a2, 0}, 1)) ++blockStarts;
      }
  EXPECT_EQ(failures, 0);
  // 1 system, 1 common, 16 parts, 16 part tones, 2 x 5 temporary kit blocks, 128 user
  // performances with 16 parts each, 128 user tones, 2 x 5 user kit blocks.
  EXPECT_EQ(blockStarts, 1u + 1 + 16 + 16 + 10 + 128 * 17 + 128 + 10);
}

TEST(SimAddressAgreement, BothRefuseBytesAboveSevenBitsAndEmptyWrites) {
  const SysexAddress cases[] = {{0x80, 0x00, 0x00, 0x00}, {0x05, 0x80, 0x00, 0x00},
                                {0x04, 0x00, 0x90, 0x00}, {0x00, 0x00, 0x00, 0x80}};
  for (const auto& address : cases) {
    EXPECT_FALSE(LocateAddress(address, 1)) << Hex(address);
    EXPECT_FALSE(DecodeSimAddress(address, 1)) << Hex(address);
  }
  EXPECT_FALSE(LocateAddress({0x05, 0x00, 0x00, 0x00}, 0));
  EXPECT_FALSE(DecodeSimAddress({0x05, 0x00, 0x00, 0x00}, 0));
}

// The addresses the instrument gives its blocks in its replies are the program's addresses of
// the same blocks, for every block of every area; one past an area's last number or block it
// has no address.
TEST(SimAddressAgreement, TheInstrumentAddressesEveryBlockAsTheProgramDoes) {
  for (const AddressArea& area : AddressAreas()) {
    const SimArea simArea = SimAreaOf(area.kind);
    for (int index = 0; index < area.count; ++index)
      for (int sub = area.subFirst; sub < area.subFirst + area.subCount; ++sub) {
        const auto encoded = EncodeSimAddress(simArea, index, sub);
        ASSERT_TRUE(encoded.has_value()) << static_cast<int>(area.kind) << " " << index << " " << sub;
        EXPECT_EQ(*encoded, AddressOf(BlockRef{area.kind, index, sub}));
      }
    EXPECT_FALSE(EncodeSimAddress(simArea, area.count, area.subFirst)) << static_cast<int>(area.kind);
  }
  EXPECT_FALSE(EncodeSimAddress(SimArea::TempDrum, 0, 5));
  EXPECT_FALSE(EncodeSimAddress(SimArea::UserPart, 0, 16));
  EXPECT_FALSE(EncodeSimAddress(SimArea::System, 1, 0));
}

}  // namespace
}  // namespace patchora
