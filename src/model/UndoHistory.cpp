/*
 * Keeps the undo list as a deque of steps and the redo list as a vector, with m_bytes holding
 * their estimated cost. Record clears redo, then appends to or opens the newest step, merging a
 * repeated patch of the same bytes, and then lets go of the oldest steps past the limit. TakeUndo
 * and TakeRedo move the newest step across and close the open step. DropBytes strips patches from
 * both lists and recounts the cost from scratch.
 */
#include "model/UndoHistory.h"

#include <algorithm>

namespace patchora {

namespace {
const std::string kNothing;

std::size_t CostOf(const UndoPatch& patch) { return sizeof(UndoPatch) + patch.before.size() + patch.after.size(); }

std::size_t CostOf(const UndoStep& step) {
  std::size_t cost = sizeof(UndoStep) + step.what.size();
  for (const UndoEntry& entry : step.entries) {
    cost += sizeof(UndoEntry);
    for (const UndoPatch& patch : entry.patches) cost += CostOf(patch);
  }
  return cost;
}

// A patch overlaps [first, first + count) when it starts before the range ends and ends after it
// starts: a patch at 10 with 4 bytes meets first 12, count 5, since 10 < 17 and 12 < 14. Entries
// left without patches are removed.
void DropFrom(UndoStep& step, const BlockRef& block, std::size_t first, std::size_t count) {
  for (UndoEntry& entry : step.entries) {
    if (!(entry.block == block)) continue;
    std::erase_if(entry.patches, [&](const UndoPatch& p) {
      return p.offset < first + count && first < p.offset + p.after.size();
    });
  }
  std::erase_if(step.entries, [](const UndoEntry& e) { return e.patches.empty(); });
}
}  // namespace

void UndoHistory::Record(const std::string& what, const BlockRef& block, UndoPatch patch, bool joinOpenStep) {
  // Any new edit ends the redo chain, so the redo steps' cost leaves the total.
  for (const UndoStep& step : m_redo) m_bytes -= CostOf(step);
  m_redo.clear();
  // A new step starts unless the caller joins and a step is open; an empty undo list always starts
  // one.
  if (!(m_open && joinOpenStep) || m_undo.empty()) {
    m_undo.push_back(UndoStep{what, {}});
    m_bytes += CostOf(m_undo.back());
  }
  m_open = true;
  UndoStep& step = m_undo.back();
  auto entry = std::find_if(step.entries.begin(), step.entries.end(), [&](const UndoEntry& e) { return e.block == block; });
  if (entry == step.entries.end()) {
    step.entries.push_back(UndoEntry{block, {}});
    m_bytes += sizeof(UndoEntry);
    entry = step.entries.end() - 1;
  }
  const auto existing = std::find_if(entry->patches.begin(), entry->patches.end(), [&](const UndoPatch& p) {
    return p.offset == patch.offset && p.after.size() == patch.after.size();
  });
  // A match has the same size, so replacing `after` leaves the cost unchanged and keeps the first
  // `before`.
  if (existing != entry->patches.end()) {
    existing->after = std::move(patch.after);
  } else {
    m_bytes += CostOf(patch);
    entry->patches.push_back(std::move(patch));
  }
  LetGoOldest();
}

void UndoHistory::LetGoOldest() {
  // The step being written stays whatever its size.
  while (m_bytes > m_byteLimit && m_undo.size() > 1) {
    m_bytes -= CostOf(m_undo.front());
    m_undo.pop_front();
    ++m_letGo;
  }
}

// Returns a static empty string when the list is empty, so the returned reference stays valid.
const std::string& UndoHistory::UndoText() const { return m_undo.empty() ? kNothing : m_undo.back().what; }
const std::string& UndoHistory::RedoText() const { return m_redo.empty() ? kNothing : m_redo.back().what; }

UndoStep UndoHistory::TakeUndo() {
  m_open = false;
  if (m_undo.empty()) return {};
  // The step keeps its cost when it changes lists, so m_bytes is left as it is.
  UndoStep step = std::move(m_undo.back());
  m_undo.pop_back();
  m_redo.push_back(step);
  return step;
}

UndoStep UndoHistory::TakeRedo() {
  m_open = false;
  if (m_redo.empty()) return {};
  UndoStep step = std::move(m_redo.back());
  m_redo.pop_back();
  m_undo.push_back(step);
  return step;
}

void UndoHistory::DropBytes(const BlockRef& block, std::size_t first, std::size_t count) {
  for (UndoStep& step : m_undo) DropFrom(step, block, first, count);
  for (UndoStep& step : m_redo) DropFrom(step, block, first, count);

  // The open step stays open while it keeps entries: a step being gathered (a drag, a load)
  // is not split by bytes from outside.
  const bool openKept = m_open && !m_undo.empty() && !m_undo.back().entries.empty();
  std::erase_if(m_undo, [](const UndoStep& s) { return s.entries.empty(); });
  std::erase_if(m_redo, [](const UndoStep& s) { return s.entries.empty(); });
  m_open = openKept;
  // Recounted from scratch because patches and steps dropped from both lists changed the total.
  m_bytes = 0;
  for (const UndoStep& step : m_undo) m_bytes += CostOf(step);
  for (const UndoStep& step : m_redo) m_bytes += CostOf(step);
}

}  // namespace patchora
