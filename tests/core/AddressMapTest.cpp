#include <gtest/gtest.h>

#include "core/SysexAddress.h"

namespace patchora {
namespace {

struct AddressCase {
  BlockRef block;
  SysexAddress address;
  SysexAddress requestSize;
};

// Every block kind at the edges of its indexes (part 15, performance/tone 127, kit 1, block 4).
const AddressCase kAddressCases[] = {
    {{BlockKind::System, 0, 0}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x1B}},
    {{BlockKind::PerformanceCommon, 0, 0}, {0x01, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x4B}},
    {{BlockKind::Part, 0, 0}, {0x01, 0x00, 0x10, 0x00}, {0x00, 0x00, 0x00, 0x21}},
    {{BlockKind::Part, 15, 0}, {0x01, 0x00, 0x1F, 0x00}, {0x00, 0x00, 0x00, 0x21}},
    {{BlockKind::PartTone, 15, 0}, {0x02, 0x0F, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x30}},
    {{BlockKind::TempDrumBlock, 1, 0}, {0x03, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x25}},
    {{BlockKind::TempDrumBlock, 1, 4}, {0x03, 0x01, 0x04, 0x00}, {0x00, 0x00, 0x01, 0x00}},
    {{BlockKind::UserPerformanceCommon, 127, 0}, {0x04, 0x7F, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x4B}},
    {{BlockKind::UserPart, 127, 15}, {0x04, 0x7F, 0x1F, 0x00}, {0x00, 0x00, 0x00, 0x21}},
    {{BlockKind::UserTone, 127, 0}, {0x05, 0x7F, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x30}},
    {{BlockKind::UserDrumBlock, 1, 0}, {0x06, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x25}},
    {{BlockKind::UserDrumBlock, 1, 4}, {0x06, 0x01, 0x04, 0x00}, {0x00, 0x00, 0x01, 0x00}},
};

TEST(AddressMap, EveryBlockKindHasItsAddressAndRequestSizeAndLocatesBack) {
  for (const auto& c : kAddressCases) {
    SCOPED_TRACE(static_cast<int>(c.block.kind) * 1000 + c.block.index * 10 + c.block.sub);
    EXPECT_EQ(AddressOf(c.block), c.address);
    EXPECT_EQ(RequestSizeOf(c.block), c.requestSize);
    const auto where = LocateAddress(c.address, BlockSize(c.block));
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(where->block, c.block);
    EXPECT_EQ(where->offset, 0u);
  }
}

TEST(AddressMap, ParameterOffsetsGoIntoTheLastByte) {
  EXPECT_EQ(AddressOf({BlockKind::PerformanceCommon, 0, 0}, 0x0C), (SysexAddress{0x01, 0x00, 0x00, 0x0C}));
  EXPECT_EQ(AddressOf({BlockKind::PartTone, 2, 0}, 1), (SysexAddress{0x02, 0x02, 0x00, 0x01}));
  EXPECT_EQ(AddressOf({BlockKind::System, 0, 0}, 25), (SysexAddress{0x00, 0x00, 0x00, 0x19}));
  const auto where = LocateAddress({0x01, 0x00, 0x11, 0x01}, 2);  // tone number of part 2, two bytes
  ASSERT_TRUE(where.has_value());
  EXPECT_EQ(where->block, (BlockRef{BlockKind::Part, 1, 0}));
  EXPECT_EQ(where->offset, 1u);
}

TEST(AddressMap, AddressesOutsideTheMapAreRefused) {
  struct Outside {
    SysexAddress address;
    std::size_t length;
  };
  const Outside cases[] = {
      {{0x07, 0x00, 0x00, 0x00}, 1},   // no such area
      {{0x01, 0x00, 0x20, 0x00}, 33},  // part 17
      {{0x01, 0x00, 0x05, 0x00}, 1},   // between common and parts
      {{0x02, 0x10, 0x00, 0x00}, 48},  // tone of part 17
      {{0x03, 0x02, 0x00, 0x00}, 37},  // temporary kit 2
      {{0x03, 0x00, 0x05, 0x00}, 1},   // drum block 5
      {{0x06, 0x02, 0x00, 0x00}, 37},  // user kit 2
      {{0x00, 0x00, 0x00, 0x1A}, 2},   // runs past the system block's end
      {{0x05, 0x00, 0x00, 0x00}, 49},  // one byte longer than a tone
      {{0x05, 0x00, 0x00, 0x00}, 0},   // nothing to store
      {{0x05, 0x80, 0x00, 0x00}, 1},   // not a 7-bit byte
  };
  for (const auto& c : cases) EXPECT_FALSE(LocateAddress(c.address, c.length).has_value());
}

// Every area of the table, at its first and last block and their first and last byte: the
// address of a byte locates back to the same block and offset, the request size is the block
// size, and the address one past the area's last byte belongs to no block.
TEST(AddressMap, EveryAreaRoundTripsAtItsEdgesAndEndsWhereItsLastBlockEnds) {
  std::size_t areas = 0;
  for (const AddressArea& area : AddressAreas()) {
    ++areas;
    const BlockRef first{area.kind, 0, area.subFirst};
    const BlockRef last{area.kind, area.count - 1, area.subFirst + area.subCount - 1};
    for (const BlockRef& block : {first, last}) {
      SCOPED_TRACE(static_cast<int>(block.kind) * 1000 + block.index * 10 + block.sub);
      ASSERT_TRUE(IsValidBlock(block));
      ASSERT_EQ(BlockSize(block), area.blockSize);
      EXPECT_EQ(RequestSizeOf(block), SevenBitSize(area.blockSize));
      const std::size_t lastByte = area.blockSize - 1;
      for (const std::size_t offset : {std::size_t{0}, lastByte}) {
        const auto where = LocateAddress(AddressOf(block, static_cast<std::uint8_t>(offset)), 1);
        ASSERT_TRUE(where.has_value()) << offset;
        EXPECT_EQ(where->block, block);
        EXPECT_EQ(where->offset, offset);
      }
      EXPECT_FALSE(LocateAddress(AddressOf(block, static_cast<std::uint8_t>(lastByte)), 2).has_value());
    }
    // One past the last byte of the last block: the last byte's address plus one, carried
    // into the next address byte where the block fills all 128 offsets.
    const SysexAddress lastAddress = AddressOf(last, static_cast<std::uint8_t>(area.blockSize - 1));
    const PackedAddress packed = (PackedAddress{lastAddress[0]} << 21) | (PackedAddress{lastAddress[1]} << 14) |
                                 (PackedAddress{lastAddress[2]} << 7) | lastAddress[3];
    const SysexAddress past = Unpack(packed + 1);
    SCOPED_TRACE(static_cast<int>(past[1]) * 1000 + static_cast<int>(past[2]));
    EXPECT_FALSE(LocateAddress(past, 1).has_value());
    EXPECT_FALSE(IsValidBlock(BlockRef{area.kind, area.count, area.subFirst}));
  }
  EXPECT_EQ(areas, 11u);  // system, common, parts, part tones, user common/parts/tones, 2 x 2 drum
}

TEST(AddressMap, SevenBitSizes) {
  EXPECT_EQ(SevenBitSize(128), (SysexAddress{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(SevenBitSize(27), (SysexAddress{0x00, 0x00, 0x00, 0x1B}));
}

}  // namespace
}  // namespace patchora
