/*
 * Opens a non-modal window that hands a fixed list of messages, in list order, to the
 * queue-sending base at the transmit tick, and sizes its progress bar to the number of messages.
 */
#include "transfer/SimpleSendWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace patchora {
namespace {

SendQueue QueueOf(const std::vector<ByteString>& messages) {
  SendQueue queue;
  for (const ByteString& m : messages) queue.Push(m);
  return queue;
}

}  // namespace

SimpleSendWindow::SimpleSendWindow(const std::vector<ByteString>& messages, Scheduler& clock, MessageOutput& out,
                                   QWidget* parent)
    : QueueSendWindow(QueueOf(messages), clock, out, kTransmitTick, parent) {
  setObjectName(QStringLiteral("simpleSendWindow"));
  setModal(false);
  column()->insertWidget(0, new QLabel(QStringLiteral("Sending data to the instrument"), this));
  progressBar()->setTextVisible(true);
  progressBar()->setAccessibleName(QStringLiteral("Progress"));
  // The range counts messages, so three messages give a bar from 0 to 3.
  progressBar()->setRange(0, static_cast<int>(messages.size()));
  progressBar()->setValue(0);
  setMinimumWidth(320);
}

// Starts the base with an empty argument.
void SimpleSendWindow::Start() { QueueSendWindow::Start({}); }

}  // namespace patchora
