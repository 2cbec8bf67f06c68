#include "transfer/QueueSendWindow.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace patchora {

QueueSendWindow::QueueSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, Micros tick, QWidget* parent)
    : QDialog(parent), m_queue(std::move(queue)), m_progress(new QProgressBar(this)) {
  setObjectName(QStringLiteral("QueueSendWindow"));
  setWindowTitle(QStringLiteral("Sending"));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  m_progress->setTextVisible(false);
  m_progress->setAccessibleName(QStringLiteral("Sending"));
  m_progress->setMinimumWidth(240);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_progress);
  m_session = std::make_unique<QueueSendSession>(m_queue, clock, out, *this, tick);
}

QueueSendWindow::~QueueSendWindow() = default;

void QueueSendWindow::Start(std::function<void()> sent) {
  m_sent = std::move(sent);
  show();
  m_session->Start();
}

void QueueSendWindow::TransferProgress(int value, int maximum) {
  m_progress->setMaximum(maximum);
  m_progress->setValue(value);
}

void QueueSendWindow::CloseTransferWindow() {
  // Called from the session's timer: the window goes once that call has returned.
  if (auto sent = std::exchange(m_sent, nullptr)) sent();
  QTimer::singleShot(0, this, &QWidget::close);
}

QueueSendWindow* OpenQuickSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, QWidget* parent,
                                     std::function<void()> sent) {
  auto* window = new QueueSendWindow(std::move(queue), clock, out, kQuickSendTick, parent);
  window->Start(std::move(sent));
  return window;
}

}  // namespace patchora
