// Mode switching and part selection of the main window.
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/BankSelection.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "app/PartTabs.h"
#include "core/InitialRecords.h"
#include "core/Send.h"

namespace patchora {

namespace {
// Channel mode values of part byte 32.
constexpr std::uint8_t kTonePart = 0;
constexpr std::uint8_t kDrumKit1Part = 1;
constexpr std::uint8_t kDrumKit2Part = 2;
}  // namespace

void MainWindow::ShowEditor(QWidget* editor) {
  if (editor == nullptr) return;
  QWidget* frame = editor->parentWidget() && qobject_cast<QMdiSubWindow*>(editor->parentWidget())
                       ? editor->parentWidget()
                       : editor;
  frame->move(0, 0);
  frame->show();
  editor->show();
  frame->raise();
}

void MainWindow::HideEditor(QWidget* editor) {
  if (editor == nullptr) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) sub->hide();
  editor->hide();
}

void MainWindow::ToggleGridPanel(GridKind kind) {
  m_grid->ShowGrid(kind);
  m_gridDock->setVisible(m_gridDock->isHidden());
}

void MainWindow::SwitchMode(int mode) {
  EditorWindows& e = m_editors;
  switch (mode) {
    case kModeSystem:
      ShowEditor(e.system);
      break;
    case kModeTone:
      for (QWidget* w : {e.performance, e.drumKit, e.part, e.toneSelector}) HideEditor(w);
      m_mfxTarget = kMfxTargetTone;
      ShowEditor(e.tone);
      m_gridDock->hide();
      break;
    case kModePerformance:
      m_mfxTarget = kMfxTargetPerformance;
      for (QWidget* w : {e.tone, e.drumKit, e.part, e.toneSelector, e.toneOverview}) HideEditor(w);
      ShowEditor(e.performance);
      m_gridDock->hide();
      break;
    case kModeDrumKit:
      m_mfxTarget = kMfxTargetDrumKit;
      for (QWidget* w : {e.performance, e.tone, e.part, e.toneSelector, e.toneOverview}) HideEditor(w);
      if (m_grid->shownGrid() != GridKind::Drum) m_gridDock->hide();
      ShowEditor(e.drumKit);
      break;
    case kModePerformanceGrid:
      // Filling the grid is choosing the current bank without telling the instrument: an
      // unnamed user bank takes the preset names first.
      if (m_gridDock->isHidden())
        m_grid->ChoosePerformanceBank(m_state.instrument.Current.CurrentPerformanceBank, false);
      ToggleGridPanel(GridKind::Performance);
      break;
    case kModeToneGrid:
      if (m_gridDock->isHidden()) m_grid->model(GridKind::Tone)->RefreshNames();
      ToggleGridPanel(GridKind::Tone);
      break;
    case kModeDrumGrid:
      ToggleGridPanel(GridKind::Drum);
      break;
    case kModeToneOverview:
      for (QWidget* w : {e.tone, e.drumKit, e.part, e.performance, e.toneSelector}) HideEditor(w);
      m_gridDock->hide();
      ShowEditor(e.toneOverview);
      break;
    default:
      break;
  }
}

void MainWindow::RefreshPartTab(int part) {
  if (part < 0 || part >= kPartCount) return;
  const ByteString& block = m_state.instrument.Buffer.Parts[static_cast<std::size_t>(part)];
  if (block.size() == kPartSize)
    m_tabs->SetColour(part, block[kPartChannelModeOffset] != kTonePart ? kDrumPartTabColour : kTonePartTabColour);
  m_tabs->SetToolTip(part, QString::number(part + 1) + QLatin1Char(' ') +
                               QString::fromStdString(m_state.instrument.Buffer.PartToneNames[static_cast<std::size_t>(part)]));
}

void MainWindow::RefreshPartTabToolTips() {
  for (int p = 0; p < kPartCount; ++p) RefreshPartTab(p);
}

void MainWindow::SelectPart(int part) {
  if (part < 0 || part >= kPartCount) return;
  Instrument& inst = m_state.instrument;
  m_tabs->SetSelected(part);
  inst.Current.CurrentPart = part;
  if (m_state.setKeyboardPart) m_state.setKeyboardPart(part);
  EnsurePart(inst.Buffer, part);
  const std::uint8_t mode = inst.Buffer.Parts[static_cast<std::size_t>(part)][kPartChannelModeOffset];
  if (mode == kTonePart) {
    m_tabs->SetColour(part, kTonePartTabColour);
  } else if (mode == kDrumKit1Part || mode == kDrumKit2Part) {
    m_tabs->SetColour(part, kDrumPartTabColour);
    inst.Current.CurrentDrumKit = mode - 1;
  } else {
    return;
  }
  emit partSelected(part);
  if (m_state.requestBufferData) m_state.requestBufferData(kRequestPartTone, part);
  SwitchMode(kModeTone);
}

void MainWindow::SetPartType(int type) {
  Instrument& inst = m_state.instrument;
  const int part = inst.Current.CurrentPart;
  EnsurePart(inst.Buffer, part);
  ByteString& block = inst.Buffer.Parts[static_cast<std::size_t>(part)];
  if (block[kPartChannelModeOffset] == type) return;
  block[kPartChannelModeOffset] = static_cast<std::uint8_t>(type);
  SendParameter(m_state.Output(), inst.DeviceId,
                AddressOf({BlockKind::Part, part, 0}, static_cast<std::uint8_t>(kPartChannelModeOffset)),
                {static_cast<std::uint8_t>(type)});
  block[0] = block[1] = block[2] = 0;
  if (type == kDrumKit1Part || type == kDrumKit2Part) {
    SwitchMode(kModeDrumKit);
    SelectPart(part);
    // The receiver takes the kit's block 0 as the start of a whole-kit receive.
    if (m_state.startTemporaryDrumKit) m_state.startTemporaryDrumKit(type - 1);
  } else if (type == kTonePart) {
    SwitchMode(kModeTone);
    SelectPart(part);
  }
}

}  // namespace patchora
