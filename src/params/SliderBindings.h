#pragma once
// Which parameters of the performance common and the part block the pop-up ValueSlider edits,
// and how slider units relate to their values: value = slider + base, slider 0..maximum. The
// value is the stored byte, or the tempo (20-250) and the fine tune (-100..100) for the
// two-byte parameters.
#include <cstddef>
#include <optional>

#include "core/MessageOutput.h"
#include "core/SysexAddress.h"

namespace patchora {

struct Instrument;

struct SliderBinding {
  int maximum = 0;
  int base = 0;
};

// The binding of a performance common or part byte; empty for a byte the slider does not edit.
// Either byte of a two-byte value gives its binding.
std::optional<SliderBinding> CommonSliderBinding(std::size_t offset);
std::optional<SliderBinding> PartSliderBinding(std::size_t offset);

// The slider position of the parameter at `offset` of the block; empty when the slider does
// not edit it or the block is not of its full length.
std::optional<int> SliderPosition(const Instrument& inst, const BlockRef& block, std::size_t offset);

// Stores and sends the value for slider position `slider` (kept inside 0..maximum): one byte,
// or the tempo or fine tune as one message with both bytes. Refused like EditParameter.
bool ApplySlider(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset, int slider);

}  // namespace patchora
