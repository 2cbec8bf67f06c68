#pragma once
// The per-note instrument names of the instrument's 20 preset drum kits, used by the drum map
// templates and by the drum kit editor's key names.
#include <array>
#include <string_view>

#include "core/BlockSizes.h"

namespace patchora {

inline constexpr int kDrumNoteCount = 128;

// Indexed [note][preset kit]; kit order is that of the drum kit source list ("01 RS Pop Kit 1"
// is kit 0, "20 SFX" kit 19). Notes a kit has no sound on hold an empty name. A name may end in
// an exclusive-group mark "[EXC1]" to "[EXC7]".
using DrumNoteNameTable = std::array<std::array<std::string_view, kPresetDrumKits>, kDrumNoteCount>;

// The table, built on first use and kept for the rest of the run.
const DrumNoteNameTable& DrumNoteNames();

// One entry; empty for a note or kit outside the table.
std::string_view DrumNoteName(int note, int kit);

}  // namespace patchora
