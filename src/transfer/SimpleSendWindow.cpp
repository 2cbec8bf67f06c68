#include "transfer/SimpleSendWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace patchora {

SimpleSendWindow::SimpleSendWindow(const std::vector<ByteString>& messages, Scheduler& clock, MessageOutput& out,
                                   QWidget* parent)
    : QDialog(parent), m_progress(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Sending"));
  setObjectName(QStringLiteral("simpleSendWindow"));
  for (const ByteString& m : messages) m_queue.Push(m);
  m_session = std::make_unique<QueueSendSession>(m_queue, clock, out, *this, kTransmitTick);
  auto* column = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("Sending data to the instrument"), this);
  column->addWidget(text);
  m_progress->setAccessibleName(QStringLiteral("Progress"));
  m_progress->setRange(0, static_cast<int>(messages.size()));
  m_progress->setValue(0);
  column->addWidget(m_progress);
  setMinimumWidth(320);
}

SimpleSendWindow::~SimpleSendWindow() = default;

void SimpleSendWindow::Start() { m_session->Start(); }

int SimpleSendWindow::progressValue() const { return m_progress->value(); }
int SimpleSendWindow::progressMaximum() const { return m_progress->maximum(); }

void SimpleSendWindow::TransferProgress(int value, int maximum) {
  m_progress->setMaximum(maximum);
  m_progress->setValue(value);
}

void SimpleSendWindow::CloseTransferWindow() { close(); }

}  // namespace patchora
