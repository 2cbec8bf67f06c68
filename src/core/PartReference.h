#pragma once
// Part bytes 0-2 (and a tone's bytes 0-2, which name its source preset tone) name a tone or a
// drum kit as group, bank within the group and number: group 0 holds the user tones and the
// user kits, group 1 preset tone banks 1-2 (bank byte 0-1) and the instrument's own preset
// kits, group 2 preset tone banks 3-4 and the GM kits. The drum kit rows (DrumKits entries)
// are the two user kits, then the preset kits of group 1, then the GM kits.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/BlockSizes.h"

namespace patchora {

struct PartReferenceBytes {
  std::uint8_t group = 0;  // part byte 0
  std::uint8_t bank = 0;   // part byte 1: bank within the group
  std::uint8_t number = 0;
  friend bool operator==(const PartReferenceBytes&, const PartReferenceBytes&) = default;
};

inline constexpr std::size_t kPartReferenceLength = 3;  // part bytes 0-2
inline constexpr std::size_t kReferenceGroupOffset = 0;
inline constexpr std::size_t kReferenceBankOffset = 1;
inline constexpr std::size_t kReferenceNumberOffset = 2;
inline constexpr int kPresetKitsInFirstGroup = 11;  // group 1: the instrument's own kits
inline constexpr int kGmDrumKits = 9;               // group 2
inline constexpr int kFirstPresetKitRow = kUserDrumKits;
inline constexpr int kFirstGmKitRow = kFirstPresetKitRow + kPresetKitsInFirstGroup;
static_assert(kPresetKitsInFirstGroup + kGmDrumKits == kPresetDrumKits);

// The reference that makes a part play tone `number` (0-127) of tone bank `toneBank` (0 user,
// 1-4 preset): user 0/0, preset 1 1/0, preset 2 1/1, preset 3 2/0, preset 4 2/1. Empty outside
// those banks and numbers.
std::optional<PartReferenceBytes> PartReferenceOfTone(int toneBank, int number);
// The tone bank a reference's group and bank byte point into (group 0 with bank byte 0 or 1:
// the user bank). Empty for a group above 2 or a bank byte above 1.
std::optional<int> ToneBankOfReference(int group, int bankInGroup);

// The reference that makes a drum part play the kit of drum kit row `row` (0-21): rows 0-1
// 0/0/row, rows 2-12 1/0/row-2, rows 13-21 2/0/row-13. Empty for any other row.
std::optional<PartReferenceBytes> PartReferenceOfDrumRow(int row);
// The drum kit row a drum part's group and number select; empty when they name no kit.
std::optional<int> DrumRowOfReference(int group, int number);

}  // namespace patchora
