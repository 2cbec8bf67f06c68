/*
 * Converts between tone banks or drum kit rows and the three-byte group, bank and number
 * references parts use, in both directions; each function checks its ranges first and returns
 * empty rather than build an out-of-range reference.
 */
#include "core/PartReference.h"

namespace patchora {

namespace {

constexpr int kUserBank = 0;
constexpr int kLastPresetBank = kToneBankCount - 1;
constexpr int kBanksPerGroup = 2;  // group 1 holds banks 1-2, group 2 banks 3-4
constexpr int kLastGroup = 2;

}  // namespace

std::optional<PartReferenceBytes> PartReferenceOfTone(int toneBank, int number) {
  if (toneBank < kUserBank || toneBank > kLastPresetBank || number < 0 || number >= kBankSize) return std::nullopt;
  const auto n = static_cast<std::uint8_t>(number);
  if (toneBank == kUserBank) return PartReferenceBytes{0, 0, n};
  // Numbering the presets 0-3 lets division by two give the group offset and the remainder the
  // bank byte: tone bank 3 becomes preset 2, so group 2, bank 0.
  const int preset = toneBank - 1;  // 0-3
  return PartReferenceBytes{static_cast<std::uint8_t>(1 + preset / kBanksPerGroup),
                            static_cast<std::uint8_t>(preset % kBanksPerGroup), n};
}

std::optional<int> ToneBankOfReference(int group, int bankInGroup) {
  if (group < 0 || group > kLastGroup || bankInGroup < 0 || bankInGroup >= kBanksPerGroup) return std::nullopt;
  if (group == 0) return kUserBank;
  // This undoes that split: group 2 with bank byte 1 gives 1 * 2 + 1 + 1 = 4.
  return (group - 1) * kBanksPerGroup + bankInGroup + 1;
}

std::optional<PartReferenceBytes> PartReferenceOfDrumRow(int row) {
  if (row < 0 || row >= kDrumKitCount) return std::nullopt;
  if (row < kFirstPresetKitRow) return PartReferenceBytes{0, 0, static_cast<std::uint8_t>(row)};
  // Subtracting each group's first row gives the number byte.
  if (row < kFirstGmKitRow) return PartReferenceBytes{1, 0, static_cast<std::uint8_t>(row - kFirstPresetKitRow)};
  return PartReferenceBytes{2, 0, static_cast<std::uint8_t>(row - kFirstGmKitRow)};
}

std::optional<int> DrumRowOfReference(int group, int number) {
  // The bank byte plays no part here; only the group picks which upper limit applies to the
  // number.
  if (number < 0) return std::nullopt;
  if (group == 0 && number < kUserDrumKits) return number;
  if (group == 1 && number < kPresetKitsInFirstGroup) return kFirstPresetKitRow + number;
  if (group == 2 && number < kGmDrumKits) return kFirstGmKitRow + number;
  return std::nullopt;
}

}  // namespace patchora
