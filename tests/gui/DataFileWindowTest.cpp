// The file dialogs of the data files, with the file chooser replaced: a save that cannot be
// written is reported and changes nothing, a save that works writes the file and remembers the
// path, and a file of no known length is not loaded.
#include <QButtonGroup>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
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
    state.instrument.SystemBlock = InitialSystemBlock();
    DataFileLastPaths lastPaths;
    DataFileDialogs dialogs;
    dialogs.lastPaths = &lastPaths;
    const QString missingFolder = dir.path() + QStringLiteral("/no such folder/system.r_s");
    dialogs.chooseFile = [&](DataFileAction, const DataFileKind&, const QString&) { return missingFolder; };
    test::MessageCatcher messages;
    QVERIFY(!RunDataFileDialog(state, dialogs, DataFileAction::Save, "r_s", nullptr));
    QTRY_COMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QStringLiteral("File not Saved")));
    QVERIFY(messages.texts[0].endsWith(missingFolder));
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
    window.box(3)->click();
    QCOMPARE(window.choice(), 3);
    QVERIFY(!window.box(0)->isChecked());
    window.box(3)->click();  // a second click keeps the choice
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
    QTRY_COMPARE(messages.texts, QStringList{QStringLiteral("File not Loaded")});
    QVERIFY(state.instrument.Buffer.PerformanceCommon.empty());
  }
};

QTEST_MAIN(DataFileWindowTest)
#include "DataFileWindowTest.moc"
