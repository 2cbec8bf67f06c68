#pragma once
// The instrument image: the edit buffer (the instrument's temporary area), the user and
// preset banks, the drum kits, the system block, the current selections and the device ID.
// One Instrument is created by the composition root and passed by reference.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "core/SysexAddress.h"

namespace patchora {

// The temporary area. An empty ByteString means the block was never received or loaded.
struct RsBuffer {
  ByteString PerformanceCommon;                        // 75 bytes
  std::array<ByteString, kPartCount> Parts;            // 33 bytes each
  std::array<ByteString, kPartCount> PartTones;        // 48 bytes each
  std::array<std::string, kPartCount> PartToneNames;   // bytes 4-15 of the PartTones entry
  std::array<ByteString, kDrumKitBlockEntries> DrumKitBlocks;  // block b of kit k at k + 2b
};

struct PerformanceRecord {
  std::string Name;  // bytes 0-11 of Common
  ByteString Common;
  std::array<ByteString, kPartCount> Parts;
};
using PerformanceBank = std::array<PerformanceRecord, kBankSize>;

struct ToneRecord {
  std::string Name;  // bytes 4-15 of Data
  ByteString Data;
};
using ToneBank = std::array<ToneRecord, kBankSize>;

struct DrumKitRecord {
  std::array<ByteString, kDrumBlocksPerKit> Blocks;  // block 0: 37 bytes, 1-4: 128 bytes
  std::string Name() const;                          // bytes 2-13 of block 0
};

struct Selections {
  int CurrentPart = 0;               // 0-15
  int CurrentDrumKit = 0;            // 0-1
  int CurrentDrumBlock = 0;          // 0-3, block = value + 1
  int CurrentPerformanceBank = 0;    // 0-1
  int CurrentPerformanceNumber = 0;  // 0-127
  int CurrentToneBank = 0;           // 0-4
  int CurrentToneNumber = 0;         // 0-127
};

inline constexpr std::uint8_t kDefaultDeviceId = 0x10;

struct Instrument {
  RsBuffer Buffer;
  std::array<PerformanceBank, kPerformanceBankCount> PerformanceBanks;  // 0 user, 1 preset
  std::array<ToneBank, kToneBankCount> ToneBanks;                        // 0 user, 1-4 preset
  std::array<DrumKitRecord, kDrumKitCount> DrumKits;                     // 0-1 user, 2-21 preset
  ByteString SystemBlock;
  Selections Current;
  std::uint8_t DeviceId = kDefaultDeviceId;
};

// The entry of RsBuffer::DrumKitBlocks that holds block `block` of temporary kit `kit`.
constexpr int DrumKitBlockIndex(int kit, int block) { return kit + 2 * block; }

// The storage of a block of the address map; nullptr for a block outside the map.
ByteString* BlockData(Instrument& inst, const BlockRef& block);
const ByteString* BlockData(const Instrument& inst, const BlockRef& block);

// Replaces a whole block and refreshes the names that mirror it (PartToneNames, the bank
// record's Name). Returns false, changing nothing, when the block is outside the map or the
// data is not exactly the block's size.
bool StoreBlock(Instrument& inst, const BlockRef& block, const ByteString& data);

// Writes bytes into a block at an offset (a single parameter or a two-byte value). A block
// that is empty or too short is left alone (returns false); names are refreshed.
bool StoreBytes(Instrument& inst, const BlockLocation& where, const ByteString& bytes);

// Bank record updates that keep Name equal to the block's name bytes.
void StorePerformanceCommon(PerformanceRecord& record, const ByteString& common);
void StoreToneData(ToneRecord& record, const ByteString& data);
// Refreshes PartToneNames[part] from PartTones[part].
void RefreshPartToneName(RsBuffer& buffer, int part);

// Running preset tone number 1-512 over the four preset tone banks.
struct PresetTonePlace {
  int bank = 1;    // 1-4
  int number = 0;  // 0-127
  friend bool operator==(const PresetTonePlace&, const PresetTonePlace&) = default;
};
std::optional<PresetTonePlace> PresetToneFromRunningNumber(int running);
int RunningToneNumber(int bank, int number);

// Part tone reference: tone bytes 0-2 name the source preset tone (see core/PartReference.h).
// Empty when the bytes do not name one of the preset banks 1-4.
std::optional<PresetTonePlace> PartToneReference(const ByteString& tone);

}  // namespace patchora
