#pragma once
// The 512 preset tones with the bank select and program change that call each one up.
#include <string_view>
#include <vector>

namespace patchora {

struct PresetToneEntry {
  int Number = 0;   // running number 1-512 (P001-P512)
  int Program = 0;  // 0-127
  int Msb = 0;
  int Lsb = 0;
  std::string_view Name;
};

// All 512 in running-number order; built on first use and kept for the rest of the run.
const std::vector<PresetToneEntry>& PresetToneEntries();

// The General MIDI 2 variation `variation` (1-10): the preset tones with bank select LSB
// variation - 1, in program order.
std::vector<PresetToneEntry> GmVariationEntries(int variation);

inline constexpr int kGmVariationCount = 10;

}  // namespace patchora
