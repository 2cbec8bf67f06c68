#pragma once
// The three-way comparison behind sync: for each slot, what the instrument held when the
// program last knew it (the base), what it holds now and what the file holds. Each slot gets a
// state, both names and a direction the user may change; applying sends the slots going to
// the instrument and writes those going to the file.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "files/LastKnownState.h"
#include "library/SyncSlots.h"

namespace patchora {

enum class SlotState {
  Same,                 // the instrument holds what the file holds
  ChangedOnInstrument,  // the file holds the base; the instrument moved on
  ChangedInTarget,      // the instrument holds the base; the file moved on
  BothChanged,          // both differ from the base, or no base is known
  Empty,                // one side holds nothing for the slot
};

enum class SyncDirection { Skip, ToInstrument, ToTarget };

struct SyncRow {
  SyncSlot slot;
  SlotState state = SlotState::Same;
  bool baseKnown = false;
  std::string baseName;
  std::string instrumentName;
  std::string targetName;
  std::size_t differingBytes = 0;  // between the instrument and the file
  SyncDirection direction = SyncDirection::Skip;
};

// The instrument's last known state of a slot (its bytes as SlotBytes gives them); empty when
// the program does not know it.
using SlotBase = std::function<ByteString(const SyncSlot&)>;

// A slot as the last known state holds it: every block of it known, side by side; empty when
// any block is not known.
ByteString KnownSlotBytes(const LastKnownState& known, const SyncSlot& slot);

// Bytes that differ between two slot images of the same length; the longer length when one
// is empty or they differ in length.
std::size_t DifferingBytes(const ByteString& a, const ByteString& b);

// One slot from the three images of it (empty = not held).
SyncRow CompareSlot(const SyncSlot& slot, const ByteString& base, const ByteString& instrument,
                    const ByteString& target);
// Every slot of the list; `base` may be empty (no last known state).
std::vector<SyncRow> CompareSlots(const std::vector<SyncSlot>& slots, const SlotBase& base, const Instrument& instrument,
                                  const Instrument& target);

// What a state suggests: the side that changed goes over the one that did not; a conflict,
// an equal or an empty slot is skipped.
SyncDirection DefaultDirection(SlotState state);
// Whether a row may go that way: only slots both sides hold and that differ go anywhere.
bool CanGo(const SyncRow& row, SyncDirection direction);
// The next direction a click or key gives: skip, to the instrument, to the file, skip, ...
// passing over the ones the row cannot take.
SyncDirection NextDirection(const SyncRow& row);

// "same", "changed on the instrument", "changed in the file", "both changed", "empty";
// a difference without a base: "differs (no last known state)".
std::string SlotStateText(const SyncRow& row);
// "to the instrument", "to the file", "skip".
std::string DirectionText(SyncDirection direction);
// Arrows for the direction column: "<-" to the instrument (which stands left), "->" to the
// file, "" for skip.
std::string DirectionArrow(SyncDirection direction);

// Rows whose slot both sides hold and that differ.
std::size_t CountDiffering(const std::vector<SyncRow>& rows);
// The slots of the rows going one way, in row order.
std::vector<SyncSlot> SlotsGoing(const std::vector<SyncRow>& rows, SyncDirection direction);

}  // namespace patchora
