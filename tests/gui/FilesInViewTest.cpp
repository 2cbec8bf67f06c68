// The file loaded or saved last is named in the main window's title, and File > Recent Files
// opens it again after a new start.
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "core/BlockSizes.h"

using namespace patchora;
namespace input = patchora::test::input;

class FilesInViewTest : public QObject {
  Q_OBJECT
 private slots:
  void aSavedFileIsInTheTitleAndReopensFromRecentFiles() {
    test::ProgramRig rig({.fetchBuffer = false});
    QCOMPARE(rig.main().windowTitle(), QStringLiteral("PATCHORA"));
    const QString path = rig.dir.filePath(QStringLiteral("mine.rbf"));
    rig.app->fileDialogs().chooseFile = [&](DataFileAction, const DataFileKind&, const QString&) { return path; };
    QVERIFY(input::WithModal<DataFileWindow>(
        [&] { input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("&Save  RS Data File")}); },
        [&](DataFileWindow* window) {
          input::ClickBox(window->box(1));  // "All RS Buffer"
          for (auto* button : window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) input::Click(button);
        }));
    QCOMPARE(rig.main().windowTitle(), QStringLiteral("mine.rbf - PATCHORA"));

    // The file changes behind the program's back; a new start reopens it from the menu.
    Instrument changed = rig.program();
    changed.Buffer.PartTones[3][kToneNameOffset] = 'Q';
    QVERIFY(WriteFileAtomically(path.toStdString(), BuildFileImage(changed, "rbf")));
    rig.Start();
    QCOMPARE(rig.main().windowTitle(), QStringLiteral("PATCHORA"));
    QVERIFY(rig.program().Buffer.PartTones[3] != changed.Buffer.PartTones[3]);
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&File"), QStringLiteral("Recent &Files"),
                                            QDir::toNativeSeparators(path)}));
    QVERIFY(rig.program().Buffer.PartTones[3] == changed.Buffer.PartTones[3]);
    QCOMPARE(rig.main().windowTitle(), QStringLiteral("mine.rbf - PATCHORA"));
  }
};

QTEST_MAIN(FilesInViewTest)
#include "FilesInViewTest.moc"
