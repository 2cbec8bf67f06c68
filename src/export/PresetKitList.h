#pragma once
// The 20 preset drum kits as the sequencer exports call them up: the instrument's own kits by
// program 0-10 of their bank, the General MIDI kits by their General MIDI 2 drum set programs.
#include <array>
#include <string_view>

#include "core/BlockSizes.h"

namespace patchora {

struct PresetKitEntry {
  std::string_view Name;  // the kit name without its two-digit number
  int Program;
};

inline constexpr int kOwnPresetKits = 11;  // kits 0-10; kits 11-19 are the General MIDI kits
inline constexpr int kOwnPresetKitMsb = 65;
inline constexpr int kGmPresetKitMsb = 120;

// Kept here until the drum kit source list is shared by every layer.
inline constexpr std::array<PresetKitEntry, kPresetDrumKits> kPresetKitEntries = {{
    {"RS Pop Kit 1", 0}, {"RS Pop Kit 2", 1}, {"STANDARD 2", 2}, {"STANDARD 3", 3},
    {"R&B", 4},          {"DANCE", 5},        {"HOUSE", 6},      {"HIP HOP", 7},
    {"TECHNO", 8},       {"TR-909", 9},       {"RYTHM FX", 10},  {"STANDART 1", 0},
    {"ROOM", 8},         {"POWER", 16},       {"ELECTRONIC", 24}, {"TR-808", 25},
    {"JAZZ", 32},        {"BRUSH", 40},       {"ORCHESTRA", 48}, {"SFX", 56},
}};

}  // namespace patchora
