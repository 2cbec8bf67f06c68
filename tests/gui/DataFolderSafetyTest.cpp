// The data folder kept safe: its lock shared with the command line, the edit buffer kept
// when buffer.dat cannot be written at exit, and unsaved libraries kept through a crash.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "EditorRigs.h"
#include "FileDialogAnswer.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "core/Names.h"
#include "editors/library/EntryLibraryModel.h"
#include "editors/library/EntryLibraryWindow.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "files/DataFolderLock.h"

using namespace patchora;
namespace input = patchora::test::input;

class DataFolderSafetyTest : public QObject {
  Q_OBJECT
 private slots:
  void aFolderACommandIsWritingIsRefusedWithWhoHoldsIt() {
    test::ProgramRig rig(test::ProgramStart{.fetchBuffer = false});
    DataFolderLock command(rig.dir.path().toStdString(), std::string(kCommandLineLockName));
    QCOMPARE(command.Acquire(), DataFolderLockState::Held);
    test::MessageCatcher catcher;
    QVERIFY(!rig.app->Acquire());
    QCOMPARE(catcher.texts, QStringList{QStringLiteral(
                                "A patchora-cli command is writing this data folder. Start PATCHORA again when it has finished.")});
    command.Release();
    QVERIFY(rig.app->Acquire());
  }

  void aFolderWithoutALockRunsKeepingNothingThere() {
    // The lock file cannot be opened (a folder stands in its place), as in a folder the user
    // may not write: the program says so, runs, and writes nothing there at exit.
    test::ProgramRig rig(test::ProgramStart{.fetchBuffer = false});
    QDir data(rig.dir.path());
    QVERIFY(data.mkdir(QStringLiteral("Patchora.lock")));
    QFile::remove(data.filePath(QStringLiteral("buffer.dat")));
    QFile::remove(data.filePath(QStringLiteral("Patchora.ini")));
    test::MessageCatcher catcher;
    QVERIFY(rig.app->Acquire());
    QVERIFY(rig.app->readOnly());
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY2(catcher.texts[0].startsWith(QStringLiteral("The data folder ")) &&
                 catcher.texts[0].contains(QStringLiteral("keeps nothing there")),
             qPrintable(catcher.texts[0]));
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!rig.main().isVisible());
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("buffer.dat"))));
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("Patchora.ini"))));
  }

  void editsOfARunThatDidNotEndAreOfferedBackAtTheNextStart() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Not Lost", nullptr));
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    const ByteString edited = BuildFileImage(rig.program(), "rbf");
    const QString journal = QDir(rig.dir.path()).filePath(QStringLiteral("buffer.journal"));
    QVERIFY(QFileInfo::exists(journal));

    // The run ends without its exit (no buffer.dat written), and the program starts again.
    QString question;
    input::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      question = box->text();
      input::Click(box->button(QMessageBox::Yes));
    });
    rig.Start();
    QVERIFY2(question.contains(QStringLiteral("Restore the session of ")), qPrintable(question));
    QCOMPARE(BuildFileImage(rig.program(), "rbf"), edited);
    QVERIFY(!QFileInfo::exists(journal));

    // A clean exit leaves no journal behind, and the next start asks nothing.
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Saved", nullptr));
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!QFileInfo::exists(journal));
  }

  // A library changed and not saved is in the journal within a second; after a run that did
  // not end, the next start offers it back with the edit buffer, and the library window shows
  // it, still unsaved, until a clean end.
  void unsavedLibrariesOfARunThatDidNotEndAreOfferedBack() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    rig.Show();
    auto& tones = rig.Editor<EntryLibraryWindow>(kToneLibrary);
    const ByteString tone = rig.program().ToneBanks[1][3].Data;
    rig.state().clipboard.Replace(ClipKind::Tone, {tone});
    input::Key(tones.entryGrid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(tones.model()->rowCount(), 1);
    const QString journal = rig.DataFile(QStringLiteral("tone-library.journal"));
    rig.clock.AdvanceBy(std::chrono::milliseconds(999));
    QVERIFY(!QFileInfo::exists(journal));
    rig.clock.AdvanceBy(std::chrono::milliseconds(1));
    QVERIFY(QFileInfo::exists(journal));

    QString question;
    input::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      question = box->text();
      input::Click(box->button(QMessageBox::Yes));
    });
    rig.Start();  // the run ended without its exit
    QVERIFY2(question.contains(QStringLiteral("Restore the session of ")), qPrintable(question));
    auto& again = rig.Editor<EntryLibraryWindow>(kToneLibrary);
    QCOMPARE(again.list().CurrentLibrary()->entries, std::vector<ByteString>{tone});
    QCOMPARE(again.UnsavedItems(),
             QStringList{QStringLiteral("Tone Library: New Tone Library (not saved to a file yet)")});
    // Still unsaved, so still kept.
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    QVERIFY(QFileInfo::exists(journal));

    // A clean end, its changes discarded, leaves no journal behind.
    input::AnswerNextModal([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Discard")) input::Click(b);
    });
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!rig.main().isVisible());
    QVERIFY(!QFileInfo::exists(journal));
  }

  void aBufferThatCannotBeSavedAtExitIsOfferedASaveElsewhere() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    QVERIFY(rig.acquired);
    Instrument& inst = rig.program();
    SetName(inst.Buffer.PerformanceCommon, 0, "Kept Aside");
    // buffer.dat is a folder holding a file: nothing can be renamed over it.
    QDir data(rig.dir.path());
    QFile::remove(data.filePath(QStringLiteral("buffer.dat")));
    QVERIFY(data.mkpath(QStringLiteral("buffer.dat/in-the-way")));
    QTemporaryDir elsewhere;
    const QString saved = elsewhere.filePath(QStringLiteral("kept.rbf"));

    QString question;
    input::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      question = box->text();
      input::Click(box->button(QMessageBox::Save));
    });
    auto seen = test::AnswerFileDialog(saved);
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));

    QVERIFY2(question.contains(QStringLiteral("The edit buffer could not be saved in")), qPrintable(question));
    QVERIFY(seen->opened);
    const auto bytes = ReadWholeFile(saved.toStdString());
    QVERIFY(bytes.has_value());
    // The whole edit buffer as an RS buffer file, the renamed performance in it.
    QCOMPARE(*bytes, BuildFileImage(rig.program(), "rbf"));
    const std::string text(bytes->begin(), bytes->end());
    QVERIFY(text.find("Kept Aside") != std::string::npos);
  }
};

QTEST_MAIN(DataFolderSafetyTest)
#include "DataFolderSafetyTest.moc"
