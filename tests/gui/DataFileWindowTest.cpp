// The file dialogs of the data files, with the file chooser replaced: a save that cannot be
// written is reported and changes nothing, a save that works writes the file and remembers the
// path, and a file the program cannot load is not loaded and the message says why.
#include <QButtonGroup>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/DataFileWindow.h"
#include "core/InitialRecords.h"
#include "files/DataFileKinds.h"

using namespace patchora;

class DataFileWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void saveThatCannotBeWrittenIsReported() {
    QTemporaryDir dir;
    AppState state;
    state.model.image().SystemBlock = InitialSystemBlock();
    DataFileLastPaths lastPaths;
    DataFileDialogs dialogs;
    dialogs.lastPaths = &lastPaths;
    const QString missingFolder = dir.path() + QStringLiteral("/no such folder/system.r_s");
    dialogs.chooseFile = [&](DataFileAction, const DataFileKind&, const QString&) { return missingFolder; };
    test::MessageCatcher messages;
    QVERIFY(!RunDataFileDialog(state, dialogs, DataFileAction::Save, "r_s", nullptr));
    QTRY_COMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QStringLiteral("File not Saved")));
    QVERIFY(messages.texts[0].contains(missingFolder));
    QVERIFY(messages.texts[0].endsWith(QStringLiteral("The file could not be written: the folder does not exist.")));
    QVERIFY(lastPaths.Get("r_s").empty());

    const QString good = dir.path() + QStringLiteral("/system.r_s");
    dialogs.chooseFile = [&](DataFileAction, const DataFileKind&, const QString&) { return good; };
    QVERIFY(RunDataFileDialog(state, dialogs, DataFileAction::Save, "r_s", nullptr));
    QCOMPARE(QFile(good).size(), qint64(39));
    QCOMPARE(QString::fromStdString(lastPaths.Get("r_s")), good);
  }

  void kindsAreOneChoiceOfRadioButtons() {
    AppState state;
    DataFileDialogs dialogs;
    DataFileWindow window(state, dialogs, DataFileAction::Load);
    QVERIFY(window.box(0)->group() != nullptr && window.box(0)->group()->exclusive());
    QCOMPARE(window.choice(), 0);
    test::input::ClickBox(window.box(3));
    QCOMPARE(window.choice(), 3);
    QVERIFY(!window.box(0)->isChecked());
    test::input::ClickBox(window.box(3));  // a second click keeps the choice
    QCOMPARE(window.choice(), 3);
  }

  void fileOfNoKnownLengthIsNotLoaded() {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/odd.rbf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, '\x01'));
    file.close();
    AppState state;
    DataFileDialogs dialogs;
    dialogs.chooseFile = [&](DataFileAction, const DataFileKind&, const QString&) { return path; };
    test::MessageCatcher messages;
    QVERIFY(!RunDataFileDialog(state, dialogs, DataFileAction::Load, "rbf", nullptr));
    QTRY_COMPARE(messages.texts, QStringList{QStringLiteral("File not Loaded\nodd.rbf is not an RS data file (100 bytes)")});
    QVERIFY(state.model.image().Buffer.PerformanceCommon.empty());
  }

  // A person's way: File, "&Load  RS Data File", a kind ticked, OK, a file chosen. A file the
  // program cannot load is told with why: its size, or its kind and how many of its messages
  // were unsound; "File not Loaded" stays the first line, and the edit buffer is left alone.
  void aBadFileFromTheFileMenuSaysWhy() {
    test::ProgramRig rig;
    const QString odd = rig.dir.filePath(QStringLiteral("odd.syx"));
    const QString noise = rig.dir.filePath(QStringLiteral("noise.rbf"));
    for (const auto& [path, length] : {std::pair{odd, 65}, std::pair{noise, 2985}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(length, '\x10'));
    }
    const struct {
      QString path;
      QString why;
    } cases[] = {{odd, QStringLiteral("odd.syx is not an RS data file (65 bytes)")},
                 {noise, QStringLiteral("noise.rbf has the length of a RS Buffers Data File (rbf) but holds no sound "
                                        "data (43 of 43 messages unsound)")}};
    const ByteString common = rig.program().Buffer.PerformanceCommon;
    for (const auto& c : cases) {
      rig.app->fileDialogs().chooseFile = [&c](DataFileAction, const DataFileKind&, const QString&) { return c.path; };
      // The load window is modal: it is answered by clicks once it shows.
      QTimer answer;
      answer.setInterval(1);
      QObject::connect(&answer, &QTimer::timeout, [&answer] {
        auto* window = qobject_cast<DataFileWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        answer.stop();
        test::input::Click(window->box(1));  // "All RS Buffer"
        for (auto* button : window->findChildren<QPushButton*>())
          if (button->text() == QStringLiteral("OK")) test::input::Click(button);
      });
      answer.start();
      test::MessageCatcher messages;
      QVERIFY(test::input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Load  RS Data File")}));
      QTRY_COMPARE(messages.texts.size(), 1);
      QCOMPARE(messages.texts[0], QStringLiteral("File not Loaded\n") + c.why);
      QCOMPARE(rig.program().Buffer.PerformanceCommon, common);
    }
  }
};

QTEST_MAIN(DataFileWindowTest)
#include "DataFileWindowTest.moc"
