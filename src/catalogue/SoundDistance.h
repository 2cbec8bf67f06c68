#pragma once
// How far apart two sounds of one kind are, read through the parameter maps: every parameter a
// view shows counts, grouped (the source or part references, the multi-effect, named groups
// such as Chorus or Arpeggio, else each parameter on its own) and the groups weighted. Choices
// (the MFX type, list values, references) count as categories: equal or not. A differing MFX
// type makes the whole multi-effect group differ; equal types compare its parameters. Two MFX
// sets compare the same way (another type: as far apart as can be); two arpeggio sets compare
// their ten settings, each counting the same.
#include <cstdint>
#include <span>

#include "catalogue/SoundEntries.h"

namespace patchora {

// 0 for sounds equal in every compared parameter, 1 for sounds that differ in all of them
// as far as they can; names are not compared. Sounds of the wrong size give 1.
double SoundDistance(SoundKind kind, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// The weight of a group of parameters: references to a source 3, the multi-effect 2, any other
// group 1.
double GroupWeight(std::string_view group);

}  // namespace patchora
