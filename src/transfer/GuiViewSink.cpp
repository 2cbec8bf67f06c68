/*
 * Passes the receiver's progress, status and end reports to the receive window while one is set,
 * and drops them while none is.
 */
#include "transfer/GuiViewSink.h"

#include <QApplication>

namespace patchora {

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
