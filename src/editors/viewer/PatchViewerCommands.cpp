// The patch viewer's file commands: the two sequencer files and printing.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <filesystem>

#include "app/AppState.h"
#include "app/DataFileWindow.h"
#include "dialogs/MessageWindow.h"
#include "kit/SaveFileDialog.h"
#include "editors/viewer/PatchViewer.h"
#include "export/CakewalkInstruments.h"
#include "export/CubasePatchScript.h"
#include "export/ExportFiles.h"
#include "files/DataFileKinds.h"

namespace patchora {

namespace {

// A shorter remembered path than this is no path: the default file name is proposed.
constexpr qsizetype kShortestInsPath = 4;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The hourglass while the program works; restored however the work ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether the printer has somewhere to print: a file for the PDF printer, else a printer the
// system knows.
bool HasDestination(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
  return !QPrinterInfo::availablePrinters().isEmpty();
}

// A bare file name (or none) opens in the folder the file dialogs start in.
QString InFolder(const DataFileDialogs* dialogs, const QString& path) {
  if (QFileInfo(path).isAbsolute() || dialogs == nullptr || !dialogs->startFolder) return path;
  const QString folder = dialogs->startFolder();
  return folder.isEmpty() ? path : QDir(folder).filePath(path);
}

}  // namespace

QString PatchViewer::RunSaveDialog(const SaveDialogRequest& request) {
  DataFileDialogs* dialogs = m_state.fileDialogs;
  // No reception may change the data while the dialog is open.
  if (dialogs && dialogs->setInputDelivery) dialogs->setInputDelivery(false);
  QString path;
  if (chooseSaveFile) {
    path = chooseSaveFile(request);
  } else {
    path = AskSaveFile(this, request.title, request.filter, request.initialPath, request.defaultSuffix).path;
  }
  if (dialogs && dialogs->setInputDelivery) dialogs->setInputDelivery(true);
  if (!path.isEmpty() && dialogs && dialogs->fileUsed) dialogs->fileUsed(path);
  return path;
}

void PatchViewer::CreateCubaseScript() {
  const QString remembered = m_state.files.scriptPath ? m_state.files.scriptPath() : QString();
  const QString path = RunSaveDialog({QStringLiteral("Create Cubase Patchname File"),
                                      QStringLiteral("Cubase Patchname File (*.txt)"), QStringLiteral("txt"),
                                      remembered.isEmpty() ? InFolder(m_state.fileDialogs, {}) : remembered});
  if (path.isEmpty()) return;
  if (m_state.files.setScriptPath) m_state.files.setScriptPath(path);
  ExportOutcome script;
  {
    const WaitCursor wait;
    script = SaveCubaseScript(m_state.image(), m_layout, path.toStdString());
  }
  if (!script.message.empty()) ShowMessage(QString::fromStdString(script.message), true, this);
  m_text->setPlainText(QString::fromStdString(script.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PatchViewer::CreateCakewalkInstrumentFile() {
  if (m_insPath.size() < kShortestInsPath) m_insPath = Q(kDefaultInsFileName);
  const QString path = RunSaveDialog({kCreateCakewalkMenuText, QStringLiteral("Cakewalk Instrument File (*.ins)"),
                                      QStringLiteral("ins"), InFolder(m_state.fileDialogs, m_insPath)});
  if (path.isEmpty()) return;
  m_insPath = path;
  const ExportOutcome file = SaveInstrumentFile(m_state.image(), path.toStdString());
  ShowMessage(QString::fromStdString(file.message), true, this);
  m_text->setPlainText(QString::fromStdString(CutForViewer(file.text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PatchViewer::PrintSetup() {
  const bool chosen = setUpPrinter ? setUpPrinter(*m_printer) : QPrintDialog(m_printer.get(), this).exec() == QDialog::Accepted;
  if (chosen) m_printerChosen = true;
}

bool PatchViewer::Print() {
  // Where the system knows no printer, the dialog offers printing to a PDF file.
  if (!m_printerChosen && !HasDestination(*m_printer)) PrintSetup();
  if (!HasDestination(*m_printer)) return false;
  const WaitCursor wait;
  QFont font(m_text->font().family());
  font.setPointSizeF(m_text->font().pointSizeF());
  font.setBold(m_text->font().bold());
  QTextDocument document;
  document.setDefaultFont(font);
  document.setPlainText(m_text->toPlainText());
  document.print(m_printer.get());
  return true;
}

}  // namespace patchora
