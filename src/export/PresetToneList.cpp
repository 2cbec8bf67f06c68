// Kept apart from the instrument image headers: it reads the factory preset tone names.
#include "export/PresetToneList.h"

#include <array>

#include "params/names/PresetToneNames.h"

namespace patchora {

namespace {

constexpr int kBank1Msb = 65;  // preset bank 1
constexpr int kBank2Msb = 66;
constexpr int kGmMsb = 121;
constexpr int kTonesPerBank = 128;
constexpr int kGmFirstNumber = 257;

// How many General MIDI 2 sounds each program 0-127 holds; preset banks 3 and 4 list them in
// program order, each program's sounds by rising bank select LSB.
constexpr std::array<int, 128> kGmSoundsPerProgram = {
    3, 2, 2, 2, 4, 5, 4, 2, 1, 1, 1, 2, 2, 1, 3, 1, 4, 3, 1, 3, 2, 2, 1, 1, 4, 4,
    2, 3, 4, 2, 3, 2, 1, 2, 1, 1, 1, 1, 5, 4, 2, 1, 1, 1, 1, 1, 2, 1, 3, 1, 2, 1,
    2, 2, 2, 4, 2, 3, 1, 2, 2, 2, 4, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 3, 5, 1, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 3, 1,
    2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 1, 3, 2, 6, 4, 6, 10, 6, 4};

std::vector<PresetToneEntry> BuildEntries() {
  const auto& names = PresetToneNames();
  std::vector<PresetToneEntry> entries;
  entries.reserve(names.size());
  for (int n = 1; n < kGmFirstNumber; ++n) {
    const bool first = n <= kTonesPerBank;
    entries.push_back({n, first ? n - 1 : n - 1 - kTonesPerBank, first ? kBank1Msb : kBank2Msb,
                       0, names[static_cast<std::size_t>(n - 1)]});
  }
  int number = kGmFirstNumber;
  for (int program = 0; program < static_cast<int>(kGmSoundsPerProgram.size()); ++program)
    for (int lsb = 0; lsb < kGmSoundsPerProgram[static_cast<std::size_t>(program)]; ++lsb, ++number)
      entries.push_back({number, program, kGmMsb, lsb, names[static_cast<std::size_t>(number - 1)]});
  return entries;
}

}  // namespace

const std::vector<PresetToneEntry>& PresetToneEntries() {
  static const std::vector<PresetToneEntry> entries = BuildEntries();
  return entries;
}

std::vector<PresetToneEntry> GmVariationEntries(int variation) {
  std::vector<PresetToneEntry> out;
  for (const auto& e : PresetToneEntries())
    if (e.Msb == kGmMsb && e.Lsb == variation - 1) out.push_back(e);
  return out;
}

}  // namespace patchora
