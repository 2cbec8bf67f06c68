#pragma once
// Raw bank images: the blocks of a bank without SysEx framing, one fixed-size record after
// another (record k at byte k times the record size). They are the format of the bank files
// in the data folder and are also accepted by the data file loader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "core/Instrument.h"

namespace patchora {

inline constexpr std::size_t kPerformanceRecordSize = kPerformanceCommonSize + kPartCount * kPartSize;  // 603
inline constexpr std::size_t kToneRecordSize = kToneSize;                                               // 48
inline constexpr std::size_t kDrumKitRecordSize = kDrumBlock0Size + 4 * kDrumKeyBlockSize;              // 549
inline constexpr std::size_t kPerformanceBankImageSize = kPerformanceRecordSize * kBankSize;  // 77184
inline constexpr std::size_t kToneBankImageSize = kToneRecordSize * kBankSize;                // 6144
inline constexpr std::size_t kDrumKitBankImageSize = kDrumKitRecordSize * kUserDrumKits;      // 1098

// One record's bytes in file order. Blocks are taken as they are, so an empty or short block
// makes the record short; callers compare the length with the record size.
ByteString PerformanceRecordImage(const PerformanceRecord& record);
ByteString DrumKitRecordImage(const DrumKitRecord& kit);

// The images of whole banks in record order (user drum kits: DrumKits entries 0 and 1).
ByteString BuildPerformanceBankImage(const PerformanceBank& bank);
ByteString BuildToneBankImage(const ToneBank& bank);
ByteString BuildDrumKitBankImage(const Instrument& inst);

// True when any byte is above 7Fh, which no instrument block may hold.
bool HasByteAbove7F(std::span<const std::uint8_t> bytes);

// Counts of what a raw image gave.
struct RawReadCount {
  int records = 0;  // records filled
  int refused = 0;  // whole records present but holding a byte above 7Fh
};

// Fill a bank from a raw image. Record k is filled (names included) when the image holds all
// its bytes and none is above 7Fh; every other record is left empty.
RawReadCount ReadPerformanceBankImage(std::span<const std::uint8_t> image, PerformanceBank& bank);
RawReadCount ReadToneBankImage(std::span<const std::uint8_t> image, ToneBank& bank);
// The user drum kits (DrumKits entries 0 and 1). A kit the image does not hold whole and sound
// keeps its current content, so the kits never end up empty from a short file.
RawReadCount ReadDrumKitBankImage(std::span<const std::uint8_t> image, Instrument& inst);

}  // namespace patchora
