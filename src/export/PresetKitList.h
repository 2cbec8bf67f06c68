#pragma once
// The 20 preset drum kits as the sequencer exports call them up: the instrument's own kits by
// program 0-10 of their bank, the General MIDI kits by their General MIDI 2 drum set programs.
// The names are those of the drum kit source list the drum kit editor shows.
#include <array>
#include <string>

#include "core/BlockSizes.h"
#include "core/PartReference.h"  // kits 0-10 are the own kits, 11-19 the General MIDI kits

namespace patchora {

inline constexpr int kOwnPresetKitMsb = 65;
inline constexpr int kGmPresetKitMsb = 120;

inline constexpr std::array<int, kPresetDrumKits> kPresetKitPrograms = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 8, 16, 24, 25, 32, 40, 48, 56};

// The name of preset kit 0-19 without its two-digit number ("STANDART 1"); "?" outside.
std::string PresetKitName(int kit);
// The program that calls the kit up in its bank; 0 outside.
int PresetKitProgram(int kit);

}  // namespace patchora
