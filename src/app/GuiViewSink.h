#pragma once
// The receiver's reports, forwarded to the windows that are open: the part tabs, the bank
// grids, the status bar and the receive window. Editors register here as they are built.
#include <QObject>
#include <QPointer>

#include "model/ViewSink.h"

namespace patchora {

class MainWindow;

// A window that shows a receive's progress.
class ReceiveDisplay {
 public:
  virtual ~ReceiveDisplay() = default;
  virtual void SetProgress(int value, int maximum) = 0;
  virtual void SetStatusText(const QString& text) = 0;
  virtual void ReceiveEnded() = 0;
};

class GuiViewSink : public ViewSink {
 public:
  void SetMainWindow(MainWindow* main) { m_main = main; }
  // The receive window that shows progress while it is open; null when none is open.
  void SetReceiveWindow(ReceiveDisplay* window) { m_receive = window; }

  void ShowPartRow(int part) override;
  void SetPartTabColour(int part, Rgb colour) override;
  void SetPartTabToolTip(int part, const std::string& text) override;
  void ShowBankName(BankGrid grid, int row) override;
  void RefreshBankNames(BankGrid grid) override;
  void ClearStatusPanel(int panel) override;
  void ReceiveProgress(int value, int maximum) override;
  void ReceiveStatus(const std::string& text) override;
  void ReceiveEnded() override;
  void Beep() override;

 private:
  MainWindow* m_main = nullptr;
  ReceiveDisplay* m_receive = nullptr;
};

}  // namespace patchora
