/*
 * One dialog serves both directions: the constructor creates either a ReceiveSession or a
 * TransmitSession, and kind choice, activation, start, cancel and closing are forwarded to
 * whichever exists. The sessions report back through the TransferView and ReceiveDisplay
 * overrides, which drive the progress bar, the status label and the cancel caption. The cancel
 * caption doubles as state: while it reads kCaptionStop the kind buttons are disabled. done()
 * stops a running session before the dialog closes, with a flag against re-entry.
 */
#include "transfer/TransferWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace patchora {

TransferWindow::TransferWindow(TransferDirection direction, Receiver& receiver, const Instrument& inst,
                               SendQueue& queue, Scheduler& clock, MessageOutput& out, QWidget* parent)
    : QDialog(parent),
      m_direction(direction),
      m_progress(new QProgressBar(this)),
      m_status(new QLabel(this)),
      m_start(new QPushButton(QStringLiteral("Start"), this)),
      m_cancel(new QPushButton(QString::fromLatin1(kCaptionCancel), this)),
      m_kinds(new QButtonGroup(this)) {
  // Exactly one of m_receive and m_transmit is created here; every other method tests which one is
  // non-null.
  const bool receiving = direction == TransferDirection::Receive;
  setObjectName(receiving ? QStringLiteral("ReceiveWindow") : QStringLiteral("TransmitWindow"));
  setWindowTitle(receiving ? kReceiveCaption : kTransmitCaption);
  setModal(true);
  if (receiving) {
    m_receive = std::make_unique<ReceiveSession>(receiver, *this);
  } else {
    m_transmit = std::make_unique<TransmitSession>(inst, queue, clock, out, *this);
  }
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < kTransferKinds.size(); ++i) {
    auto* box = new QRadioButton(QString::fromStdString(TransferKindCaption(kTransferKinds[i])), this);
    // The button id is the index into kTransferKinds, the same index used for m_boxes.
    m_kinds->addButton(box, static_cast<int>(i));
    connect(box, &QRadioButton::clicked, this, [this, i] { SetKind(kTransferKinds[i]); });
    m_boxes[i] = box;
    layout->addWidget(box);
  }
  m_kinds->setExclusive(true);
  m_progress->setTextVisible(false);
  m_progress->setAccessibleName(QStringLiteral("Progress"));
  m_status->setMinimumWidth(360);
  // A send that was not verified names its slots: the line wraps instead of widening the window.
  m_status->setWordWrap(true);
  m_status->setFrameShape(QFrame::Panel);
  m_status->setFrameShadow(QFrame::Sunken);
  layout->addWidget(m_progress);
  layout->addWidget(m_status);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_start);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  // The dialog takes its layout's size hint and cannot be resized, so the wrapping status line
  // makes it taller instead of wider.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(m_start, &QPushButton::clicked, this, &TransferWindow::Start);
  connect(m_cancel, &QPushButton::clicked, this, &TransferWindow::Cancel);
}

TransferWindow::~TransferWindow() = default;

void TransferWindow::SetVerification(const SendVerification* verification) {
  if (m_transmit) m_transmit->SetVerification(verification);
}

void TransferWindow::Activate(TransferKind kind, bool automatic) {
  m_status->clear();
  // The bar goes back to zero but keeps its current maximum.
  SetProgress(0, m_progress->maximum());
  for (std::size_t i = 0; i < kTransferKinds.size(); ++i) m_boxes[i]->setChecked(kTransferKinds[i] == kind);
  if (m_receive) m_receive->Activate(kind, automatic);
  if (m_transmit) {
    m_transmit->Activate(kind);
    // Only a transmission is started from here; a receive gets the automatic flag and handles it
    // itself.
    if (automatic) Start();
  }
}

bool TransferWindow::completed() const {
  if (m_receive) return m_receive->Completed();
  // A transmission counts as completed only when the caption reads Exit, no entry was refused and
  // the port was not lost; with neither session this is false.
  return m_transmit && m_transmit->Caption() == kCaptionExit && m_transmit->RefusedEntries() == 0 &&
         !m_transmit->PortLost();
}

TransferKind TransferWindow::kind() const {
  for (std::size_t i = 0; i < kTransferKinds.size(); ++i)
    if (m_boxes[i]->isChecked()) return kTransferKinds[i];
  // With no box checked, as before the first Activate, the kind falls back to AllBuffer.
  return TransferKind::AllBuffer;
}

void TransferWindow::SetKind(TransferKind kind) {
  // The boxes act as one choice.
  for (std::size_t i = 0; i < kTransferKinds.size(); ++i) m_boxes[i]->setChecked(kTransferKinds[i] == kind);
  if (m_receive) m_receive->SelectKind(kind);
  if (m_transmit) m_transmit->SelectKind(kind);
}

void TransferWindow::Start() {
  // A Start or Cancel reached while a session's Start is still running returns at once.
  if (m_busy) return;
  m_busy = true;
  if (m_receive) m_receive->Start();
  if (m_transmit) m_transmit->Start();
  m_busy = false;
}

void TransferWindow::Cancel() {
  if (m_busy) return;
  if (m_receive) m_receive->Cancel();
  if (m_transmit) m_transmit->Cancel();
}

QString TransferWindow::statusText() const { return m_status->text(); }
QString TransferWindow::cancelCaption() const { return m_cancel->text(); }
int TransferWindow::progressValue() const { return m_progress->value(); }
int TransferWindow::progressMaximum() const { return m_progress->maximum(); }

void TransferWindow::SetProgress(int value, int maximum) {
  // A maximum of zero or less keeps the old maximum; the value is clamped to it, so SetProgress(7,
  // 5) shows 5 of 5.
  if (maximum > 0) m_progress->setMaximum(maximum);
  m_progress->setValue(std::min(value, m_progress->maximum()));
}

void TransferWindow::SetStatusText(const QString& text) { m_status->setText(text); }

void TransferWindow::ReceiveEnded() {
  if (m_receive) m_receive->Ended();
  // The session is told first; the Exit caption then enables the kind buttons again.
  ShowCancelCaption(QString::fromLatin1(kCaptionExit));
}

void TransferWindow::TransferCaption(const std::string& caption) { ShowCancelCaption(QString::fromStdString(caption)); }

void TransferWindow::ShowCancelCaption(const QString& caption) {
  m_cancel->setText(caption);
  // Any caption other than Stop, including Cancel and Exit, enables the buttons.
  const bool running = caption == QLatin1String(kCaptionStop);
  for (QRadioButton* box : m_boxes) box->setEnabled(!running);
}

// Goes through done(), so a session that still runs is stopped first.
void TransferWindow::CloseTransferWindow() { done(QDialog::Accepted); }

void TransferWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // Closing by the window frame takes the same stopping path as the buttons.
  done(QDialog::Rejected);
}

void TransferWindow::done(int result) {
  // If stopping a session leads back into done(), the inner call skips the stop and only closes
  // the dialog.
  if (!m_closing) {
    // Closing stops a receive chain or a transmission that still runs.
    m_closing = true;
    if (m_receive && m_receive->IsOpen()) m_receive->Close();
    if (m_transmit && m_transmit->Running()) m_transmit->Cancel();
    m_closing = false;
  }
  QDialog::done(result);
}

}  // namespace patchora
