#pragma once
// The undo and redo history of user edits: each step holds, for every block it wrote, the
// old and the new bytes of each message it sent. Bytes the instrument or a file set later
// drop the steps' entries that wrote them, so an undo never overwrites what came from outside.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/SysexAddress.h"

namespace patchora {

// One message's worth of bytes at an offset, before and after the edit.
struct UndoPatch {
  std::size_t offset = 0;
  ByteString before;
  ByteString after;
};

struct UndoEntry {
  BlockRef block;
  std::vector<UndoPatch> patches;  // in the order they were sent
};

struct UndoStep {
  std::string what;  // shown as "Undo <what>"
  std::vector<UndoEntry> entries;
};

class UndoHistory {
 public:
  // The history holds at most this much memory (the old and new bytes of its patches and what
  // each patch, entry and step costs besides): some hundreds of thousands of single edits, far
  // past any session. Past it the oldest steps are let go, and StepsLetGo() counts them.
  static constexpr std::size_t kByteLimit = std::size_t{64} << 20;

  explicit UndoHistory(std::size_t byteLimit = kByteLimit) : m_byteLimit(byteLimit) {}

  // Adds a patch to the open step (or starts one): a later patch of the same bytes keeps the
  // first `before` and takes the new `after`, so a whole drag is one patch.
  void Record(const std::string& what, const BlockRef& block, UndoPatch patch, bool joinOpenStep);
  // Closes the open step: the next Record starts a new one.
  void CloseStep() { m_open = false; }

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  const std::string& UndoText() const;
  const std::string& RedoText() const;
  std::size_t UndoCount() const { return m_undo.size(); }
  // The memory the history holds now, and the oldest steps let go for the limit so far.
  std::size_t BytesHeld() const { return m_bytes; }
  std::size_t StepsLetGo() const { return m_letGo; }

  // Moves the newest step from one list to the other and returns it.
  UndoStep TakeUndo();
  UndoStep TakeRedo();

  // Drops every patch of both lists that wrote bytes in [first, first + count) of `block`;
  // steps left without patches go.
  void DropBytes(const BlockRef& block, std::size_t first, std::size_t count);

 private:
  void LetGoOldest();

  std::deque<UndoStep> m_undo;
  std::vector<UndoStep> m_redo;
  bool m_open = false;
  std::size_t m_byteLimit;
  std::size_t m_bytes = 0;
  std::size_t m_letGo = 0;
};

}  // namespace patchora
