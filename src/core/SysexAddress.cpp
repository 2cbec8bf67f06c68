#include "core/SysexAddress.h"

#include "core/BlockSizes.h"

namespace patchora {
namespace {

constexpr std::uint8_t kAreaSystem = 0x00;
constexpr std::uint8_t kAreaTempPerformance = 0x01;
constexpr std::uint8_t kAreaTempTone = 0x02;
constexpr std::uint8_t kAreaTempDrum = 0x03;
constexpr std::uint8_t kAreaUserPerformance = 0x04;
constexpr std::uint8_t kAreaUserTone = 0x05;
constexpr std::uint8_t kAreaUserDrum = 0x06;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

bool IsValidBlock(const BlockRef& b) {
  switch (b.kind) {
    case BlockKind::System:
    case BlockKind::PerformanceCommon:
      return true;
    case BlockKind::Part:
    case BlockKind::PartTone:
      return InRange(b.index, 0, kPartCount - 1);
    case BlockKind::TempDrumBlock:
      return InRange(b.index, 0, kTemporaryDrumKits - 1) && InRange(b.sub, 0, kDrumBlocksPerKit - 1);
    case BlockKind::UserPerformanceCommon:
    case BlockKind::UserTone:
      return InRange(b.index, 0, kBankSize - 1);
    case BlockKind::UserPart:
      return InRange(b.index, 0, kBankSize - 1) && InRange(b.sub, 0, kPartCount - 1);
    case BlockKind::UserDrumBlock:
      return InRange(b.index, 0, kUserDrumKits - 1) && InRange(b.sub, 0, kDrumBlocksPerKit - 1);
  }
  return false;
}

std::size_t BlockSize(const BlockRef& b) {
  if (!IsValidBlock(b)) return 0;
  switch (b.kind) {
    case BlockKind::System: return kSystemBlockSize;
    case BlockKind::PerformanceCommon:
    case BlockKind::UserPerformanceCommon: return kPerformanceCommonSize;
    case BlockKind::Part:
    case BlockKind::UserPart: return kPartSize;
    case BlockKind::PartTone:
    case BlockKind::UserTone: return kToneSize;
    case BlockKind::TempDrumBlock:
    case BlockKind::UserDrumBlock: return DrumBlockSize(b.sub);
  }
  return 0;
}

SysexAddress AddressOf(const BlockRef& b, std::uint8_t offset) {
  const auto idx = static_cast<std::uint8_t>(b.index);
  const auto sub = static_cast<std::uint8_t>(b.sub);
  switch (b.kind) {
    case BlockKind::System: return {kAreaSystem, 0, 0, offset};
    case BlockKind::PerformanceCommon: return {kAreaTempPerformance, 0, 0, offset};
    case BlockKind::Part:
      return {kAreaTempPerformance, 0, static_cast<std::uint8_t>(kPartAddressBase + idx), offset};
    case BlockKind::PartTone: return {kAreaTempTone, idx, 0, offset};
    case BlockKind::TempDrumBlock: return {kAreaTempDrum, idx, sub, offset};
    case BlockKind::UserPerformanceCommon: return {kAreaUserPerformance, idx, 0, offset};
    case BlockKind::UserPart:
      return {kAreaUserPerformance, idx, static_cast<std::uint8_t>(kPartAddressBase + sub), offset};
    case BlockKind::UserTone: return {kAreaUserTone, idx, 0, offset};
    case BlockKind::UserDrumBlock: return {kAreaUserDrum, idx, sub, offset};
  }
  return {};
}

SysexAddress SevenBitSize(std::size_t count) {
  return {static_cast<std::uint8_t>((count >> 21) & 0x7F), static_cast<std::uint8_t>((count >> 14) & 0x7F),
          static_cast<std::uint8_t>((count >> 7) & 0x7F), static_cast<std::uint8_t>(count & 0x7F)};
}

SysexAddress RequestSizeOf(const BlockRef& b) { return SevenBitSize(BlockSize(b)); }

std::optional<BlockLocation> LocateAddress(const SysexAddress& a, std::size_t length) {
  if (length == 0) return std::nullopt;
  for (auto byte : a)
    if (byte > 0x7F) return std::nullopt;
  BlockRef b;
  switch (a[0]) {
    case kAreaSystem:
      if (a[1] != 0 || a[2] != 0) return std::nullopt;
      b = {BlockKind::System, 0, 0};
      break;
    case kAreaTempPerformance:
      if (a[1] != 0) return std::nullopt;
      if (a[2] == 0) b = {BlockKind::PerformanceCommon, 0, 0};
      else if (a[2] >= kPartAddressBase) b = {BlockKind::Part, a[2] - kPartAddressBase, 0};
      else return std::nullopt;
      break;
    case kAreaTempTone:
      if (a[2] != 0) return std::nullopt;
      b = {BlockKind::PartTone, a[1], 0};
      break;
    case kAreaTempDrum: b = {BlockKind::TempDrumBlock, a[1], a[2]}; break;
    case kAreaUserPerformance:
      if (a[2] == 0) b = {BlockKind::UserPerformanceCommon, a[1], 0};
      else if (a[2] >= kPartAddressBase) b = {BlockKind::UserPart, a[1], a[2] - kPartAddressBase};
      else return std::nullopt;
      break;
    case kAreaUserTone:
      if (a[2] != 0) return std::nullopt;
      b = {BlockKind::UserTone, a[1], 0};
      break;
    case kAreaUserDrum: b = {BlockKind::UserDrumBlock, a[1], a[2]}; break;
    default: return std::nullopt;
  }
  if (!IsValidBlock(b)) return std::nullopt;
  const std::size_t offset = a[3];
  if (offset + length > BlockSize(b)) return std::nullopt;
  return BlockLocation{b, offset};
}

}  // namespace patchora
