#pragma once
// The table behind the preset drum kits: one entry per preset kit P01-P20.
#include <array>
#include <string_view>

#include "core/BlockSizes.h"

namespace patchora {

using KeyText = std::string_view;  // 128 characters, one per key, the character code is the value

inline constexpr int kPresetKitCount = kPresetDrumKits;  // 20

struct PresetKitData {
  std::string_view name;
  KeyText pitch;   // block 1
  KeyText level;   // block 2
  KeyText pan;     // block 3
  KeyText reverb;  // block 4
};

// Kits P01-P20 in the order of the preset kit list.
const std::array<PresetKitData, kPresetKitCount>& PresetKitTable();

}  // namespace patchora
