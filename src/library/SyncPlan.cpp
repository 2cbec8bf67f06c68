/*
 * Turns each slot's three images into one row of the sync table: the last known base, what the
 * instrument holds now and what the file holds. The row gets a state, the three names, a byte
 * difference count and a suggested direction. CompareSlots gathers the images for each slot and
 * passes them to CompareSlot, which sets the state and lets DefaultDirection pick the first
 * direction. NextDirection then cycles that direction on user input. CanGo decides both which
 * directions the cycling may stop at and which rows SlotsGoing hands on to be applied; the text
 * helpers label states and directions for the table.
 */
#include "library/SyncPlan.h"

#include <algorithm>

namespace patchora {

// Blocks are joined in SlotBlocks order, so the result lines up byte for byte with what SlotBytes
// gives. A single block that is missing or of the wrong size makes the whole slot unknown rather
// than leaving a partial image.
ByteString KnownSlotBytes(const LastKnownState& known, const SyncSlot& slot) {
  ByteString bytes;
  for (const BlockRef& block : SlotBlocks(slot)) {
    const KnownBlock* held = known.Find(block);
    if (held == nullptr || held->data.size() != BlockSize(block)) return {};
    bytes.insert(bytes.end(), held->data.begin(), held->data.end());
  }
  return bytes;
}

std::size_t DifferingBytes(const ByteString& a, const ByteString& b) {
  // A length mismatch or an empty side counts every byte of the longer image as differing; two
  // empty images give 0.
  if (a.size() != b.size() || a.empty()) return std::max(a.size(), b.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

SyncRow CompareSlot(const SyncSlot& slot, const ByteString& base, const ByteString& instrument,
                    const ByteString& target) {
  SyncRow row;
  row.slot = slot;
  row.baseKnown = !base.empty();
  row.baseName = SlotName(slot, base);
  row.instrumentName = SlotName(slot, instrument);
  row.targetName = SlotName(slot, target);
  row.differingBytes = DifferingBytes(instrument, target);
  // The order of the tests matters. The empty test comes first, so a slot one side lacks is never
  // Same, and Same comes before the base tests, so a base equal to both sides still gives Same.
  // For example, base equal to the file with the instrument different gives ChangedOnInstrument;
  // with no base, any difference gives BothChanged.
  if (instrument.empty() || target.empty()) row.state = SlotState::Empty;
  else if (instrument == target) row.state = SlotState::Same;
  else if (row.baseKnown && base == target) row.state = SlotState::ChangedOnInstrument;
  else if (row.baseKnown && base == instrument) row.state = SlotState::ChangedInTarget;
  else row.state = SlotState::BothChanged;
  if (row.state == SlotState::Same) row.differingBytes = 0;
  row.direction = DefaultDirection(row.state);
  return row;
}

std::vector<SyncRow> CompareSlots(const std::vector<SyncSlot>& slots, const SlotBase& base, const Instrument& instrument,
                                  const Instrument& target) {
  std::vector<SyncRow> rows;
  rows.reserve(slots.size());
  for (const SyncSlot& slot : slots)
    rows.push_back(CompareSlot(slot, base ? base(slot) : ByteString{}, SlotBytes(instrument, slot), SlotBytes(target, slot)));
  return rows;
}

SyncDirection DefaultDirection(SlotState state) {
  switch (state) {
    case SlotState::ChangedOnInstrument: return SyncDirection::ToTarget;
    case SlotState::ChangedInTarget: return SyncDirection::ToInstrument;
    default: return SyncDirection::Skip;
  }
}

bool CanGo(const SyncRow& row, SyncDirection direction) {
  if (direction == SyncDirection::Skip) return true;
  return row.state != SlotState::Same && row.state != SlotState::Empty;
}

SyncDirection NextDirection(const SyncRow& row) {
  constexpr SyncDirection kOrder[] = {SyncDirection::Skip, SyncDirection::ToInstrument, SyncDirection::ToTarget};
  std::size_t at = 0;
  while (kOrder[at] != row.direction) ++at;
  // Tries the two other directions in cycle order and finally the current one. Skip always passes
  // CanGo, so a Same or Empty row always lands on Skip. For example, a differing row at
  // ToInstrument goes to ToTarget, and from there to Skip.
  for (std::size_t step = 1; step <= std::size(kOrder); ++step) {
    const SyncDirection next = kOrder[(at + step) % std::size(kOrder)];
    if (CanGo(row, next)) return next;
  }
  return row.direction;
}

std::string SlotStateText(const SyncRow& row) {
  switch (row.state) {
    case SlotState::Same: return "same";
    case SlotState::ChangedOnInstrument: return "changed on the instrument";
    case SlotState::ChangedInTarget: return "changed in the file";
    // BothChanged also covers the case where no base is known, so the label tells the two apart
    // through baseKnown.
    case SlotState::BothChanged: return row.baseKnown ? "both changed" : "differs (no last known state)";
    case SlotState::Empty: return "empty";
  }
  return {};
}

std::string DirectionText(SyncDirection direction) {
  switch (direction) {
    case SyncDirection::Skip: return "skip";
    case SyncDirection::ToInstrument: return "to the instrument";
    case SyncDirection::ToTarget: return "to the file";
  }
  return {};
}

std::string DirectionArrow(SyncDirection direction) {
  switch (direction) {
    case SyncDirection::Skip: return "";
    case SyncDirection::ToInstrument: return "<-";
    case SyncDirection::ToTarget: return "->";
  }
  return {};
}

std::size_t CountDiffering(const std::vector<SyncRow>& rows) {
  // Counts the rows CanGo would let move, whatever direction they currently have.
  return static_cast<std::size_t>(
      std::count_if(rows.begin(), rows.end(), [](const SyncRow& r) { return r.state != SlotState::Same && r.state != SlotState::Empty; }));
}

std::vector<SyncSlot> SlotsGoing(const std::vector<SyncRow>& rows, SyncDirection direction) {
  std::vector<SyncSlot> slots;
  for (const SyncRow& row : rows)
    if (row.direction == direction && CanGo(row, direction)) slots.push_back(row.slot);
  return slots;
}

}  // namespace patchora
