#pragma once
// The instrument category of a sound, taken from the organizer's table: a tone takes the
// category of the preset tone it derives from; a performance (common and 16 parts) that of the
// first tone part playing a preset tone. None for a sound that derives from no preset tone.
#include <span>
#include <cstdint>

#include "params/names/ToneCategories.h"

namespace patchora {

// The category of preset tone `number` (0-127) of tone bank `bank` (1-4); null outside them.
const ToneCategory* CategoryOfPresetTone(int bank, int number);
// A 48-byte tone block.
const ToneCategory* CategoryOfTone(std::span<const std::uint8_t> tone);
// A 603-byte performance: the 75-byte common followed by the 16 part blocks.
const ToneCategory* CategoryOfPerformance(std::span<const std::uint8_t> performance);

}  // namespace patchora
