#pragma once
// What choosing a row in a bank grid does: the edit buffer takes the chosen record through the
// editing model, which tells the views, and the instrument is told what was chosen.
#include <optional>
#include <string>
#include <string_view>

#include "app/AppState.h"
#include "params/PartMap.h"

namespace patchora {

inline constexpr int kDrumGridRows = kDrumKitCount;  // U01, U02, P01-P20

// A choice from a grid or the tone selector replaces edit-buffer data the user may have loaded
// or edited: all it writes is one user load (one undo step) with one of these names, whose undo
// puts the old bytes back in the image and the instrument.
inline constexpr std::string_view kChoosePerformance = "Choose Performance";
inline constexpr std::string_view kChooseTone = "Choose Tone";
inline constexpr std::string_view kChooseDrumKit = "Choose Drum Kit";

void SelectPerformanceRow(AppState& state, int row);
void SelectToneRow(AppState& state, int row);
void SelectDrumRow(AppState& state, int row);

// The current part plays a tone again (part byte 32 = 0, sent) when it played a drum kit; an
// undo step named kChooseTone, or part of the one open.
void SetPartToneMode(AppState& state);
// The current part plays temporary drum kit `kit` (0-1): byte 32 = kit + 1 is sent; its
// reference bytes 0-2 become, unsent, those of the first part playing that kit. One undo step.
void ChoosePartDrumKit(AppState& state, int kit);
// A preset tone by running number (1-512) becomes the current tone bank and number and the
// part's tone, as a click on its row of the bank list would choose it.
void ChooseOrganizerTone(AppState& state, int running);

// The performance bank becomes current; an unnamed user bank takes the preset names first;
// with `send` the instrument is told the bank (system byte 25).
void SelectPerformanceBankData(AppState& state, int bank, bool send);

enum class RenameTarget { Performance, Tone, DrumKit };
// A user record (performance bank 0, tone bank 0, drum kits 0-1) takes a typed name as a
// fixed 12-character field of printable characters. False when the record is not a user
// record or has no data to hold the name.
bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text);


}  // namespace patchora
