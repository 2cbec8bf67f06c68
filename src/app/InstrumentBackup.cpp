// File > Back Up Instrument... and Restore Instrument...: the whole instrument received into
// one SysEx backup file, and such a file loaded and sent back, one step each. Both ask first:
// the file, and before a restore overwrites the instrument, whether to.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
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

QString BackupFileName(const QDate& day) {
  return QStringLiteral("RS backup %1.syx").arg(day.toString(Qt::ISODate));
}

QString RestoreQuestionText(const QString& fileName) {
  return QStringLiteral("Restore the instrument from %1?%2Everything the instrument holds is replaced: its system "
                        "settings, the edit buffer, the 128 user performances, the 128 user tones and the 2 user "
                        "drum kits. Sending takes about half a minute.")
      .arg(fileName, kMessageLineBreak);
}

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
  // The file first, named for the day, so that the receive ends in a saved file; a cancelled
  // dialog receives nothing, and a stopped receive saves nothing.
  const QString chosen = ChooseDataFile(m_dialogs, DataFileAction::Save, kBackupExtension, m_main.get(),
                                        BackupFileName(QDate::currentDate()));
  if (chosen.isEmpty() || !RunEverythingTransfer(TransferDirection::Receive)) return;
  DataFileOutcome outcome;
  if (!UseDataFile(m_state, m_dialogs, DataFileAction::Save, kBackupExtension, chosen, m_main.get(), &outcome)) return;
  m_main->statusBar()->showMessage(
      QStringLiteral("Instrument backed up to %1").arg(QDir::toNativeSeparators(outcome.path)), kStatusMessageMillis);
}

void Application::RestoreInstrument() {
  const QString chosen = ChooseDataFile(m_dialogs, DataFileAction::Load, kBackupExtension, m_main.get());
  if (chosen.isEmpty()) return;
  // A whole backup overwrites the whole instrument: asked first, Cancel the safe default.
  Instrument look;
  const DataFileLoadResult found = LoadDataFile(std::filesystem::path(chosen.toStdString()), look, [](std::span<const std::uint8_t>) {});
  if (found.loaded && found.length == kInstrumentBackupLength && found.passedOver == 0 &&
      QMessageBox::question(m_main.get(), kApplicationTitle, RestoreQuestionText(QFileInfo(chosen).fileName()),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  DataFileOutcome outcome;
  if (!UseDataFile(m_state, m_dialogs, DataFileAction::Load, kBackupExtension, chosen, m_main.get(), &outcome)) return;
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
