/*
 * Maps preset tones, tone blocks and performances to the organizer's categories. A table indexed
 * by running number is built on first use: for each preset tone it holds the first category whose
 * list names it. CategoryOfTone finds the preset a tone block refers to and looks that up.
 * CategoryOfPerformance checks the parts in order and returns the category of the first tone part
 * whose preset has one.
 */
#include "library/SoundCategory.h"

#include <array>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/PartReference.h"
#include "files/RawBankImages.h"
#include "params/PartMap.h"

namespace patchora {
namespace {

// Category of each preset tone by running number (1-512), built once from the organizer's
// table.
const std::array<const ToneCategory*, kPresetToneCount + 1>& CategoryByRunningNumber() {
  // A function-local static, so the table is filled once, on the first call. Index 0 stays null.
  // Running numbers outside 1..kPresetToneCount are skipped. When a running number is listed under
  // several categories, the null check keeps the first category in ToneCategories order.
  static const auto table = [] {
    std::array<const ToneCategory*, kPresetToneCount + 1> t{};
    for (const auto& category : ToneCategories())
      for (int running : CategoryRunningNumbers(category.code))
        if (running >= 1 && running <= kPresetToneCount && t[static_cast<std::size_t>(running)] == nullptr)
          t[static_cast<std::size_t>(running)] = &category;
    return t;
  }();
  return table;
}

}  // namespace

const ToneCategory* CategoryOfPresetTone(int bank, int number) {
  if (bank < 1 || bank > 4 || number < 0 || number >= kBankSize) return nullptr;
  // The bank and number checks above keep RunningToneNumber to real presets; a preset no category
  // lists gives null.
  return CategoryByRunningNumber()[static_cast<std::size_t>(RunningToneNumber(bank, number))];
}

const ToneCategory* CategoryOfTone(std::span<const std::uint8_t> tone) {
  if (tone.size() != kToneSize) return nullptr;
  // An empty reference means the tone derives from no preset, so there is no category.
  const auto place = PartToneReference(ByteString(tone.begin(), tone.end()));
  return place ? CategoryOfPresetTone(place->bank, place->number) : nullptr;
}

const ToneCategory* CategoryOfPerformance(std::span<const std::uint8_t> performance) {
  if (performance.size() != kPerformanceRecordSize) return nullptr;
  for (int p = 0; p < kPartCount; ++p) {
    const std::size_t at = kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize;
    // Only tone parts count. A part whose bank does not resolve, or resolves to bank 0, is
    // skipped, and so is a preset with no category, so a later part can still decide the result.
    if (performance[at + kPartTypeOffset] != kTonePartType) continue;
    const auto bank = ToneBankOfReference(performance[at + kReferenceGroupOffset], performance[at + kReferenceBankOffset]);
    if (bank && *bank >= 1) {
      if (const ToneCategory* category = CategoryOfPresetTone(*bank, performance[at + kReferenceNumberOffset]))
        return category;
    }
  }
  return nullptr;
}

}  // namespace patchora
