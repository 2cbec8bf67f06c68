#pragma once
// What a copy command offers: per clipboard kind, the entries the copy window may put on the
// clipboard, and the kind ticked first.
#include <array>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "library/Clipboard.h"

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

}  // namespace patchora
