// What the frame keeps across runs in its own file in the data folder, over the whole program:
// the folder the file dialogs open in, and the main window's place, size and bank panel width.
// The settings file keeps its own layout.
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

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

ProgramOptions Options(const QString& folder) {
  ProgramOptions o;
  o.dataDir = folder;
  o.noHardwareMidi = true;
  return o;
}

namespace input = patchora::test::input;

// Runs the program in `folder` from start to File > Exit. The file chooser is a stand-in that
// notes the folder it is offered and answers `chosen`.
struct Run {
  explicit Run(const QString& folder) : app(Options(folder), EditorWindows(), &clock) {
    app.RunStartUp();
    app.fileDialogs().chooseFile = [this](DataFileAction, const DataFileKind&, const QString& start) {
      offered << start;
      return chosen;
    };
  }
  ~Run() { input::ChooseMenu(app.mainWindow(), {QStringLiteral("&File"), QStringLiteral("&Exit")}); }
  // File > Load or Save, the kind of `extension` ticked, OK.
  bool Dialog(DataFileAction action, std::string_view extension) {
    const QString entry = action == DataFileAction::Load ? QStringLiteral("&Load  RS Data File")
                                                         : QStringLiteral("&Save  RS Data File");
    bool ticked = false;
    const bool shown = input::WithModal<DataFileWindow>(
        [&] { input::ChooseMenu(app.mainWindow(), {QStringLiteral("&File"), entry}); },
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
  ManualScheduler clock;
  Application app;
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
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString mine = dir.filePath(QStringLiteral("my sounds"));
    QVERIFY(QDir().mkpath(mine));
    {
      Run run(data);
      run.chosen = QDir(mine).filePath(QStringLiteral("kits.rdk"));
      QVERIFY(run.Dialog(DataFileAction::Save, "rdk"));
      QVERIFY(QFile::exists(run.chosen));
      run.chosen.clear();
      run.Dialog(DataFileAction::Load, "rtb");
      QCOMPARE(run.offered, (QStringList{QDir(data).absolutePath(), mine}));
    }
    QFile ini(QDir(data).filePath(QStringLiteral("Patchora.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().startsWith("[Editor]\n"));
    ini.close();
    Run next(data);
    next.Dialog(DataFileAction::Load, "rbf");
    QCOMPARE(next.offered, QStringList{mine});
  }

  void mainWindowKeepsPlaceSizeAndPanelWidth() {
    QTemporaryDir dir;
    const QRect place(60, 70, 900, 640);
    {
      Run run(dir.path());
      MainWindow* main = run.app.mainWindow();
      main->setGeometry(place);  // where the window system put it
      QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
      // The panel's width as a drag of its separator leaves it (a drag sent to the offscreen
      // window does not reach the dock separator, so the layout is told the width).
      main->resizeDocks({main->gridDock()}, {333}, Qt::Horizontal);
      QCoreApplication::processEvents();
      QCOMPARE(main->gridDock()->width(), 333);
    }
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(kWindowPlacementFileName)));
    Run next(dir.path());
    MainWindow* main = next.app.mainWindow();
    QCOMPARE(main->geometry(), place);
    QVERIFY(main->gridDock()->isHidden());  // the panel still starts hidden
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
    QCOMPARE(main->gridDock()->width(), 333);
  }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
