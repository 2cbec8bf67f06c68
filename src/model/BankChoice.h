#pragma once
// What choosing a row of a bank grid or of the tone selector does to the image: the edit
// buffer takes the chosen record through the editing model, which tells the views, and the
// instrument is told what was chosen. Also the renaming of a user record from a grid.
#include <functional>
#include <string>
#include <string_view>

#include "core/BlockSizes.h"
#include "model/EditModel.h"

namespace patchora {

inline constexpr int kDrumGridRows = kDrumKitCount;  // U01, U02, P01-P20

// A choice from a grid or the tone selector replaces edit-buffer data the user may have loaded
// or edited: all it writes is one user load (one undo step) with one of these names, whose undo
// puts the old bytes back in the image and the instrument.
inline constexpr std::string_view kChoosePerformance = "Choose Performance";
inline constexpr std::string_view kChooseTone = "Choose Tone";
inline constexpr std::string_view kChooseDrumKit = "Choose Drum Kit";

// Asks the instrument for the tone of part `part`, which it builds from its own preset.
using RequestPartTone = std::function<void(int part)>;
// Gives drum kit row `row` (0-21) its preset contents when a block of it is missing.
using BuildPresetKit = std::function<void(int row)>;

// Row `row` of the current performance bank: its common (the initial common when it holds
// none) and whole parts go into the edit buffer unsent, and the instrument, which loads the
// performance itself, is told the bank and number (system bytes 25 and 26).
void ChoosePerformanceRow(EditModel& model, int row, Origin origin);
// Row `row` of the current tone bank becomes the current part's tone: its data (when whole)
// unsent, its reference in part bytes 0-2 sent. For a preset bank the part's tone is asked for.
void ChooseToneRow(EditModel& model, int row, Origin origin, const RequestPartTone& requestPartTone);
// Drum kit row `row` (0-21) becomes the current temporary kit: the part's reference is sent and
// the kit's five blocks go into the edit buffer unsent (a missing block is built first).
void ChooseDrumRow(EditModel& model, int row, Origin origin, const BuildPresetKit& buildPresetKit);

// The current part plays a tone again (part byte 32 = 0, sent) when it played a drum kit; an
// undo step named kChooseTone, or part of the one open.
void ChooseToneMode(EditModel& model, Origin origin);
// The current part plays temporary drum kit `kit` (0-1): byte 32 = kit + 1 is sent; its
// reference bytes 0-2 become, unsent, those of the first part playing that kit. One undo step.
void ChooseKitMode(EditModel& model, int kit, Origin origin);
// A preset tone by running number (1-512) becomes the current tone bank and number and the
// part's tone, as a click on its row of the bank list would choose it.
void ChoosePresetTone(EditModel& model, int running, Origin origin, const RequestPartTone& requestPartTone);

// The performance bank becomes current; an unnamed bank gives the user performances without a
// common the preset names first; with `send` the instrument is told the bank (system byte 25).
void ChoosePerformanceBank(EditModel& model, int bank, bool send, Origin origin);

enum class RenameTarget { Performance, Tone, DrumKit };
// A user record (performance bank 0, tone bank 0, drum kits 0-1) takes a typed name as a
// fixed 12-character field of printable characters, sent as twelve messages, one undo step.
// False when the record is not a user record or has no data to hold the name.
bool RenameUserRecord(EditModel& model, RenameTarget target, int row, const std::string& text, Origin origin);

}  // namespace patchora
