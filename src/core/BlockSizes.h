#pragma once
// Sizes and name positions of the instrument's block kinds.
#include <cstddef>

namespace patchora {

inline constexpr std::size_t kSystemBlockSize = 27;
inline constexpr std::size_t kPerformanceCommonSize = 75;
inline constexpr std::size_t kPartSize = 33;
inline constexpr std::size_t kToneSize = 48;
inline constexpr std::size_t kDrumBlock0Size = 37;
inline constexpr std::size_t kDrumKeyBlockSize = 128;

inline constexpr std::size_t kNameLength = 12;
inline constexpr std::size_t kPerformanceNameOffset = 0;
inline constexpr std::size_t kToneNameOffset = 4;
inline constexpr std::size_t kDrumNameOffset = 2;

inline constexpr int kPartCount = 16;
inline constexpr int kBankSize = 128;
inline constexpr int kDrumBlocksPerKit = 5;     // block 0 (common) and key blocks 1-4
inline constexpr int kTemporaryDrumKits = 2;
inline constexpr int kUserDrumKits = 2;
inline constexpr int kPresetDrumKits = 20;
inline constexpr int kDrumKitCount = kUserDrumKits + kPresetDrumKits;  // DrumKits entries 0-21
inline constexpr int kDrumKitBlockEntries = kTemporaryDrumKits * kDrumBlocksPerKit;  // 10
inline constexpr int kPerformanceBankCount = 2;  // 0 user, 1 preset
inline constexpr int kToneBankCount = 5;         // 0 user, 1-4 preset
inline constexpr int kPresetToneCount = 512;

// DT1 framing: header (5) + command (1) + address (4) + checksum (1) + F7 (1).
inline constexpr std::size_t kDt1Overhead = 12;
// A DT1's data begin after F0 41 device 00 3C 12 and the four address bytes.
inline constexpr std::size_t kDt1DataStart = 10;
inline constexpr std::size_t kRq1Length = 16;

// Whole DT1 messages of each block kind: data plus framing. The receiver and the file loaders
// tell the block kinds apart by these lengths.
inline constexpr std::size_t kSystemMessage = kSystemBlockSize + kDt1Overhead;          // 39
inline constexpr std::size_t kCommonMessage = kPerformanceCommonSize + kDt1Overhead;    // 87
inline constexpr std::size_t kPartMessage = kPartSize + kDt1Overhead;                   // 45
inline constexpr std::size_t kToneMessage = kToneSize + kDt1Overhead;                   // 60
inline constexpr std::size_t kDrumBlock0Message = kDrumBlock0Size + kDt1Overhead;       // 49
inline constexpr std::size_t kDrumKeyBlockMessage = kDrumKeyBlockSize + kDt1Overhead;   // 140

inline constexpr std::size_t DrumBlockSize(int block) {
  return block == 0 ? kDrumBlock0Size : kDrumKeyBlockSize;
}

}  // namespace patchora
