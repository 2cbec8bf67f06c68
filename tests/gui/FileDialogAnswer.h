#pragma once
// Answers the next file dialog the program opens: notes what it showed, picks a file type in
// its type box when asked to, and then accepts it with a file name or cancels it.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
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

}  // namespace patchora::test
