#pragma once
// The receive and transmit windows: six kinds as one choice of radio buttons (locked while a
// transfer runs), a progress bar, a
// status line, a start button and a cancel button whose caption tells the state ("Stop" while
// running, "Cancel", "Exit" after a finished transfer).
#include <QDialog>
#include <array>
#include <memory>

#include "transfer/GuiViewSink.h"
#include "midi/ReceiveCounters.h"
#include "midi/TransferSessions.h"

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace patchora {

enum class TransferDirection { Receive, Transmit };

inline const QString kReceiveCaption = QStringLiteral("Receive RS Data");
inline const QString kTransmitCaption = QStringLiteral("Transmit RS Data");

class TransferWindow : public QDialog, public TransferView, public ReceiveDisplay {
  Q_OBJECT
 public:
  // A receive window drives `receiver`; a transmit window sends `queue` through `out`.
  TransferWindow(TransferDirection direction, Receiver& receiver, const Instrument& inst, SendQueue& queue,
                 Scheduler& clock, MessageOutput& out, QWidget* parent = nullptr);
  ~TransferWindow() override;

  // A transmit window reads back what it sent (null: it does not); see SendVerifier.h.
  void SetVerification(const SendVerification* verification);
  // Opens with the opener's kind ticked; an automatic receive or transmission starts at once.
  void Activate(TransferKind kind, bool automatic = false);
  // A receive window's last receive ran to its end; a transmit window's sent its last entry.
  bool completed() const;
  TransferKind kind() const;
  void SetKind(TransferKind kind);
  void Start();
  void Cancel();

  QString statusText() const;
  QString cancelCaption() const;
  int progressValue() const;
  int progressMaximum() const;
  QRadioButton* box(int index) const { return m_boxes[static_cast<std::size_t>(index)]; }
  QPushButton* startButton() const { return m_start; }
  QPushButton* cancelButton() const { return m_cancel; }

  // From the receiver, through the view sink.
  void SetProgress(int value, int maximum) override;
  void SetStatusText(const QString& text) override;
  void ReceiveEnded() override;

  // TransferView.
  void TransferProgress(int value, int maximum) override { SetProgress(value, maximum); }
  void TransferStatus(const std::string& text) override { SetStatusText(QString::fromStdString(text)); }
  void TransferCaption(const std::string& caption) override;
  void CloseTransferWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  TransferDirection m_direction;
  std::unique_ptr<ReceiveSession> m_receive;
  std::unique_ptr<TransmitSession> m_transmit;
  // The kind cannot change while a transfer runs (the cancel button reads "Stop").
  void ShowCancelCaption(const QString& caption);

  std::array<QRadioButton*, kTransferKinds.size()> m_boxes{};
  QProgressBar* m_progress;
  QLabel* m_status;
  QPushButton* m_start;
  QPushButton* m_cancel;
  QButtonGroup* m_kinds;
  bool m_busy = false;
  bool m_closing = false;
};

}  // namespace patchora
