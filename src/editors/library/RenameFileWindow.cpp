/*
 * Runs a modal one-line dialog that renames a library file. The box starts with the file's name
 * without ._bl, all selected. OK passes the text to RenameLibraryFile; on success the new full
 * path is kept and the dialog is accepted. On failure the dialog shows a reason, beeps and stays
 * open for another try.
 */
#include "editors/library/RenameFileWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/LibraryFileRename.h"

namespace patchora {

RenameFileWindow::RenameFileWindow(const QString& path, QWidget* parent)
    : QDialog(parent),
      m_path(path),
      m_name(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_reason(new QLabel(this)) {
  setObjectName(QStringLiteral("RenameFileWindow"));
  setWindowTitle(QStringLiteral("Rename File"));
  setModal(true);
  QString name = QFileInfo(path).fileName();
  // chop(4) removes the four characters of "._bl", which is matched in any case, so "Set._BL"
  // shows as "Set".
  if (name.endsWith(QStringLiteral("._bl"), Qt::CaseInsensitive)) name.chop(4);
  m_name->setText(name);
  m_name->selectAll();
  m_name->setAccessibleName(QStringLiteral("File name"));
  m_name->setToolTip(QStringLiteral("File name"));
  m_ok->setDefault(true);
  m_reason->setWordWrap(true);
  m_reason->hide();
  connect(m_ok, &QPushButton::clicked, this, &RenameFileWindow::Rename);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(m_name, 1);
  row->addWidget(m_ok);
  layout->addLayout(row);
  layout->addWidget(m_reason);
  resize(320, sizeHint().height());
}

void RenameFileWindow::showEvent(QShowEvent* event) {
  // Beeps every time the dialog is shown, before the base class handles the event.
  QApplication::beep();
  QDialog::showEvent(event);
}

void RenameFileWindow::Rename() {
  const QString text = m_name->text();
  // An empty name makes OK do nothing, without a message.
  if (text.isEmpty()) return;
  const auto renamed = RenameLibraryFile(m_path.toStdString(), text.toStdString());
  if (!renamed) {
    // The name would move the file out of its folder, another file has it, or the file is
    // gone: nothing is renamed.
    m_reason->setText(IsPlainFileName(text.toStdString())
                          ? QStringLiteral("Not renamed: a file of that name exists, or the file is gone.")
                          : QStringLiteral("Not renamed: a file name only, without folders, \"..\" or drive."));
    m_reason->show();
    QApplication::beep();
    return;
  }
  // The full new path, kept for the caller to read after accept.
  m_renamed = QString::fromStdString(renamed->string());
  accept();
}

}  // namespace patchora
