/*
 * Puts a progress bar, a status line and a Stop button over a QueueSendSession that does the
 * sending: the session reports back through the TransferView methods, and the button cancels it.
 * Start shows the window and starts the session. CloseTransferWindow runs `sent` at most once, and
 * only for a completed session, then closes the window on a later turn of the event loop. done()
 * destroys the session before the dialog ends, so a close by any other route stops the send
 * without running `sent`, and WA_DeleteOnClose then deletes the window.
 */
#include "transfer/QueueSendWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace patchora {

QueueSendWindow::QueueSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, Micros tick, QWidget* parent)
    : QDialog(parent),
      m_queue(std::move(queue)),
      m_column(new QVBoxLayout(this)),
      m_progress(new QProgressBar(this)),
      m_status(new QLabel(this)),
      m_cancel(new QPushButton(QString::fromLatin1(kCaptionStop), this)) {
  setObjectName(QStringLiteral("QueueSendWindow"));
  setWindowTitle(QStringLiteral("Sending"));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  m_progress->setTextVisible(false);
  m_progress->setAccessibleName(QStringLiteral("Sending"));
  m_progress->setMinimumWidth(240);
  m_status->setFrameShape(QFrame::Panel);
  m_status->setFrameShadow(QFrame::Sunken);
  m_status->setAccessibleName(QStringLiteral("Status"));
  // A send that was not verified names its slots: the line wraps instead of widening the window.
  m_status->setWordWrap(true);
  m_column->addWidget(m_progress);
  m_column->addWidget(m_status);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  m_column->addLayout(buttons);
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    // m_session is null once done() has run, so a late click does nothing.
    if (m_session) m_session->Cancel();
  });
  // Created after the widgets it reports into, with this window as its view.
  m_session = std::make_unique<QueueSendSession>(m_queue, clock, out, *this, tick);
}

QueueSendWindow::~QueueSendWindow() = default;

void QueueSendWindow::SetVerification(const SendVerification* verification) {
  if (m_session) m_session->SetVerification(verification);
}

void QueueSendWindow::Start(std::function<void()> sent) {
  m_sent = std::move(sent);
  show();
  m_session->Start();
}

int QueueSendWindow::progressValue() const { return m_progress->value(); }
int QueueSendWindow::progressMaximum() const { return m_progress->maximum(); }
QString QueueSendWindow::statusText() const { return m_status->text(); }

void QueueSendWindow::TransferProgress(int value, int maximum) {
  // The maximum goes first: QProgressBar ignores a value outside the current range, so a value of
  // 40 against an old maximum of 10 would be lost.
  m_progress->setMaximum(maximum);
  m_progress->setValue(value);
}

void QueueSendWindow::TransferStatus(const std::string& text) { m_status->setText(QString::fromStdString(text)); }

void QueueSendWindow::TransferCaption(const std::string& caption) { m_cancel->setText(QString::fromStdString(caption)); }

void QueueSendWindow::CloseTransferWindow() {
  // Called from the session's timer or the button: the window goes once that call has returned.
  if (auto sent = std::exchange(m_sent, nullptr); sent && m_session->Completed()) sent();
  // Deferred because closing reaches done(), which destroys the session that may still be inside
  // this very call.
  QTimer::singleShot(0, this, &QWidget::close);
}

void QueueSendWindow::done(int result) {
  // Closing the window (Escape, the title bar) ends a send that still runs; the rest stays unsent.
  m_sent = nullptr;
  // Destroying the session ends a send that is still running.
  m_session.reset();
  QDialog::done(result);
}

QueueSendWindow* OpenQuickSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, QWidget* parent,
                                     std::function<void()> sent, const SendVerification* verification) {
  // kQuickSendTick sets the pace; the window deletes itself when closed, so the returned pointer
  // is only good until then.
  auto* window = new QueueSendWindow(std::move(queue), clock, out, kQuickSendTick, parent);
  window->SetVerification(verification);
  window->Start(std::move(sent));
  return window;
}

}  // namespace patchora
