// The data folder kept safe: its lock shared with the command line, the edit buffer kept
// when buffer.dat cannot be written at exit, and unsaved libraries kept through a crash.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <csignal>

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

  // A restored session stays journalled until it is saved: a second run that does not end,
  // before any edit, offers the same edits again, dated.
  void editsOfARunThatDidNotEndAreOfferedBackAtTheNextStartsUntilSaved() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Not Lost", nullptr));
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    const ByteString edited = BuildFileImage(rig.program(), "rbf");
    const QString journal = QDir(rig.dir.path()).filePath(QStringLiteral("buffer.journal"));
    QVERIFY(QFileInfo::exists(journal));

    // The run ends without its exit (no buffer.dat written), and the program starts again,
    // twice, with nothing done in between.
    for (int start = 0; start < 2; ++start) {
      QString question;
      input::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        question = box->text();
        input::Click(box->button(QMessageBox::Yes));
      });
      rig.Start();
      QVERIFY2(QRegularExpression(QStringLiteral("Restore the session of \\d+ \\w+ \\d\\d:\\d\\d\\?")).match(question).hasMatch(),
               qPrintable(question));
      QCOMPARE(BuildFileImage(rig.program(), "rbf"), edited);
      QVERIFY(QFileInfo::exists(journal));
      rig.clock.AdvanceBy(std::chrono::seconds(2));
    }

    // A clean exit leaves no journal behind, and the next start asks nothing.
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Saved", nullptr));
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!QFileInfo::exists(journal));
  }

  // Journals a run could not have written are told and kept aside, never offered: a buffer
  // journal of a buffer's length holding no buffer, a short one, and a library journal that
  // holds no libraries.
  void damagedJournalsAreToldAndKeptAside() {
    struct Case {
      const char* name;
      QByteArray bytes;
    };
    QByteArray garbage(2985, '\0');
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    const Case cases[] = {{"buffer.journal", garbage}, {"buffer.journal", garbage.left(100)},
                          {"tone-library.journal", garbage}};
    for (const Case& c : cases) {
      test::ProgramRig rig(test::ProgramStart{.acquire = true});
      const QString journal = rig.DataFile(QString::fromLatin1(c.name));
      QFile file(journal);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
      file.close();
      // Any question the start puts is answered Yes (and noted).
      bool asked = false;
      QTimer answer;
      answer.setInterval(5);
      connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            asked = true;
            input::Click(box->button(QMessageBox::Yes));
          }
      });
      answer.start();
      test::MessageCatcher catcher;
      rig.Start();
      QVERIFY2(!asked, c.name);
      QCOMPARE(catcher.texts.size(), 1);
      QVERIFY2(catcher.texts[0].startsWith(QString::fromLatin1(c.name) + QStringLiteral(" is damaged (")) &&
                   catcher.texts[0].contains(QStringLiteral("It is not offered back.")),
               qPrintable(catcher.texts[0]));
      QVERIFY(!QFileInfo::exists(journal));
      QFile kept(journal + QStringLiteral(".damaged"));
      QVERIFY(kept.open(QIODevice::ReadOnly));
      QCOMPARE(kept.readAll(), c.bytes);
    }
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

  // Libraries taken back count as unsaved work even when their window is never opened: File >
  // Exit names them.
  void restoredLibrariesAreAskedAboutAtExitWithoutTheirWindow() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    rig.Show();
    auto& tones = rig.Editor<EntryLibraryWindow>(kToneLibrary);
    rig.state().clipboard.Replace(ClipKind::Tone, {rig.program().ToneBanks[1][3].Data});
    input::Key(tones.entryGrid(), Qt::Key_V, Qt::ControlModifier);
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    const QString journal = rig.DataFile(QStringLiteral("tone-library.journal"));
    QVERIFY(QFileInfo::exists(journal));

    input::AnswerNextModal([](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) input::Click(box->button(QMessageBox::Yes));
    });
    rig.Start();  // the run ended without its exit
    QWidget* library = rig.main().builtEditorWindow(kToneLibrary);
    QVERIFY(library != nullptr);
    QVERIFY(!library->isVisible());

    QString items;
    input::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      items = box->informativeText();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Cancel")) input::Click(b);
    });
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QCOMPARE(items, QStringLiteral("Tone Library: New Tone Library (not saved to a file yet)"));
    QVERIFY(rig.main().isVisible());
    QVERIFY(QFileInfo::exists(journal));
  }

  // A data folder that cannot be written keeps nothing at exit: a buffer changed in the run is
  // offered to be saved elsewhere, as when buffer.dat cannot be written.
  void aReadOnlyFolderOffersTheChangedBufferASaveElsewhere() {
    test::ProgramRig rig(test::ProgramStart{.fetchBuffer = false});
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("Patchora.lock")));
    test::MessageCatcher catcher;
    QVERIFY(rig.app->Acquire());
    QVERIFY(rig.app->readOnly());
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Read Only", nullptr));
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
    QVERIFY(rig.Exit());
    QVERIFY2(question.contains(QStringLiteral("The edit buffer could not be saved in")), qPrintable(question));
    const auto bytes = ReadWholeFile(saved.toStdString());
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, BuildFileImage(rig.program(), "rbf"));
  }

  // SIGTERM (a desktop logging out) ends the program as File > Exit does: buffer.dat keeps the
  // edits.
  void aTerminationSignalEndsAsFileExitDoes() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    rig.Show();
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Logged Out", nullptr));
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_VERIFY(!rig.main().isVisible());
    const auto bytes = ReadWholeFile(rig.DataFile(QStringLiteral("buffer.dat")).toStdString());
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, BuildFileImage(rig.program(), "rbf"));
    QVERIFY(std::string(bytes->begin(), bytes->end()).find("Logged Out") != std::string::npos);
    QVERIFY(!QFileInfo::exists(rig.DataFile(QStringLiteral("buffer.journal"))));
  }

  // Files of the data folder that hold what no run wrote are told and kept aside like the
  // others: a tone bank of the right length holding random bytes, and a window settings file
  // of garbage. Temporary files a killed save left go, when they are old.
  void hostileFilesAreToldAndLeftoversGo() {
    QByteArray random(6144, '\0');
    std::uint32_t seed = 2463534242u;
    for (char& c : random) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      c = static_cast<char>(seed & 0xFF);
    }
    QByteArray ini = random.left(300);
    test::ProgramRig rig(test::ProgramStart{.run = test::ProgramStart::Run::Built, .catchMessages = true});
    const std::pair<QString, QByteArray> files[] = {{QStringLiteral("tonebn0.dat"), random},
                                                    {QStringLiteral("patchora-window.ini"), ini},
                                                    {QStringLiteral(".tonebn0.dat.tmp-123456"), QByteArray(100, 'a')},
                                                    {QStringLiteral(".perfbn0.dat.tmp-42"), QByteArray(10, 'b')},
                                                    {QStringLiteral(".notes.tmp-draft"), QByteArray(10, 'c')}};
    for (const auto& [name, bytes] : files) {
      QFile file(rig.DataFile(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    // One leftover from an hour ago, one from a save going on now.
    QFile old(rig.DataFile(QStringLiteral(".tonebn0.dat.tmp-123456")));
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    rig.Build();  // again, now that the folder holds them
    QVERIFY(rig.app->Acquire());
    rig.StartUp();
    const QStringList messages = rig.Messages();
    const auto told = [&](const QString& start) {
      return std::any_of(messages.begin(), messages.end(), [&](const QString& m) { return m.startsWith(start); });
    };
    QVERIFY2(told(QStringLiteral("tonebn0.dat is damaged (128 of 128 records unsound)")), qPrintable(messages.join('\n')));
    QVERIFY2(told(QStringLiteral("patchora-window.ini is damaged (")), qPrintable(messages.join('\n')));
    QFile keptBank(rig.DataFile(QStringLiteral("tonebn0.dat.damaged")));
    QVERIFY(keptBank.open(QIODevice::ReadOnly));
    QCOMPARE(keptBank.readAll(), random);
    QVERIFY(QFileInfo::exists(rig.DataFile(QStringLiteral("patchora-window.ini.damaged"))));
    QVERIFY(!QFileInfo::exists(rig.DataFile(QStringLiteral(".tonebn0.dat.tmp-123456"))));
    QVERIFY(QFileInfo::exists(rig.DataFile(QStringLiteral(".perfbn0.dat.tmp-42"))));
    QVERIFY(QFileInfo::exists(rig.DataFile(QStringLiteral(".notes.tmp-draft"))));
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
