#pragma once
// A varied first memory for the built-in instrument of the windowed program, in place of the
// power-on memory whose parts and user tones are all one tone. Generated from a fixed seed, so
// every first start has the same memory:
// - the 128 user tones: each of a category (pianos, organs, strings, pads, basses, leads, ...),
//   derived from a preset tone of that category (tone bytes 0-2), named for it ("Warm Str"),
//   and its filter, envelope, LFO, effect sends and multi-effect chosen within the ranges that
//   suit the category, each value inside its parameter's range;
// - the temporary performance: its 16 parts play 16 different user tones, with their levels and
//   pans spread, each part tone the tone its part plays;
// - the user performances: named by their style, their first four parts playing user tones of
//   that style.
// The system block and the drum kits stay as the power-on memory has them.
#include <cstdint>

#include "core/Instrument.h"

namespace patchora {

inline constexpr std::uint32_t kVariedMemorySeed = 0x52533921;

// Replaces the power-on memory's user tones, temporary performance and user performances in
// `memory` (filled with FillInitialMemory first) by varied ones made from `seed`.
void FillVariedMemory(Instrument& memory, std::uint32_t seed = kVariedMemorySeed);

}  // namespace patchora
