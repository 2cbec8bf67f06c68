#pragma once
// The simple send window (42 ms a string) and the quick send window (10 ms a string): a
// progress bar that follows the send queue while its strings go out, one per tick, closing
// itself when the queue is empty. It is modal but runs no event loop of its own, so the
// caller goes on in `sent`, called once the last string has gone. A stalled output is said
// under the bar ("MIDI OUT stalled"), and Stop ends the send as in the transmit window.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/MessageOutput.h"
#include "core/Scheduler.h"
#include "midi/SendQueue.h"
#include "midi/TransferSessions.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace patchora {

class QueueSendWindow : public QDialog, public TransferView {
  Q_OBJECT
 public:
  // The window takes over `queue`'s strings. It deletes itself when closed.
  QueueSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, Micros tick, QWidget* parent = nullptr);
  ~QueueSendWindow() override;

  // What was sent is read back before the window ends (null: it is not); see SendVerifier.h.
  // A send that is not verified keeps the window open naming what did not arrive.
  void SetVerification(const SendVerification* verification);
  // Shows the window and starts sending; `sent` runs when the queue is empty, then the window
  // closes. A send that was stopped or lost its port does not run it.
  void Start(std::function<void()> sent);

  int progressValue() const;
  int progressMaximum() const;
  QString statusText() const;
  QPushButton* cancelButton() const { return m_cancel; }

  void TransferProgress(int value, int maximum) override;
  void TransferStatus(const std::string& text) override;
  void TransferCaption(const std::string& caption) override;
  void CloseTransferWindow() override;

 protected:
  // The column the window's parts stand in, for a window that shows more.
  QVBoxLayout* column() const { return m_column; }
  QProgressBar* progressBar() const { return m_progress; }
  void done(int result) override;

 private:
  SendQueue m_queue;
  QVBoxLayout* m_column;
  QProgressBar* m_progress;
  QLabel* m_status;
  QPushButton* m_cancel;
  std::unique_ptr<QueueSendSession> m_session;
  std::function<void()> m_sent;
};

// The quick send window of the library's send commands.
QueueSendWindow* OpenQuickSendWindow(SendQueue queue, Scheduler& clock, MessageOutput& out, QWidget* parent,
                                     std::function<void()> sent, const SendVerification* verification = nullptr);

}  // namespace patchora
