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

TEST(AddressMap, SevenBitSizes) {
  EXPECT_EQ(SevenBitSize(128), (SysexAddress{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(SevenBitSize(27), (SysexAddress{0x00, 0x00, 0x00, 0x1B}));
}

}  // namespace
}  // namespace patchora
