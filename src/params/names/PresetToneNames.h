#pragma once
// The names of the instrument's 512 factory preset tones, P001-P512: preset tone banks 1 and 2
// (the instrument's own sounds) and banks 3 and 4 (the General MIDI 2 sound set).
#include <array>
#include <cstddef>
#include <string_view>

#include "core/BlockSizes.h"

namespace patchora {

using PresetToneNameList = std::array<std::string_view, static_cast<std::size_t>(kPresetToneCount)>;

// Indexed by running number - 1 (P001 is index 0). Every name is at most 12 characters.
const PresetToneNameList& PresetToneNames();

// The name of preset tone `number` in preset bank `bank` (1-4, number 0-127); empty when out of range.
std::string_view PresetToneName(int bank, int number);

}  // namespace patchora
