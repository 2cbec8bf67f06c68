// Mode switching and part selection of the main window.
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/BankSelection.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "kit/PartTabs.h"
#include "params/PartMap.h"

namespace patchora {

void MainWindow::ShowEditor(QWidget* editor) {
  if (editor == nullptr) return;
  QWidget* frame = editor->parentWidget() && qobject_cast<QMdiSubWindow*>(editor->parentWidget())
                       ? editor->parentWidget()
                       : editor;
  frame->move(0, 0);
  // A window opened again comes back from its minimised state.
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  editor->show();
  frame->raise();
}

void MainWindow::HideEditor(QWidget* editor) {
  if (editor == nullptr) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) sub->hide();
  editor->hide();
}

namespace {

// True when the bank panel is open on grid `kind`.
bool Shows(const QDockWidget* dock, const GridPanel* panel, GridKind kind) {
  return !dock->isHidden() && panel->shownGrid() == kind;
}

}  // namespace

void MainWindow::ToggleGridPanel(GridKind kind) {
  // The panel closes only when the grid asked for is the one it shows; asked for another
  // grid, it shows that one and stays open.
  const bool close = Shows(m_gridDock, m_grid, kind);
  m_grid->ShowGrid(kind);
  m_gridDock->setVisible(!close);
}

void MainWindow::SwitchMode(int mode) {
  switch (mode) {
    case kModePerformanceGrid:
      // Filling the grid is choosing the current bank without telling the instrument: an
      // unnamed user bank takes the preset names first.
      if (!Shows(m_gridDock, m_grid, GridKind::Performance))
        m_grid->ChoosePerformanceBank(m_state.image().Current.CurrentPerformanceBank, false);
      ToggleGridPanel(GridKind::Performance);
      return;
    case kModeToneGrid:
      if (!Shows(m_gridDock, m_grid, GridKind::Tone)) m_grid->model(GridKind::Tone)->RefreshNames();
      ToggleGridPanel(GridKind::Tone);
      return;
    case kModeDrumGrid:
      ToggleGridPanel(GridKind::Drum);
      return;
    default: break;
  }
  // An editor's mode: the registry says what it hides and which multi-effects owner it sets.
  const EditorEntry* entry = m_registry.ForMode(mode);
  if (entry == nullptr) return;
  m_state.model.Select(Selection::EditorMode, mode, this);
  if (entry->mfxTarget >= 0) m_mfxTarget = entry->mfxTarget;
  for (const QString& id : entry->hides) HideEditor(m_editorWindows.value(id));
  if (entry->hidesGrid && !(entry->keepsDrumGrid && m_grid->shownGrid() == GridKind::Drum)) m_gridDock->hide();
  ShowEditor(editorWindow(entry->id));
}

void MainWindow::RefreshPartTab(int part) {
  if (part < 0 || part >= kPartCount) return;
  const ByteString& block = m_state.image().Buffer.Parts[static_cast<std::size_t>(part)];
  if (block.size() == kPartSize)
    m_tabs->SetKind(part, block[kPartTypeOffset] != kTonePartType ? PartTabKind::Drum : PartTabKind::Tone);
  m_tabs->SetToolTip(part, QString::number(part + 1) + QLatin1Char(' ') +
                               QString::fromStdString(m_state.image().Buffer.PartToneNames[static_cast<std::size_t>(part)]));
}

void MainWindow::RefreshPartTabToolTips() {
  for (int p = 0; p < kPartCount; ++p) RefreshPartTab(p);
}

void MainWindow::SelectPart(int part) {
  if (part < 0 || part >= kPartCount) return;
  const Instrument& inst = m_state.image();
  EditModel& model = m_state.model;
  m_tabs->SetSelected(part);
  model.Select(Selection::CurrentPart, part, this);
  if (m_state.keyboard.setKeyboardPart) m_state.keyboard.setKeyboardPart(part);
  const BlockRef partBlock{BlockKind::Part, part, 0};
  model.EnsureBlock(partBlock, this);
  const std::uint8_t mode = inst.Buffer.Parts[static_cast<std::size_t>(part)][kPartTypeOffset];
  if (mode == kDrumKit1PartType || mode == kDrumKit2PartType) {
    model.Select(Selection::CurrentDrumKit, mode - 1, this);
  } else if (mode != kTonePartType) {
    return;
  }
  RefreshPartTab(part);
  emit partSelected(part);
  if (m_state.link.requestBufferData) m_state.link.requestBufferData(BufferRequest::PartTone, part);
  // A drum part is edited in the drum kit editor once it exists, else the tone editor shows
  // it with its drum kit label.
  const EditorEntry* drums = m_registry.Find(kDrumKitEditor);
  SwitchMode(mode != kTonePartType && drums != nullptr && drums->available() ? kModeDrumKit : kModeTone);
}

void MainWindow::SetPartType(int type) {
  const Instrument& inst = m_state.image();
  const int part = inst.Current.CurrentPart;
  const BlockRef partBlock{BlockKind::Part, part, 0};
  m_state.model.EnsureBlock(partBlock, this);
  if (inst.Buffer.Parts[static_cast<std::size_t>(part)][kPartTypeOffset] == type) return;
  // The type goes out first; the part's reference bytes start again from 0, and the instrument
  // is told them too, so image and instrument agree.
  if (!m_state.model.Apply(partBlock,
                           {{kPartTypeOffset, {static_cast<std::uint8_t>(type)}}, {0, {0}}, {1, {0, 0}}}, this,
                           "Channel Mode"))
    return;
  if (type == kDrumKit1PartType || type == kDrumKit2PartType) {
    SwitchMode(kModeDrumKit);
    SelectPart(part);
    // The receiver takes the kit's block 0 as the start of a whole-kit receive.
    if (m_state.link.startTemporaryDrumKit) m_state.link.startTemporaryDrumKit(type - 1);
  } else if (type == kTonePartType) {
    SwitchMode(kModeTone);
    SelectPart(part);
  }
}

}  // namespace patchora
