// File > Back Up Instrument... and Restore Instrument...: the whole instrument received into
// one SysEx backup file, and such a file loaded and sent back, one step each.
#include <QDir>
#include <QStatusBar>

#include "app/Application.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "dialogs/MessageWindow.h"
#include "files/DataFileKinds.h"
#include "transfer/TransferWindow.h"

namespace patchora {

namespace {

constexpr int kStatusMessageMillis = 10000;
constexpr std::string_view kBackupExtension = "syx";

}  // namespace

bool Application::RunEverythingTransfer(TransferDirection direction) {
  auto* window = new TransferWindow(direction, *m_receiver, m_state.image(), *m_queue, *m_clock, m_state.Output(),
                                    m_main.get());
  window->SetVerification(&m_verification);
  if (direction == TransferDirection::Receive) {
    m_sink.SetReceiveWindow(window);
    connect(window, &QObject::destroyed, this, [this] { m_sink.SetReceiveWindow(nullptr); });
  }
  window->Activate(TransferKind::Everything, /*automatic=*/true);
  // The window stays until its button is pressed, so the end of the transfer is seen.
  window->exec();
  const bool completed = window->completed();
  window->deleteLater();
  return completed;
}

void Application::BackUpInstrument() {
  // The file is chosen once everything has arrived, so a stopped receive asks for nothing.
  if (!RunEverythingTransfer(TransferDirection::Receive)) return;
  DataFileOutcome outcome;
  if (!RunDataFileDialog(m_state, m_dialogs, DataFileAction::Save, kBackupExtension, m_main.get(), &outcome)) return;
  m_main->statusBar()->showMessage(
      QStringLiteral("Instrument backed up to %1").arg(QDir::toNativeSeparators(outcome.path)), kStatusMessageMillis);
}

void Application::RestoreInstrument() {
  DataFileOutcome outcome;
  if (!RunDataFileDialog(m_state, m_dialogs, DataFileAction::Load, kBackupExtension, m_main.get(), &outcome)) return;
  const QString path = QDir::toNativeSeparators(outcome.path);
  if (outcome.load.length != kInstrumentBackupLength || outcome.load.passedOver > 0) {
    // Only a whole backup restores the whole instrument; anything less is loaded but not sent.
    ShowMessage(QStringLiteral("%1 is not a whole instrument backup: nothing was sent to the instrument.").arg(path),
                true, m_main.get());
    return;
  }
  const bool sent = RunEverythingTransfer(TransferDirection::Transmit);
  m_main->statusBar()->showMessage(sent ? QStringLiteral("Instrument restored from %1").arg(path)
                                        : QStringLiteral("Restore stopped: the instrument holds only part of %1").arg(path),
                                   kStatusMessageMillis);
}

}  // namespace patchora
