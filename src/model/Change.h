#pragma once
// What the editing model tells its observers: which bytes of which block changed, or which
// selection changed, who changed it and how.
#include <cstddef>

#include "core/SysexAddress.h"

namespace patchora {

// Who made a change: the object that asked for it (a bound control, a window, the receiver).
// A view compares it with itself to avoid redrawing what it just drew; nullptr is nobody.
using Origin = const void*;

enum class ChangeSource {
  Edit,     // the user changed the image; it was sent to the instrument
  Undo,     // an undo step put old bytes back; they were sent
  Redo,     // a redo step put new bytes back; they were sent
  Outside,  // the instrument, a file or a library set the bytes; nothing was sent
};

enum class Selection {
  CurrentPart,               // 0-15
  CurrentDrumKit,            // 0-1
  CurrentDrumBlock,          // 0-3
  CurrentPerformanceBank,    // 0-1
  CurrentPerformanceNumber,  // 0-127
  CurrentToneBank,           // 0-4
  CurrentToneNumber,         // 0-127
  EditorMode,                // the editor mode the frame shows
};

struct Change {
  enum class Kind { Bytes, Selection } kind = Kind::Bytes;
  BlockRef block;          // Bytes: the block
  std::size_t first = 0;   // Bytes: first changed byte
  std::size_t count = 0;   // Bytes: number of bytes from `first`
  Selection selection = Selection::CurrentPart;  // Selection: which one
  int value = 0;                                 // Selection: its new value
  Origin origin = nullptr;
  ChangeSource source = ChangeSource::Edit;

  // True when the change wrote byte `offset` of `where`.
  bool Covers(const BlockRef& where, std::size_t offset) const {
    return kind == Kind::Bytes && block == where && offset >= first && offset < first + count;
  }
  bool Touches(const BlockRef& where) const { return kind == Kind::Bytes && block == where; }
};

}  // namespace patchora
