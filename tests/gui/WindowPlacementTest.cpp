// What the frame keeps across runs in its own file in the data folder, over the whole program:
// the folder the file dialogs open in, and the main window's place, size and bank panel width.
// The settings file keeps its own layout.
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "editors/EditorWindows.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "app/WindowPlacement.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "files/DataFiles.h"

using namespace patchora;

namespace {

namespace input = patchora::test::input;

// The program on its data folder. The file chooser is a stand-in that notes the folder it is
// offered and answers `chosen`.
struct Rig : test::ProgramRig {
  Rig() : ProgramRig({.fetchBuffer = false}) { AnswerFileDialogs(); }
  // The next start on the same data folder, after File > Exit.
  void Again() {
    Start();
    offered.clear();
    AnswerFileDialogs();
  }
  void AnswerFileDialogs() {
    app->fileDialogs().chooseFile = [this](DataFileAction, const DataFileKind&, const QString& start) {
      offered << start;
      return chosen;
    };
  }
  // File > Load or Save, the kind of `extension` ticked, OK.
  bool Dialog(DataFileAction action, std::string_view extension) {
    const QString entry = action == DataFileAction::Load ? QStringLiteral("&Load  RS Data File")
                                                         : QStringLiteral("&Save  RS Data File");
    bool ticked = false;
    const bool shown = input::WithModal<DataFileWindow>(
        [&] { Menu({QStringLiteral("&File"), entry}); },
        [&](DataFileWindow* window) {
          for (std::size_t i = 0; i < kDataFileChoiceCount; ++i)
            if (DataFileChoices()[i].extension == extension) {
              input::ClickBox(window->box(int(i)));
              ticked = window->box(int(i))->isChecked();
            }
          for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) input::Click(b);
        });
    return shown && ticked;
  }
  QStringList offered;
  QString chosen;
};

}  // namespace

class WindowPlacementTest : public QObject {
  Q_OBJECT
 private slots:
  // A dialog opens in the data folder, then in the folder last used for any kind, this run
  // and the next.
  void fileDialogsOpenInTheLastFolderUsed() {
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("my sounds"));
    QVERIFY(QDir().mkpath(mine));
    Rig rig;
    const QString data = rig.dir.path();
    rig.chosen = QDir(mine).filePath(QStringLiteral("kits.rdk"));
    QVERIFY(rig.Dialog(DataFileAction::Save, "rdk"));
    QVERIFY(QFile::exists(rig.chosen));
    rig.chosen.clear();
    rig.Dialog(DataFileAction::Load, "rtb");
    QCOMPARE(rig.offered, (QStringList{QDir(data).absolutePath(), mine}));
    QVERIFY(rig.Exit());
    QFile ini(QDir(data).filePath(QStringLiteral("Patchora.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().startsWith("[Editor]\n"));
    ini.close();
    rig.Again();
    rig.Dialog(DataFileAction::Load, "rbf");
    QCOMPARE(rig.offered, QStringList{mine});
  }

  void mainWindowKeepsPlaceSizeAndPanelWidth() {
    const QRect place(60, 70, 900, 640);
    Rig rig;
    {
      MainWindow* main = &rig.main();
      main->setGeometry(place);  // where the window system put it
      QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
      // The panel's width as a drag of its separator leaves it (a drag sent to the offscreen
      // window does not reach the dock separator, so the layout is told the width).
      main->resizeDocks({main->gridDock()}, {333}, Qt::Horizontal);
      test::Pump([&] { return main->gridDock()->width() == 333; });
      QCOMPARE(main->gridDock()->width(), 333);
    }
    QVERIFY(rig.Exit());
    QVERIFY(QFile::exists(rig.DataFile(kWindowPlacementFileName)));
    rig.Again();
    MainWindow* main = &rig.main();
    QCOMPARE(main->geometry(), place);
    QVERIFY(main->gridDock()->isHidden());  // the panel still starts hidden
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
    QCOMPARE(main->gridDock()->width(), 333);
  }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
