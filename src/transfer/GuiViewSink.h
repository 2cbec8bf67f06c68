#pragma once
// The receiver's transfer reports, forwarded to the receive window while it is open. Stored
// blocks reach the windows as the editing model's change notices instead.
#include <QObject>
#include <QPointer>

#include "model/ViewSink.h"

namespace patchora {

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
  // The receive window that shows progress while it is open; null when none is open.
  void SetReceiveWindow(ReceiveDisplay* window) { m_receive = window; }

  void ReceiveProgress(int value, int maximum) override;
  void ReceiveStatus(const std::string& text) override;
  void ReceiveEnded() override;
  void Beep() override;

 private:
  ReceiveDisplay* m_receive = nullptr;
};

}  // namespace patchora
