#include "core/SysexAddress.h"

#include <array>

#include "core/BlockSizes.h"

namespace patchora {
namespace {

constexpr PackedAddress kLastByteSpan = 0x80;      // one step in address byte 2
constexpr PackedAddress kSecondByteSpan = 0x4000;  // one step in address byte 1

constexpr PackedAddress Pack(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2) {
  return (PackedAddress{a0} << 21) | (PackedAddress{a1} << 14) | (PackedAddress{a2} << 7);
}

// The instrument's memory, in address order. A drum kit's block 0 and its key blocks 1-4 differ
// in size, so each drum area has a row for block 0 and one for the key blocks.
constexpr std::array<AddressArea, 11> kAreas{{
    {BlockKind::System, Pack(0x00, 0x00, 0x00), 1, kLastByteSpan, 0, 1, kLastByteSpan, kSystemBlockSize},
    {BlockKind::PerformanceCommon, Pack(0x01, 0x00, 0x00), 1, kLastByteSpan, 0, 1, kLastByteSpan,
     kPerformanceCommonSize},
    {BlockKind::Part, Pack(0x01, 0x00, kPartAddressBase), kPartCount, kLastByteSpan, 0, 1, kLastByteSpan, kPartSize},
    {BlockKind::PartTone, Pack(0x02, 0x00, 0x00), kPartCount, kSecondByteSpan, 0, 1, kLastByteSpan, kToneSize},
    {BlockKind::TempDrumBlock, Pack(0x03, 0x00, 0x00), kTemporaryDrumKits, kSecondByteSpan, 0, 1, kLastByteSpan,
     kDrumBlock0Size},
    {BlockKind::TempDrumBlock, Pack(0x03, 0x00, 0x01), kTemporaryDrumKits, kSecondByteSpan, 1,
     kDrumBlocksPerKit - 1, kLastByteSpan, kDrumKeyBlockSize},
    {BlockKind::UserPerformanceCommon, Pack(0x04, 0x00, 0x00), kBankSize, kSecondByteSpan, 0, 1, kLastByteSpan,
     kPerformanceCommonSize},
    {BlockKind::UserPart, Pack(0x04, 0x00, kPartAddressBase), kBankSize, kSecondByteSpan, 0, kPartCount,
     kLastByteSpan, kPartSize},
    {BlockKind::UserTone, Pack(0x05, 0x00, 0x00), kBankSize, kSecondByteSpan, 0, 1, kLastByteSpan, kToneSize},
    {BlockKind::UserDrumBlock, Pack(0x06, 0x00, 0x00), kUserDrumKits, kSecondByteSpan, 0, 1, kLastByteSpan,
     kDrumBlock0Size},
    {BlockKind::UserDrumBlock, Pack(0x06, 0x00, 0x01), kUserDrumKits, kSecondByteSpan, 1, kDrumBlocksPerKit - 1,
     kLastByteSpan, kDrumKeyBlockSize},
}};

static_assert([] {
  for (const auto& area : kAreas)
    if (area.blockSize > kLastByteSpan || area.subStride * static_cast<PackedAddress>(area.subCount) > area.indexStride)
      return false;
  return true;
}(), "a block runs into its neighbour");

bool HoldsBlock(const AddressArea& area, const BlockRef& b) {
  return area.kind == b.kind && b.index >= 0 && b.index < area.count && b.sub >= area.subFirst &&
         b.sub < area.subFirst + area.subCount;
}

const AddressArea* AreaOf(const BlockRef& b) {
  for (const auto& area : kAreas)
    if (HoldsBlock(area, b)) return &area;
  return nullptr;
}

// The row whose arithmetic places a block of this kind and sub, inside the map or not: the last
// row of the kind that starts at or below the sub (the first row of the kind for a lower sub).
const AddressArea* RowFor(const BlockRef& b) {
  const AddressArea* row = nullptr;
  for (const auto& area : kAreas)
    if (area.kind == b.kind && (row == nullptr || area.subFirst <= b.sub)) row = &area;
  return row;
}

}  // namespace

std::span<const AddressArea> AddressAreas() { return kAreas; }

SysexAddress Unpack(PackedAddress packed) {
  return {static_cast<std::uint8_t>((packed >> 21) & 0x7F), static_cast<std::uint8_t>((packed >> 14) & 0x7F),
          static_cast<std::uint8_t>((packed >> 7) & 0x7F), static_cast<std::uint8_t>(packed & 0x7F)};
}

bool IsValidBlock(const BlockRef& b) { return AreaOf(b) != nullptr; }

std::size_t BlockSize(const BlockRef& b) {
  const AddressArea* area = AreaOf(b);
  return area ? area->blockSize : 0;
}

SysexAddress AddressOf(const BlockRef& b, std::uint8_t offset) {
  // A block outside the map gets the address its indexes give, which nothing in the map answers.
  const AddressArea* area = RowFor(b);
  if (area == nullptr) return {};
  const auto steps = [](int n, PackedAddress stride) {
    return static_cast<PackedAddress>(static_cast<std::uint8_t>(n)) * stride;
  };
  SysexAddress address = Unpack(area->base + steps(b.index, area->indexStride) +
                                steps(b.sub - area->subFirst, area->subStride));
  address[3] = offset;
  return address;
}

SysexAddress SevenBitSize(std::size_t count) {
  return Unpack(static_cast<PackedAddress>(count & 0x0FFFFFFF));
}

SysexAddress RequestSizeOf(const BlockRef& b) { return SevenBitSize(BlockSize(b)); }

std::optional<BlockLocation> LocateAddress(const SysexAddress& a, std::size_t length) {
  if (length == 0) return std::nullopt;
  for (auto byte : a)
    if (byte > 0x7F) return std::nullopt;
  const PackedAddress packed = Pack(a[0], a[1], a[2]) | a[3];
  for (const auto& area : kAreas) {
    if (packed < area.base) continue;
    const PackedAddress relative = packed - area.base;
    const PackedAddress index = relative / area.indexStride;
    const PackedAddress withinIndex = relative % area.indexStride;
    const PackedAddress sub = withinIndex / area.subStride;
    const std::size_t offset = withinIndex % area.subStride;
    if (index >= static_cast<PackedAddress>(area.count) || sub >= static_cast<PackedAddress>(area.subCount)) continue;
    if (offset + length > area.blockSize) return std::nullopt;
    return BlockLocation{
        BlockRef{area.kind, static_cast<int>(index), area.subFirst + static_cast<int>(sub)}, offset};
  }
  return std::nullopt;
}

}  // namespace patchora
