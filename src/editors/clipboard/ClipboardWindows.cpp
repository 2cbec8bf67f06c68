/*
 * Builds the two clipboard dialogs over AppState's clipboard. The Copy window shows one checkbox
 * per clip kind, enabled only when the candidates offer that kind and ticked at first for the
 * default kind; OK hands every enabled, ticked kind to CopyCandidates::CopyTo. The Paste window
 * keeps at most one kind ticked (m_ticked, -1 for none) and lists that kind's clipboard entries
 * beside the boxes. OK pastes the selected entry through PasteClipEntry, and Clear empties the
 * ticked kind and disables its box.
 */
#include "editors/clipboard/ClipboardWindows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace patchora {
namespace {

// Kind values run from 0 to kClipKindCount-1 in the same order as the m_boxes arrays, so index i
// and m_boxes[i] always refer to the same kind.
ClipKind KindAt(std::size_t i) { return static_cast<ClipKind>(i); }

}  // namespace

CopyWindow::CopyWindow(AppState& state, CopyCandidates candidates, QWidget* parent)
    : QDialog(parent), m_state(state), m_candidates(std::move(candidates)) {
  setObjectName(QStringLiteral("CopyWindow"));
  setWindowTitle(QStringLiteral("Copy"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < kClipKindCount; ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(CopyCaption(KindAt(i)).data(), static_cast<qsizetype>(CopyCaption(KindAt(i)).size())), this);
    box->setEnabled(!m_candidates.List(KindAt(i)).empty());
    // Only an enabled box can start ticked, so a default kind with no candidates leaves every box
    // clear.
    box->setChecked(box->isEnabled() && KindAt(i) == m_candidates.defaultKind);
    m_boxes[i] = box;
    layout->addWidget(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Copy runs before accept so the clipboard is filled before the dialog closes; Cancel copies
  // nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Copy();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CopyWindow::Copy() {
  std::vector<ClipKind> ticked;
  for (std::size_t i = 0; i < kClipKindCount; ++i) {
    // Checking isEnabled again keeps a kind without candidates out of the copy even if its box was
    // ticked from code.
    if (m_boxes[i]->isEnabled() && m_boxes[i]->isChecked()) ticked.push_back(KindAt(i));
  }
  m_candidates.CopyTo(m_state.clipboard, ticked);
}

PasteWindow::PasteWindow(AppState& state, ClipKind defaultKind, PasteTarget target, QWidget* parent)
    : QDialog(parent), m_state(state), m_target(target), m_entries(new QListWidget(this)) {
  setObjectName(QStringLiteral("PasteWindow"));
  setWindowTitle(QStringLiteral("Paste"));
  setModal(true);
  auto* layout = new QHBoxLayout(this);
  auto* boxes = new QVBoxLayout;
  for (std::size_t i = 0; i < kClipKindCount; ++i) {
    const std::string_view caption = PasteCaption(KindAt(i));
    auto* box = new QCheckBox(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())), this);
    box->setEnabled(!m_state.clipboard.Empty(KindAt(i)));
    // clicked fires for user clicks but not for setChecked, so Tick's own setChecked calls do not
    // come back here. Unticking the ticked box leaves no kind chosen and an empty entry list.
    connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
      if (on) Tick(KindAt(i));
      else {
        m_ticked = -1;
        m_entries->clear();
      }
    });
    m_boxes[i] = box;
    boxes->addWidget(box);
  }
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  clear->setToolTip(QStringLiteral("Empty this kind of the clipboard"));
  connect(clear, &QPushButton::clicked, this, &PasteWindow::ClearKind);
  boxes->addWidget(clear);
  layout->addLayout(boxes);
  auto* right = new QVBoxLayout;
  m_entries->setAccessibleName(QStringLiteral("Clipboard entries"));
  right->addWidget(m_entries, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Paste();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(buttons);
  layout->addLayout(right, 1);
  // The default kind is ticked only when the clipboard holds entries of it; otherwise the dialog
  // opens with nothing ticked.
  if (m_boxes[static_cast<std::size_t>(defaultKind)]->isEnabled()) Tick(defaultKind);
}

void PasteWindow::Tick(ClipKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  if (!m_boxes[index]->isEnabled()) return;
  // Checks the chosen box and clears all the others, so the boxes behave like radio buttons.
  for (std::size_t i = 0; i < kClipKindCount; ++i) m_boxes[i]->setChecked(i == index);
  m_ticked = static_cast<int>(index);
  m_entries->clear();
  // Entries are numbered from 1 in the clipboard list's order.
  int n = 1;
  for (const ByteString& entry : m_state.clipboard.List(kind))
    m_entries->addItem(QString::fromStdString(PasteLine(kind, n++, entry)));
  m_entries->setCurrentRow(0);
  const std::string_view caption = PasteCaption(kind);
  QString title = QStringLiteral("Paste ") + QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
  // The part is shown 1-based: clipboardPart 0 gives "to Part 1".
  if (kind == ClipKind::Part) title += QStringLiteral(" to Part %1").arg(m_target.clipboardPart + 1);
  setWindowTitle(title);
}

void PasteWindow::ClearKind() {
  if (m_ticked < 0) return;
  // The box is disabled because the kind now has no entries, and m_ticked is reset so that a later
  // Paste or Clear does nothing.
  m_state.clipboard.Clear(KindAt(static_cast<std::size_t>(m_ticked)));
  m_boxes[static_cast<std::size_t>(m_ticked)]->setChecked(false);
  m_boxes[static_cast<std::size_t>(m_ticked)]->setEnabled(false);
  m_entries->clear();
  m_ticked = -1;
}

bool PasteWindow::Paste() {
  const int line = m_entries->currentRow();
  // Nothing is pasted without a ticked kind and a selected line, and a line beyond the list's end
  // also returns false.
  if (m_ticked < 0 || line < 0) return false;
  const ClipKind kind = KindAt(static_cast<std::size_t>(m_ticked));
  const auto& list = m_state.clipboard.List(kind);
  if (line >= static_cast<int>(list.size())) return false;
  return PasteClipEntry(m_state.model, kind, list[static_cast<std::size_t>(line)], m_target, this);
}

}  // namespace patchora
