// The shared load and save dialogs: their titles by key, the filter they start with, the
// instrument's input held only while they are open, and a cancel that gives nothing.
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "FileDialogAnswer.h"
#include "app/AppState.h"
#include "editors/library/LibraryFileDialogs.h"

using namespace patchora;

namespace {

struct Seen {
  QString title;
  QString filter;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
  std::vector<bool> deliveryWhileOpen;
};

// Looks at the dialog once it is open, then answers it with `path` (cancels when empty).
void AnswerDialog(Seen& seen, const std::vector<bool>& delivery, const QString& path) {
  QTimer::singleShot(0, [&seen, &delivery, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    seen.title = dialog->windowTitle();
    seen.filter = dialog->selectedNameFilter();
    seen.mode = dialog->fileMode();
    seen.accept = dialog->acceptMode();
    seen.deliveryWhileOpen = delivery;
    if (path.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

}  // namespace

class LibraryFileDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void titlesByKey() {
    const struct {
      const char* key;
      const char* load;
      const char* save;
    } cases[] = {{"rpl", "Load RS File to Performance Librarian", "Save RS Performance File"},
                 {"rtl", "Load RS File to Tone Librarian", "Save RS Tone File"},
                 {"mfx", "Load RS File to Multi Effect Librarian", "Save RS Multi Effect File"},
                 {"arp", "Load RS File to Arpeggio Librarian", "Save RS Arpeggio File"},
                 {"xyz", "", ""}};
    for (const auto& c : cases) {
      QCOMPARE(LibraryLoadTitle(QString::fromLatin1(c.key)), QString::fromLatin1(c.load));
      QCOMPARE(LibrarySaveTitle(QString::fromLatin1(c.key)), QString::fromLatin1(c.save));
    }
  }

  void inputIsHeldWhileADialogIsOpen() {
    AppState state;
    std::vector<bool> delivery;
    state.files.setInputDelivery = [&](bool on) { delivery.push_back(on); };
    QTemporaryDir dir;
    const QString filters = QStringLiteral("Tone Library (*.rtl);;Raw Sysex (*.syx)");

    // A cancelled load gives nothing; input was off while the dialog was open and is back on.
    Seen seen;
    AnswerDialog(seen, delivery, QString());
    QVERIFY(RunLibraryLoadDialog(state, nullptr, QStringLiteral("rtl"), dir.path(), filters).isEmpty());
    QCOMPARE(seen.title, QStringLiteral("Load RS File to Tone Librarian"));
    QCOMPARE(seen.filter, QStringLiteral("Tone Library (*.rtl)"));
    QCOMPARE(seen.mode, QFileDialog::ExistingFile);
    QCOMPARE(seen.deliveryWhileOpen, std::vector<bool>{false});
    QCOMPARE(delivery, (std::vector<bool>{false, true}));

    // A save proposes the name, adds the key as extension and says which filter was chosen.
    delivery.clear();
    Seen saved;
    AnswerDialog(saved, delivery, dir.filePath(QStringLiteral("Pads")));
    const auto [path, filter] =
        RunLibrarySaveDialog(state, nullptr, QStringLiteral("rtl"), dir.path(), QStringLiteral("Pads"), filters);
    QCOMPARE(saved.title, QStringLiteral("Save RS Tone File"));
    QCOMPARE(saved.accept, QFileDialog::AcceptSave);
    QCOMPARE(path, dir.filePath(QStringLiteral("Pads.rtl")));
    QCOMPARE(filter, 1);
    QCOMPARE(delivery, (std::vector<bool>{false, true}));
  }

  // The dialog gives the chosen type back with its runs of blanks made one; the number of the
  // type chosen is still found, by its text or by its pattern.
  void theChosenFileTypeIsFoundHoweverItIsSpaced() {
    const QStringList tones{QStringLiteral("Tone Library (*.rtl)"), QStringLiteral("RS Tone Bank File  (*.rtb)"),
                            QStringLiteral("Raw Sysex (*.syx)")};
    const struct {
      const char* chosen;
      int number;
    } cases[] = {{"Tone Library (*.rtl)", 1},      {"RS Tone Bank File (*.rtb)", 2}, {"RS Tone Bank File  (*.rtb)", 2},
                 {"Tone Bank (*.rtb)", 2},         {"Raw Sysex (*.syx)", 3},         {"All Files (*)", 0},
                 {"", 0}};
    for (const auto& c : cases) QCOMPARE(FilterNumber(tones, QString::fromLatin1(c.chosen)), c.number);

    AppState state;
    QTemporaryDir dir;
    const QString filters = tones.join(QStringLiteral(";;"));
    const auto seen = test::AnswerFileDialog(dir.filePath(QStringLiteral("Bank.rtb")), 1);
    const auto [path, filter] =
        RunLibrarySaveDialog(state, nullptr, QStringLiteral("rtl"), dir.path(), QStringLiteral("Pads"), filters);
    QVERIFY(seen->opened);
    QCOMPARE(path, dir.filePath(QStringLiteral("Bank.rtb")));
    QCOMPARE(filter, 2);
  }
};

QTEST_MAIN(LibraryFileDialogsTest)
#include "LibraryFileDialogsTest.moc"
