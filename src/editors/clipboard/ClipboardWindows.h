#pragma once
// The "Copy" window (which kinds of the offered data go onto the clipboard) and the "Paste"
// window (one entry of one kind pasted into the edit buffer through the editing model).
#include <QDialog>
#include <array>

#include "app/AppState.h"
#include "library/ClipboardPaste.h"
#include "library/CopyCandidates.h"

class QCheckBox;
class QListWidget;

namespace patchora {

class CopyWindow : public QDialog {
  Q_OBJECT
 public:
  CopyWindow(AppState& state, CopyCandidates candidates, QWidget* parent = nullptr);
  QCheckBox* box(ClipKind kind) const { return m_boxes[static_cast<std::size_t>(kind)]; }
  // "OK": every ticked kind's candidates go to the front of its clipboard list.
  void Copy();

 private:
  AppState& m_state;
  CopyCandidates m_candidates;
  std::array<QCheckBox*, kClipKindCount> m_boxes{};
};

class PasteWindow : public QDialog {
  Q_OBJECT
 public:
  PasteWindow(AppState& state, ClipKind defaultKind, PasteTarget target, QWidget* parent = nullptr);
  QCheckBox* box(ClipKind kind) const { return m_boxes[static_cast<std::size_t>(kind)]; }
  QListWidget* entries() const { return m_entries; }
  void Tick(ClipKind kind);
  // Empties the ticked kind's clipboard list.
  void ClearKind();
  // "OK": the selected line's entry into the edit buffer.
  bool Paste();

 private:
  AppState& m_state;
  PasteTarget m_target;
  std::array<QCheckBox*, kClipKindCount> m_boxes{};
  QListWidget* m_entries;
  int m_ticked = -1;
};

// The editors' copy and paste commands: the copy window with what the editor offers, and the
// paste window ticking `defaultKind` first, pasting into the current part and temporary kit,
// the clipboard part, and the given multi-effects owner. Both are modal without blocking and
// delete themselves when closed.
CopyWindow* OpenCopyWindow(AppState& state, CopyCandidates candidates, QWidget* parent);
PasteWindow* OpenPasteWindow(AppState& state, ClipKind defaultKind, MfxOwner mfxOwner, QWidget* parent);

}  // namespace patchora
