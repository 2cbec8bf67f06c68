// What the frame keeps across runs in its own file in the data folder, over the whole program:
// the folder the file dialogs open in, and the main window's place, size and bank panel width.
// The settings file keeps its own layout.
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <QFileDialog>
#include <QMessageBox>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "editors/EditorWindows.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "app/WindowPlacement.h"
#include "app/EditorTable.h"
#include "editors/variation/MorphWindow.h"
#include "editors/variation/MutateWindow.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "kit/ScreenFit.h"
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
    const QRect place(60, 70, 700, 480);
    Rig rig;
    {
      MainWindow* main = &rig.main();
      main->showNormal();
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
  // A first start uses the whole screen (before, the window took 85 % of it); un-maximized, it
  // is a share of the screen, centred. A place remembered from a larger screen comes back whole
  // on this one.
  void mainWindowOpensOnTheWholeScreenFirstAndStaysOnIt() {
    Rig rig;
    const QRect screen = rig.main().screen()->availableGeometry();
    QVERIFY(rig.main().isMaximized());
    QCOMPARE(rig.main().frameGeometry(), screen);
    const QRect first = rig.main().normalGeometry();
    QVERIFY(screen.contains(first));
    QCOMPARE(first.center(), screen.center());
    QVERIFY(std::abs(first.width() - screen.width() * kFirstWindowShare) <= 1);
    QVERIFY(std::abs(first.height() - screen.height() * kFirstWindowShare) <= 1);
    rig.main().showNormal();
    rig.main().setGeometry(screen.x() + 40, screen.y() + 30, screen.width() * 2, screen.height() + 300);
    QVERIFY(rig.Exit());
    rig.Again();
    QVERIFY(!rig.main().isMaximized());
    QVERIFY2(screen.contains(rig.main().frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rig.main().frameGeometry().x()).arg(rig.main().frameGeometry().y()).arg(rig.main().frameGeometry().width()).arg(rig.main().frameGeometry().height())));
  }

  // Each dialog, opened from its menu, lies centred over the main window: the transfer windows,
  // the save window and its file dialog, the write window, Mutate and Morph. Before, they
  // opened beside it, which on a screen the main window fills is the screen's top right.
  void dialogsOpenCentredOverTheMainWindow() {
    test::ProgramRig rig;
    MainWindow& main = rig.main();
    input::Show(&main);
    main.showNormal();
    const QRect screen = main.screen()->availableGeometry();
    // Off the screen's centre, and large enough that no dialog has to move to stay on the screen.
    main.setGeometry(screen.x() + 20, screen.y() + 20, screen.width() - 60, screen.height() - 50);
    main.SwitchMode(kModeTone);
    input::Turn();
    QStringList offCentre;
    const auto check = [&](QWidget* window, const QString& what) {
      const QPoint off = window->frameGeometry().center() - main.frameGeometry().center();
      if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1)
        offCentre << QStringLiteral("%1 off by %2,%3").arg(what).arg(off.x()).arg(off.y());
    };
    QWidget* tone = main.editorWindow(kToneEditor);
    const struct {
      QWidget* window;
      QStringList path;
    } modal[] = {{&main, {QStringLiteral("&View"), QStringLiteral("Receive RS Data")}},
                 {&main, {QStringLiteral("&View"), QStringLiteral("Transmit RS Data")}},
                 {tone, {QStringLiteral("&Midi"), QStringLiteral("&Write Tone To RS")}}};
    for (const auto& c : modal) {
      bool seen = false;
      input::AnswerNextModal([&](QWidget* window) {
        seen = true;
        check(window, c.path.last());
        window->close();
      });
      QVERIFY(input::ChooseMenu(c.window, c.path));
      QTRY_VERIFY(seen);
    }
    // The save window, then its file dialog.
    bool fileDialogSeen = false;
    QVERIFY(input::WithModal<DataFileWindow>(
        [&] { QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&File"), QStringLiteral("&Save  RS Data File")})); },
        [&](DataFileWindow* window) {
          check(window, QStringLiteral("Save RS File"));
          fileDialogSeen = input::WithModal<QFileDialog>([&] { input::ClickButton(window, QStringLiteral("OK")); },
                                                         [&](QFileDialog* dialog) {
                                                           check(dialog, QStringLiteral("file dialog"));
                                                           dialog->reject();
                                                         });
        }));
    QVERIFY(fileDialogSeen);

    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("Edit"), QStringLiteral("Mutate...")}));
    QTRY_VERIFY(main.findChild<MutateWindow*>() != nullptr);
    check(main.findChild<MutateWindow*>(), QStringLiteral("Mutate"));
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("Edit"), QStringLiteral("Morph...")}));
    QTRY_VERIFY(main.findChild<MorphWindow*>() != nullptr);
    check(main.findChild<MorphWindow*>(), QStringLiteral("Morph"));
    QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre.join(QStringLiteral("; "))));
  }

  // The question after a run that did not end is asked before the main window shows; it lies
  // centred over the place the main window takes.
  void theQuestionAtTheStartIsCentredOverTheMainWindow() {
    test::ProgramRig rig(test::ProgramStart{.acquire = true});
    QVERIFY(rig.model().SetName(BlockRef{BlockKind::PerformanceCommon}, "Not Lost", nullptr));
    rig.clock.AdvanceBy(std::chrono::seconds(1));
    QPoint off(1000, 1000);
    input::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      off = box->frameGeometry().center() - rig.main().frameGeometry().center();
      input::Click(box->button(QMessageBox::No));
    });
    rig.Start();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
  }

  // Where a window goes beside its parent, and how a window is kept on its screen.
  void placesStayOnTheScreen_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("parent");
    QTest::addColumn<QRect>("expected");
    const QSize dialog(300, 200);
    QTest::newRow("right of the parent, same top") << dialog << QRect(100, 50, 400, 300) << QRect(500, 50, 300, 200);
    QTest::newRow("left of a parent at the right edge")
        << dialog << QRect(800, 50, 400, 300) << QRect(500, 50, 300, 200);
    QTest::newRow("over a parent as wide as the screen")
        << dialog << QRect(0, 100, 1280, 500) << QRect(980, 100, 300, 200);
    QTest::newRow("moved up from the screen's bottom")
        << dialog << QRect(100, 600, 400, 100) << QRect(500, 520, 300, 200);
    QTest::newRow("a window larger than the screen shrinks")
        << QSize(1500, 900) << QRect(100, 100, 400, 300) << QRect(0, 0, 1280, 720);
  }
  void placesStayOnTheScreen() {
    QFETCH(QSize, size);
    QFETCH(QRect, parent);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1280, 720);
    QCOMPARE(BesideParent(size, parent, screen), expected);
    QCOMPARE(ClampToScreen(expected, screen), expected);
    QCOMPARE(FirstWindowGeometry(screen, 0.5), QRect(320, 180, 640, 360));
    QCOMPARE(CentredOver(QSize(300, 200), QRect(100, 100, 600, 400), screen), QRect(250, 200, 300, 200));
    QCOMPARE(CentredOver(QSize(300, 200), QRect(1100, 600, 100, 100), screen), QRect(980, 520, 300, 200));
  }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
