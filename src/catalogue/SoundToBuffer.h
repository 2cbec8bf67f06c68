#pragma once
// A catalogued sound sent into the edit buffer through the editing model as one undo step: a
// tone to the current part's tone, a performance to the buffer's performance common and its
// 16 parts, a drum kit to the current temporary drum kit's five blocks. Each block goes to the
// instrument as one message.
#include <span>
#include <string>

#include "catalogue/SoundEntries.h"
#include "model/EditModel.h"

namespace patchora {

// The undo step's name: "Catalogue: Warm Pad".
std::string SoundToBufferStepName(const std::string& name);

// False, nothing changed, when the bytes are not a whole sound of the kind or the kind has no
// place in the edit buffer (MFX and arpeggio sets).
bool SendSoundToBuffer(EditModel& model, SoundKind kind, std::span<const std::uint8_t> bytes, const std::string& name,
                       Origin origin);

// The edit buffer's sound of the kind as the catalogue keeps sounds (the current part's tone,
// the performance with its parts, the current kit); empty when a block is not held whole.
ByteString BufferSoundBytes(const Instrument& inst, SoundKind kind);

}  // namespace patchora
