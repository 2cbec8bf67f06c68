#pragma once
// Pasting one clipboard entry into the edit buffer through the editing model: every block it
// changes is replaced whole (stored and sent as one message), and the whole paste is one undo
// step.
#include "core/ByteString.h"
#include "library/Clipboard.h"
#include "model/EditModel.h"
#include "params/MfxOwner.h"

namespace patchora {

struct PasteTarget {
  int part = 0;           // the current part: tone pastes and tone effects go to its tone
  int drumKit = 0;        // the current temporary drum kit
  int clipboardPart = 0;  // the part a part paste writes
  MfxOwner mfxOwner = MfxOwner::Performance;
};

// False, nothing changed, when the entry is not of its kind's size, a block it writes into is
// not held whole, or the model refuses a block.
bool PasteClipEntry(EditModel& model, ClipKind kind, const ByteString& entry, const PasteTarget& target,
                    Origin origin);

}  // namespace patchora
