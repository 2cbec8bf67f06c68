#pragma once
// What choosing a row in a bank grid does: the edit buffer takes the chosen record through the
// editing model, which tells the views, and the instrument is told what was chosen.
#include <optional>
#include <string>

#include "app/AppState.h"
#include "params/PartMap.h"

namespace patchora {

inline constexpr int kDrumGridRows = kDrumKitCount;  // U01, U02, P01-P20

void SelectPerformanceRow(AppState& state, int row);
void SelectToneRow(AppState& state, int row);
void SelectDrumRow(AppState& state, int row);

// The performance bank becomes current; an unnamed user bank takes the preset names first;
// with `send` the instrument is told the bank (system byte 25).
void SelectPerformanceBankData(AppState& state, int bank, bool send);

enum class RenameTarget { Performance, Tone, DrumKit };
// A user record (performance bank 0, tone bank 0, drum kits 0-1) takes a typed name as a
// fixed 12-character field of printable characters. False when the record is not a user
// record or has no data to hold the name.
bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text);


}  // namespace patchora
