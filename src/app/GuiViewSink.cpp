/*
 * Implements the ViewSink reports by handing each one to the main window (part tabs, status
 * panels, bank grid models) or to the open receive window. Every report except Beep checks its
 * target pointer first, so a report that comes before SetMainWindow, or while no receive window is
 * open, is dropped.
 */
#include "app/GuiViewSink.h"

#include <QApplication>

#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "app/PartTabs.h"

namespace patchora {

namespace {
// Maps the model's grid to the grid panel's kind; a value outside the three cases falls back to
// Performance.
GridKind GridOf(BankGrid grid) {
  switch (grid) {
    case BankGrid::Performance:
      return GridKind::Performance;
    case BankGrid::Tone:
      return GridKind::Tone;
    case BankGrid::Drum:
      return GridKind::Drum;
  }
  return GridKind::Performance;
}
}  // namespace

void GuiViewSink::ShowPartRow(int part) {
  if (m_main) m_main->RefreshPartTab(part);
}

void GuiViewSink::SetPartTabColour(int part, Rgb colour) {
  if (m_main) m_main->partTabs()->SetColour(part, colour);
}

void GuiViewSink::SetPartTabToolTip(int part, const std::string& text) {
  if (m_main) m_main->partTabs()->SetToolTip(part, QString::fromStdString(text));
}

// Only the named row of that grid's model is refreshed, not its whole list of names.
void GuiViewSink::ShowBankName(BankGrid grid, int row) {
  if (m_main) m_main->gridPanel()->model(GridOf(grid))->RefreshRow(row);
}

void GuiViewSink::RefreshBankNames(BankGrid grid) {
  if (m_main) m_main->gridPanel()->model(GridOf(grid))->RefreshNames();
}

void GuiViewSink::ClearStatusPanel(int panel) {
  if (m_main) m_main->SetStatus(panel, {});
}

void GuiViewSink::ReceiveProgress(int value, int maximum) {
  if (m_receive) m_receive->SetProgress(value, maximum);
}

void GuiViewSink::ReceiveStatus(const std::string& text) {
  if (m_receive) m_receive->SetStatusText(QString::fromStdString(text));
}

void GuiViewSink::ReceiveEnded() {
  if (m_receive) m_receive->ReceiveEnded();
}

void GuiViewSink::Beep() { QApplication::beep(); }

}  // namespace patchora
