#pragma once
// What a copy command offers: per clipboard kind, the entries the copy window may put on the
// clipboard, and the kind ticked first.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "library/Clipboard.h"
#include "params/MfxOwner.h"

namespace patchora {

struct CopyCandidates {
  std::array<std::vector<ByteString>, kClipKindCount> lists;
  ClipKind defaultKind = ClipKind::AllBuffer;

  std::vector<ByteString>& List(ClipKind kind) { return lists[static_cast<std::size_t>(kind)]; }
  const std::vector<ByteString>& List(ClipKind kind) const { return lists[static_cast<std::size_t>(kind)]; }
  // Puts each ticked kind's entries at the front of its clipboard list, in order.
  void CopyTo(Clipboard& clipboard, const std::vector<ClipKind>& ticked) const;
};

// The main window's copy: the performance common, the common with its 16 parts, the rbf image
// of the edit buffer (only when whole), the common for its chorus and reverb, and the
// performance name with the arpeggio settings. Blocks that are not whole give no entry.
CopyCandidates MainWindowCopyCandidates(const Instrument& inst);

// The multi-effect entry of an owner: its name (12 characters) followed by its 21-byte MFX
// block; empty when the owner's block is not held whole.
ByteString MfxClipEntry(const Instrument& inst, MfxOwner owner, int currentPart, int currentDrumKit);
// A part entry: the 20-character label (cut or padded with blanks) and the part's block; empty
// when the part is not held whole.
ByteString PartClipEntry(const Instrument& inst, int part, const std::string& label);

// The editors' copy commands. Blocks that are not whole give no entry.
// Performance editor: common, common with parts, rbf image, part `clipboardPart` with its
// part-line label, the performance's effect, chorus and reverb, arpeggio. Ticked first: the common.
CopyCandidates PerformanceEditorCopyCandidates(const Instrument& inst, int clipboardPart, const std::string& partLabel);
// Part editor: common, common with parts, the part of the selected row with its label, the
// performance's effect, chorus and reverb. Ticked first: the part.
CopyCandidates PartEditorCopyCandidates(const Instrument& inst, int part, const std::string& partLabel);
// Tone editor: the tone of `part` and its effect. Ticked first: the tone.
CopyCandidates ToneEditorCopyCandidates(const Instrument& inst, int part);
// Drum kit editor: the five blocks of temporary kit `kit` as one entry and its effect; nothing
// at all (no copy window) while any of the five blocks is not whole.
std::optional<CopyCandidates> DrumKitCopyCandidates(const Instrument& inst, int kit);
// Multi-effects editor: one entry of the owner's name and the working block.
CopyCandidates MfxEditorCopyCandidates(const ByteString& entry);
// Arpeggiator: the performance name and the arpeggio bytes.
CopyCandidates ArpeggiatorCopyCandidates(const Instrument& inst);

}  // namespace patchora
