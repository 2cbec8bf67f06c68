#pragma once
// The simple send window: sends prepared messages (whole blocks of the edit buffer) one per
// 42 ms tick through the MIDI output, shows the progress, and closes itself when the last
// has gone. Closing it early stops the rest.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/ByteString.h"
#include "midi/SendQueue.h"
#include "midi/TransferSessions.h"

class QProgressBar;

namespace patchora {

class SimpleSendWindow : public QDialog, public TransferView {
  Q_OBJECT
 public:
  SimpleSendWindow(const std::vector<ByteString>& messages, Scheduler& clock, MessageOutput& out,
                   QWidget* parent = nullptr);
  ~SimpleSendWindow() override;
  void Start();
  int progressValue() const;
  int progressMaximum() const;

  void TransferProgress(int value, int maximum) override;
  void CloseTransferWindow() override;

 private:
  SendQueue m_queue;
  std::unique_ptr<QueueSendSession> m_session;
  QProgressBar* m_progress;
};

}  // namespace patchora
