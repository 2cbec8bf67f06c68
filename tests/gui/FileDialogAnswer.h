#pragma once
// Answers the next file dialog the program opens: notes what it showed, picks a file type in
// its type box when asked to, and then accepts it with a file name or cancels it.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace patchora::test {

struct FileDialogSeen {
  bool opened = false;
  QString title;
  QString filter;     // the type selected when it opened
  QStringList files;  // the file name it proposed
};

// `typeRow` >= 0 picks that row of the dialog's file type box, as a person does with the
// arrow keys; an empty `path` cancels.
inline std::shared_ptr<FileDialogSeen> AnswerFileDialog(const QString& path, int typeRow = -1) {
  auto seen = std::make_shared<FileDialogSeen>();
  auto* poll = new QTimer;
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, poll, [seen, poll, path, typeRow] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll->stop();
    poll->deleteLater();
    seen->opened = true;
    seen->title = dialog->windowTitle();
    seen->filter = dialog->selectedNameFilter();
    seen->files = dialog->selectedFiles();
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); types && typeRow >= 0) {
      while (types->currentIndex() < typeRow && types->currentIndex() + 1 < types->count()) {
        const int before = types->currentIndex();
        types->setFocus();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(types, &down);
        if (types->currentIndex() == before) break;
      }
    }
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
  });
  poll->start();
  return seen;
}

struct TypedFileName {
  bool opened = false;
  QStringList questions;  // what the dialog asked before it would write
};

// Answers the next file dialog as a person does: types `name` into its file name box, picks
// row `typeRow` of its file type box with the arrow keys, presses Enter. A question that follows
// is noted and answered No, and the dialog is then cancelled.
inline std::shared_ptr<TypedFileName> TypeFileName(const QString& name, int typeRow) {
  auto seen = std::make_shared<TypedFileName>();
  auto* poll = new QTimer;
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, poll, [seen, poll, name, typeRow] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* question = qobject_cast<QMessageBox*>(modal)) {
      seen->questions << question->text();
      QTest::keyClick(question, Qt::Key_Escape);
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      if (seen->opened) {
        poll->stop();
        poll->deleteLater();
      }
      return;
    }
    if (seen->opened) {  // still open after a question: cancelled
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    seen->opened = true;
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (box == nullptr || types == nullptr) return;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, name);
    types->setFocus();
    while (types->currentIndex() < typeRow && types->currentIndex() + 1 < types->count()) {
      const int before = types->currentIndex();
      QTest::keyClick(types, Qt::Key_Down);
      if (types->currentIndex() == before) break;
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
  });
  poll->start();
  return seen;
}

}  // namespace patchora::test
