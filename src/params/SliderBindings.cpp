/*
 * Decides which performance common and part bytes the slider edits by searching two range tables,
 * and converts between stored values and slider positions: position = value - base, and value =
 * clamp(slider, 0, maximum) + base. BindingOf picks the table from the block's MapKind, and every
 * other kind gets no slider. ApplySlider sends tempo and fine-tune values as one two-byte edit and
 * sends everything else through EditParameter.
 */
#include "params/SliderBindings.h"

#include <algorithm>

#include "core/Instrument.h"
#include "params/ParameterEdit.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

// Covers the inclusive byte range first..last, and every byte in it shares one binding.
struct Binding {
  std::size_t first;
  std::size_t last;
  SliderBinding binding;
};

// Transpose {52, {72, 28}} maps slider 0..72 to values 28..100, and shuffle {69, {40, 50}} maps
// 0..40 to 50..90. The tempo row covers both of its bytes, 65 and 66.
constexpr Binding kCommonBindings[] = {
    {13, 13, {7, 0}},    {14, 19, {127, 0}},  {21, 22, {7, 0}},     {23, 25, {127, 0}},
    {52, 52, {72, 28}},  {53, 53, {127, 0}},  {65, 66, {230, kTempoMin}},
    {68, 68, {127, 0}},  {69, 69, {40, 50}},  {70, 70, {100, 0}},
};

// Part value 30 runs 64..88 through slider 0..24. Fine tune covers both bytes 11-12 above
// kFineTuneMin.
constexpr Binding kPartBindings[] = {
    {3, 6, {127, 0}},    {10, 10, {48, 40}},  {11, 12, {200, kFineTuneMin}},
    {13, 24, {127, 0}},  {27, 29, {127, 0}},  {30, 30, {24, 64}}, {31, 31, {64, 0}},
};

template <std::size_t N>
std::optional<SliderBinding> Find(const Binding (&table)[N], std::size_t offset) {
  // Uses a linear scan that returns the first row containing the offset. No rows overlap in either
  // table, so row order does not matter.
  for (const auto& b : table)
    if (offset >= b.first && offset <= b.last) return b.binding;
  return std::nullopt;
}

std::optional<SliderBinding> BindingOf(const BlockRef& block, std::size_t offset) {
  switch (MapKindOf(block)) {
    case MapKind::PerformanceCommon: return CommonSliderBinding(offset);
    case MapKind::Part: return PartSliderBinding(offset);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<SliderBinding> CommonSliderBinding(std::size_t offset) { return Find(kCommonBindings, offset); }

std::optional<SliderBinding> PartSliderBinding(std::size_t offset) { return Find(kPartBindings, offset); }

// For a two-byte parameter, StoredValue returns the whole value, so subtracting the base gives the
// position. For example, a stored transpose of 64 gives position 64 - 28 = 36.
std::optional<int> SliderPosition(const Instrument& inst, const BlockRef& block, std::size_t offset) {
  const auto binding = BindingOf(block, offset);
  const ByteString* data = BlockData(inst, block);
  if (!binding || data == nullptr) return std::nullopt;
  const auto value = StoredValue(MapKindOf(block), *data, offset);
  if (!value) return std::nullopt;
  return *value - binding->base;
}

bool ApplySlider(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset, int slider) {
  const auto binding = BindingOf(block, offset);
  if (!binding) return false;
  // Clamps before adding the base: slider 80 on transpose (maximum 72) gives 72 + 28 = 100.
  const int value = std::clamp(slider, 0, binding->maximum) + binding->base;
  const TextRule rule = ParameterMapOf(MapKindOf(block))[offset].rule;
  // The rule of the byte at `offset` decides the path. Tempo byte 65 and tempo byte 66 both write
  // at kCommonTempoOffset, so both bytes always go out together.
  if (rule == TextRule::Tempo) {
    const auto bytes = TempoBytes(value);
    return EditTwoByteValue(inst, out, block, kCommonTempoOffset, bytes[0], bytes[1]);
  }
  if (rule == TextRule::FineTune) {
    // The fine tune goes out as both bytes in one message at offset 0B (see EditFineTune).
    const auto bytes = FineTuneBytes(value);
    return EditTwoByteValue(inst, out, block, kPartFineTuneOffset, bytes[0], bytes[1]);
  }
  // For every other row, maximum + base stays at or below 127 (the largest is 127 + 0), so the
  // cast keeps the value.
  return EditParameter(inst, out, block, offset, static_cast<std::uint8_t>(value));
}

}  // namespace patchora
