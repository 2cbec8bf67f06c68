#pragma once
// The instrument's address map: every block of the temporary area, the user memory and
// the system settings has a 4-byte address of 7-bit bytes; parameter k of a block is the
// block's address with k in its last byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace patchora {

using SysexAddress = std::array<std::uint8_t, 4>;

enum class BlockKind {
  System,                 // 00 00 00 00
  PerformanceCommon,      // 01 00 00 00
  Part,                   // 01 00 (10h+p) 00, index = part
  PartTone,               // 02 p 00 00, index = part
  TempDrumBlock,          // 03 k b 00, index = kit, sub = block
  UserPerformanceCommon,  // 04 n 00 00, index = performance
  UserPart,               // 04 n (10h+p) 00, index = performance, sub = part
  UserTone,               // 05 n 00 00, index = tone
  UserDrumBlock,          // 06 k b 00, index = kit, sub = block
};

struct BlockRef {
  BlockKind kind = BlockKind::System;
  int index = 0;
  int sub = 0;
  friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// A byte position inside a block.
struct BlockLocation {
  BlockRef block;
  std::size_t offset = 0;
  friend bool operator==(const BlockLocation&, const BlockLocation&) = default;
};

inline constexpr std::uint8_t kPartAddressBase = 0x10;

// An address as one number: the four 7-bit bytes side by side (a[0] << 21 | ... | a[3]).
using PackedAddress = std::uint32_t;
SysexAddress Unpack(PackedAddress packed);

// One area of the map: `count` blocks (the index) of `subCount` blocks each (the sub,
// numbered from `subFirst`), all `blockSize` bytes long. Block (index, sub) starts at
// base + index * indexStride + (sub - subFirst) * subStride; byte k of a block is its start
// plus k. A drum kit's block 0 and its key blocks 1-4 differ in size and so are two areas.
struct AddressArea {
  BlockKind kind;
  PackedAddress base;
  int count;
  PackedAddress indexStride;
  int subFirst;
  int subCount;
  PackedAddress subStride;
  std::size_t blockSize;
};

// Every area of the map in address order; AddressOf, LocateAddress, BlockSize and
// RequestSizeOf are lookups in this table.
std::span<const AddressArea> AddressAreas();

// True when the block's indexes lie inside the map.
bool IsValidBlock(const BlockRef& block);
// Size in bytes of the block (27, 75, 33, 48, 37 or 128); 0 for an invalid block.
std::size_t BlockSize(const BlockRef& block);
// The block's address; offset goes into the last byte.
SysexAddress AddressOf(const BlockRef& block, std::uint8_t offset = 0);
// The 7-bit RQ1 size that asks for the whole block (00 00 00 1B ... 00 00 01 00).
SysexAddress RequestSizeOf(const BlockRef& block);
// The RQ1 size that asks for a whole user drum kit, blocks 0-4.
inline constexpr SysexAddress kWholeDrumKitRequestSize{0x00, 0x00, 0x05, 0x00};

// Writes a byte count as a 4-byte 7-bit size (128 -> 00 00 01 00).
SysexAddress SevenBitSize(std::size_t count);

// Where `length` bytes written at `address` land. Empty when the address is not in the map
// or the bytes would run past the end of the block.
std::optional<BlockLocation> LocateAddress(const SysexAddress& address, std::size_t length);

}  // namespace patchora
