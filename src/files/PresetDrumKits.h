#pragma once
// The instrument's preset drum kits, carried as built-in tables. DrumKits entries 0 and 1 are
// the first contents of the two user kits (the same data as preset kits P01 and P02), entries
// 2-21 the preset kits P01-P20. A row is built into its entry when it is first needed.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/Instrument.h"
#include "model/EditModel.h"
#include "params/DrumKitMap.h"  // the offsets inside drum kit block 0

namespace patchora {

inline constexpr int kPresetDrumKitRows = kDrumKitCount;  // rows 0-21

// The five blocks of row r; empty for a row outside 0-21.
std::optional<DrumKitRecord> PresetDrumKitRow(int row);

// Fills all five blocks of DrumKits entry `row` from the table, replacing what was there.
// Rows outside 0-21 are ignored (returns false).
bool BuildPresetDrumKit(Instrument& inst, int row);

// Builds the row only when one of its blocks is shorter than a kit common (not built yet).
// Returns true when it built the row.
bool EnsurePresetDrumKit(Instrument& inst, int row);
// The same for the running program: a user kit built in place (rows 0-1) is told to the
// model's observers, block by block, as set from outside; the preset rows have no address
// and nobody observes them.
bool EnsurePresetDrumKit(EditModel& model, int row, Origin origin);

}  // namespace patchora
