#pragma once
// The simple send window (42 ms a string) and the quick send window (10 ms a string): a
// progress bar that follows the send queue while its strings go out, one per tick, closing
// itself when the queue is empty. It is modal but runs no event loop of its own, so the
// caller goes on in `sent`, called once the last string has gone.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/MessageOutput.h"
#include "core/Scheduler.h"
#include "midi/SendQueue.h"
#include "midi/TransferSessions.h"

class QProgressBar;

namespace patchora {

class QueueSendWindow : public QDialog, public TransferView {
  Q_OBJECT
 public:
  // The window takes over `queue`'s strings.
  QueueSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, Micros tick, QWidget* parent = nullptr);
  ~QueueSendWindow() override;

  // Shows the window and starts sending; `sent` runs when the queue is empty, then the window
  // closes and deletes itself.
  void Start(std::function<void()> sent);

  void TransferProgress(int value, int maximum) override;
  void CloseTransferWindow() override;

 private:
  SendQueue m_queue;
  QProgressBar* m_progress;
  std::unique_ptr<QueueSendSession> m_session;
  std::function<void()> m_sent;
};

// The quick send window of the library's send commands.
QueueSendWindow* OpenQuickSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, QWidget* parent,
                                     std::function<void()> sent);

}  // namespace patchora
