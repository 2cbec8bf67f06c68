// The bank grids under the mouse and the keyboard, in the whole program with a manual clock:
// what a bank button, a right click and a double click leave alone, and that a plain click
// still chooses its row.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"

using namespace patchora;
using test::RecordingOutput;
namespace input = patchora::test::input;

Q_DECLARE_METATYPE(patchora::GridKind)

namespace {

// The program started with the performance grid shown, active and focused; what it sends
// from then on is recorded.
struct Rig : test::ProgramRig {
  Rig() : ProgramRig({.fetchBuffer = false}) {
    main().SwitchMode(kModePerformanceGrid);
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    grid()->setFocus();
    test::Pump([&] { return grid()->hasFocus(); });
    app->state().SetOutput(&out);
  }
  GridPanel* panel() const { return app->mainWindow()->gridPanel(); }
  BankGridView* grid(GridKind kind = GridKind::Performance) const { return panel()->view(kind); }
  QPoint CellCentre(int row, GridKind kind = GridKind::Performance) const {
    return grid(kind)->visualRect(panel()->model(kind)->index(row, BankGridModel::kNameColumn)).center();
  }
  void PassDoubleClickTime() { clock.AdvanceBy(Micros(std::int64_t(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1) * 1000)); }

  RecordingOutput out;
};

}  // namespace

class GridPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // The focused grid is refilled by the bank buttons; hiding it meanwhile made the focus
  // step on with a Tab, which chose and sent the next row.
  void bankButtonChoosesNoRow() {
    Rig rig;
    QVERIFY(rig.grid()->hasFocus());
    const int row = rig.program().Current.CurrentPerformanceNumber;
    const ByteString common = rig.program().Buffer.PerformanceCommon;
    for (int bank : {0, 0, 1, 1, 0}) {
      input::Click(rig.panel()->bankButtons(GridKind::Performance)[std::size_t(bank)]);
      QCOMPARE(rig.program().Current.CurrentPerformanceBank, bank);
      QCOMPARE(rig.program().Current.CurrentPerformanceNumber, row);
      QCOMPARE(rig.grid()->currentIndex().row(), row);
    }
    QCOMPARE(rig.program().Buffer.PerformanceCommon, common);
    // Only the bank bytes went out, never a performance number.
    for (const auto& [address, data] : rig.out.DataSets()) QCOMPARE(address, (SysexAddress{0x00, 0x00, 0x00, 0x19}));
    QCOMPARE(rig.out.DataSets().size(), std::size_t(5));
  }

  void rightClickOnlyAsksForTheRowMenu_data() {
    QTest::addColumn<GridKind>("kind");
    QTest::addColumn<int>("mode");
    QTest::newRow("performances") << GridKind::Performance << int(kModePerformanceGrid);
    QTest::newRow("user tones") << GridKind::Tone << int(kModeToneGrid);
    QTest::newRow("drum kits") << GridKind::Drum << int(kModeDrumGrid);
  }
  void rightClickOnlyAsksForTheRowMenu() {
    QFETCH(GridKind, kind);
    QFETCH(int, mode);
    Rig rig;
    if (kind != GridKind::Performance) {
      rig.main().SwitchMode(kModePerformanceGrid);  // hides the panel
      rig.main().SwitchMode(mode);
      rig.panel()->ChooseToneBank(0);
      rig.app->state().SetOutput(&rig.out);
      rig.out.sysex.clear();
    }
    QVERIFY(rig.main().gridDock()->isVisible());
    const QModelIndex before = rig.grid(kind)->currentIndex();
    const Selections current = rig.program().Current;
    QSignalSpy spy(rig.panel(), &GridPanel::rowMenuRequested);
    QWidget* viewport = rig.grid(kind)->viewport();
    const QPoint at = rig.CellCentre(5, kind);
    // The right click's menu is read and closed again without a choice.
    input::ContextMenuEntries(viewport, at);
    rig.PassDoubleClickTime();

    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].value<GridKind>(), kind);
    QCOMPARE(spy[0][1].toInt(), 5);
    QCOMPARE(spy[0][2].toPoint(), viewport->mapToGlobal(at));
    QVERIFY(rig.out.sysex.empty());
    QCOMPARE(rig.grid(kind)->currentIndex(), before);
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, current.CurrentPerformanceNumber);
    QCOMPARE(rig.program().Current.CurrentToneNumber, current.CurrentToneNumber);
  }

  // A double click on a user name opens the rename box; the instrument keeps playing what it
  // played. A single click on the same cell chooses the row once the double-click time passed.
  void doubleClickRenamesWithoutChoosing() {
    Rig rig;
    input::Click(rig.panel()->bankButtons(GridKind::Performance)[0]);
    rig.out.sysex.clear();
    const int row = rig.program().Current.CurrentPerformanceNumber;
    const int other = row + 3;
    const RsBuffer buffer = rig.program().Buffer;
    QWidget* viewport = rig.grid()->viewport();
    const QPoint at = rig.CellCentre(other);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    rig.PassDoubleClickTime();

    QVERIFY(rig.grid()->findChild<QLineEdit*>() != nullptr);  // the rename box is open
    QVERIFY(rig.out.sysex.empty());
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, row);
    QVERIFY(rig.program().Buffer.PerformanceCommon == buffer.PerformanceCommon);
    QVERIFY(rig.program().Buffer.Parts == buffer.Parts);

    QTest::keyClick(rig.grid()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rig.CellCentre(other + 1));
    QVERIFY(rig.out.sysex.empty());  // not before the double-click time
    rig.PassDoubleClickTime();
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, other + 1);
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{0x00, 0x00, 0x00, 0x1A}, {std::uint8_t(other + 1)}}));
  }

  // A filtered grid shows some records under their own numbers: a click, a right click, the
  // menu's commands and a rename act on the record shown, and clearing the box shows every
  // row again with the chosen record still marked.
  void filteredRowsActOnTheirRecords() {
    Rig rig;
    input::Click(rig.panel()->bankButtons(GridKind::Performance)[0]);
    auto& bank = rig.program().PerformanceBanks[0];
    for (int record : {3, 40, 77}) {
      auto& perf = bank[std::size_t(record)];
      SetName(perf.Common, kPerformanceNameOffset, record == 77 ? "Lead" : record == 3 ? "Pad WARM" : "warm bass");
      perf.Name = NameAt(perf.Common, kPerformanceNameOffset);
    }
    rig.panel()->RefreshAllNames();
    BankGridModel* model = rig.panel()->model(GridKind::Performance);
    QLineEdit* box = rig.panel()->filterBox(GridKind::Performance);
    QVERIFY(box != nullptr && box->isVisible());
    QCOMPARE(box->accessibleName(), QStringLiteral("Filter by name"));
    QVERIFY(!box->toolTip().isEmpty());
    const int before = rig.program().Current.CurrentPerformanceNumber;
    QVERIFY(before != 3 && before != 40);
    rig.out.sysex.clear();

    input::Click(box);
    input::Type(box, QStringLiteral("Warm"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(1, BankGridModel::kNumberColumn), Qt::DisplayRole).toString(), QStringLiteral("041"));
    QCOMPARE(model->data(model->index(1, BankGridModel::kNameColumn), Qt::DisplayRole).toString().trimmed(), QStringLiteral("warm bass"));
    QVERIFY(!rig.grid()->currentIndex().isValid());  // the current record is filtered out
    QVERIFY(rig.out.sysex.empty());                  // filtering chooses nothing

    QTest::mouseClick(rig.grid()->viewport(), Qt::LeftButton, {}, rig.CellCentre(1));
    rig.PassDoubleClickTime();
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, 40);
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{0x00, 0x00, 0x00, 0x1A}, {std::uint8_t(40)}}));
    QCOMPARE(model->currentCell(), model->index(1, BankGridModel::kNameColumn));
    QCOMPARE(model->data(model->index(1, BankGridModel::kNameColumn), Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));

    // The keyboard moves over the shown rows only.
    QTest::keyClick(rig.grid(), Qt::Key_Up);
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, 3);
    QCOMPARE(rig.out.DataSets().back().second, ByteString{3});

    // The right click's menu and its commands get the record, not the row.
    QSignalSpy spy(rig.panel(), &GridPanel::rowMenuRequested);
    QWidget* viewport = rig.grid()->viewport();
    const QPoint at = rig.CellCentre(1);
    QVERIFY(input::ChooseContextMenu(viewport, {QStringLiteral("Send To Buffer"), QStringLiteral("&Performance")}, at));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][1].toInt(), 40);
    QCOMPARE(QString::fromStdString(NameAt(rig.program().Buffer.PerformanceCommon, kPerformanceNameOffset)).trimmed(),
             QStringLiteral("warm bass"));

    // A rename in the filtered grid renames the record shown.
    input::DoubleClick(viewport, rig.CellCentre(0));
    auto* rename = rig.grid()->findChild<QLineEdit*>();
    QVERIFY(rename != nullptr && rename->isVisible());
    input::Key(rename, Qt::Key_A, Qt::ControlModifier);
    input::Type(rename, QStringLiteral("Warm Pad"));
    input::Key(rename, Qt::Key_Return);
    rig.PassDoubleClickTime();
    QCOMPARE(QString::fromStdString(bank[3].Name).trimmed(), QStringLiteral("Warm Pad"));
    QCOMPARE(QString::fromStdString(bank[0].Name), QString::fromStdString(NameAt(bank[0].Common, kPerformanceNameOffset)));

    input::Click(box);
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Key(box, Qt::Key_Backspace);
    QCOMPARE(model->rowCount(), kBankSize);
    QCOMPARE(rig.grid()->currentIndex().row(), 3);
    QCOMPARE(model->currentCell().row(), 3);
    QCOMPARE(rig.program().Current.CurrentPerformanceNumber, 3);
  }
};

QTEST_MAIN(GridPanelTest)
#include "GridPanelTest.moc"
