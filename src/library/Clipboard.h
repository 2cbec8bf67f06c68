#pragma once
// The program's own clipboard: nine lists of entries, one per kind of data, kept for the
// whole run. The copy window puts each new entry at the front of its list; the copy commands
// of the grids and the libraries replace a list's content.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ByteString.h"

namespace patchora {

enum class ClipKind {
  Performance = 0,       // performance common, 75 bytes
  PerformanceParts = 1,  // common and parts 0-15, 603 bytes
  AllBuffer = 2,         // the rbf image of an edit buffer, 2985 bytes
  Tone = 3,              // tone block, 48 bytes
  DrumKit = 4,           // drum kit blocks 0-4, 549 bytes
  Part = 5,              // 20-character label and a part block, 53 bytes
  MultiEffect = 6,       // 12-character name and an MFX block, 33 bytes
  ChorusReverb = 7,      // performance common, 75 bytes (bytes 12-25 used)
  Arpeggio = 8,          // 12-character name and the ten arpeggio bytes, 22 bytes
};
inline constexpr std::size_t kClipKindCount = 9;
// A part entry begins with its 20-character label.
inline constexpr std::size_t kPartLabelLength = 20;

std::string_view CopyCaption(ClipKind kind);
std::string_view PasteCaption(ClipKind kind);
// The size of a sound entry of the kind.
std::size_t ClipEntrySize(ClipKind kind);
// The paste window's line for entry n (counted from 1): "(n) " and its name, with "MFX ",
// "R+C " or "AR " before the name for the effect, chorus and reverb, and arpeggio kinds.
std::string PasteLine(ClipKind kind, int n, const ByteString& entry);

class Clipboard {
 public:
  const std::vector<ByteString>& List(ClipKind kind) const { return m_lists[Index(kind)]; }
  bool Empty(ClipKind kind) const { return List(kind).empty(); }
  // Puts an entry of the kind's size at the front; others are refused.
  bool PutFront(ClipKind kind, ByteString entry);
  // Replaces the list with the entries of the kind's size, in order.
  void Replace(ClipKind kind, const std::vector<ByteString>& entries);
  void Clear(ClipKind kind);

  // Told of every change of a kind's list, so that a window keeps its paste command's state
  // (and with it its shortcut) true without waiting for its menu to be opened. The returned
  // number takes the listener away again.
  int AddListener(std::function<void(ClipKind)> listener);
  void RemoveListener(int id);

  // The part that part copy takes from and part paste writes to (0-15).
  int clipboardPart = 0;

 private:
  static std::size_t Index(ClipKind kind) { return static_cast<std::size_t>(kind); }
  void Changed(ClipKind kind) const;
  std::array<std::vector<ByteString>, kClipKindCount> m_lists;
  std::vector<std::pair<int, std::function<void(ClipKind)>>> m_listeners;
  int m_nextListener = 1;
};

}  // namespace patchora
