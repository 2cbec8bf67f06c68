// Value controls driven by the mouse, the thumb highlight, the on/off switch, the editors'
// open state, and the main window's menus.
#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/GridPanel.h"
#include "kit/EditorSupport.h"
#include "dialogs/HelpWindow.h"
#include "app/MainWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/PartTabs.h"
#include "app/Resources.h"
#include "kit/Twips.h"
#include "kit/ValueControl.h"
#include "editors/EditorWindows.h"

using namespace patchora;

namespace {
// Presses the control at a coordinate given in twips along its travel.
void PressAtTwips(ValueControl& control, int twips) {
  // The twip position is turned into pixels for this widget, so a press lands where the control's
  // own layout puts that twip.
  const int px = TwipsToPixels(&control, twips);
  // A bar slider travels along x and the other kinds along y; the cross coordinate is fixed at 2
  // pixels so the press stays inside the widget.
  const QPoint at = control.kind() == ValueControlKind::BarSlider ? QPoint(px, 2) : QPoint(2, px);
  // A press followed by a release at the same point makes exactly one edit, which mouseGivesValue
  // counts.
  QTest::mousePress(&control, Qt::LeftButton, {}, at);
  QTest::mouseRelease(&control, Qt::LeftButton, {}, at);
}
}  // namespace

// Each private slot is run by QtTest as one test; mouseGivesValue runs once per row of
// mouseGivesValue_data.
class ControlsTest : public QObject {
  Q_OBJECT
 private slots:
  // Rows pair a twip position with the value it should give, for example 142 + 885 = 1027 twips on
  // a value slider of maximum 72 gives 36. The rows placed before or past the travel expect the
  // clamped ends: a value slider at 0 twips gives its maximum, and a fader past its travel gives
  // 0.
  void mouseGivesValue_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("expected");
    QTest::newRow("value slider middle") << int(ValueControlKind::ValueSlider) << 72 << 142 + 885 << 36;
    QTest::newRow("value slider above travel") << int(ValueControlKind::ValueSlider) << 72 << 0 << 72;
    QTest::newRow("bar middle") << int(ValueControlKind::BarSlider) << 127 << 142 + 675 << 64;
    QTest::newRow("bar past end") << int(ValueControlKind::BarSlider) << 127 << 142 + 1400 << 127;
    QTest::newRow("fader middle") << int(ValueControlKind::Fader) << 200 << 142 + 675 << 100;
    QTest::newRow("fader below travel") << int(ValueControlKind::Fader) << 127 << 142 + 1500 << 0;
  }
  void mouseGivesValue() {
    QFETCH(int, kind);
    QFETCH(int, maximum);
    QFETCH(int, twips);
    QFETCH(int, expected);
    ValueControl control(static_cast<ValueControlKind>(kind), maximum);
    control.resize(control.sizeHint());
    // The control starts from a value other than the expected one, so the press has to change it
    // and report the edit.
    control.SetValue(expected == 0 ? 1 : 0);
    QSignalSpy edits(&control, &ValueControl::valueEdited);
    PressAtTwips(control, twips);
    // Pixels are coarser than twips: the value may be one off where a pixel spans two values.
    QCOMPARE(edits.count(), 1);
    QVERIFY(std::abs(control.value() - expected) <= 1);
    // ValueAtTwips works in twips without pixel rounding, so it must match exactly.
    QCOMPARE(control.ValueAtTwips(twips), expected);
  }

  void storedValueMovesThumbWithoutEdit() {
    ValueControl bar(ValueControlKind::BarSlider, 127);
    QSignalSpy edits(&bar, &ValueControl::valueEdited);
    bar.SetValue(127);
    // Maximum 127 puts the thumb at 15 + 1350 twips and 0 puts it at 15, a travel of 1350 twips.
    // SetValue moves the thumb without emitting valueEdited.
    QCOMPARE(bar.ThumbTwips(), 15 + 1350);
    bar.SetValue(0);
    QCOMPARE(bar.ThumbTwips(), 15);
    QCOMPARE(edits.count(), 0);
  }

  void oneThumbHighlighted() {
    ThumbHighlight group;
    ValueControl a(ValueControlKind::BarSlider, 127), b(ValueControlKind::BarSlider, 127);
    for (ValueControl* c : {&a, &b}) {
      c->resize(c->sizeHint());
      // Both controls share one group, so pressing one control should take the highlight from the
      // other.
      c->SetHighlightGroup(&group);
    }
    PressAtTwips(a, 500);
    QVERIFY(a.highlighted());
    PressAtTwips(b, 500);
    QVERIFY(!a.highlighted());
    QVERIFY(b.highlighted());
  }

  void onOffSwitchTogglesAndReports() {
    OnOffSwitch sw;
    sw.resize(sw.sizeHint());
    QSignalSpy edits(&sw, &OnOffSwitch::valueEdited);
    // A value set from code is not reported; only the click that toggles 1 to 0 emits, with the
    // new value as its first argument.
    sw.SetValue(1);
    QCOMPARE(edits.count(), 0);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(sw.value(), 0);
    QCOMPARE(edits.takeFirst().at(0).toInt(), 0);
  }

  void openStateOfHidingWindow() {
    QWidget window;
    EditorOpenState state(&window, true);
    window.show();
    QCOMPARE(state.value(), EditorOpenState::kOpen);
    // close() returns false because the close is refused and the window is hidden instead; the
    // open state follows the hidden window.
    QVERIFY(!window.close());  // the close is cancelled: the window hides
    QVERIFY(window.isHidden());
    QCOMPARE(state.value(), EditorOpenState::kClosed);
  }

  void renameBoxTakesCaption() {
    QWidget window;
    // The caption ends in spaces, and the box must take the text as it stands, with all of it
    // selected.
    QLabel panel(QStringLiteral("Warm Pad    "), &window);
    panel.move(30, 40);
    QLineEdit box(&window);
    box.hide();
    window.show();
    StartRename(&window, &panel, &box);
    QCOMPARE(box.text(), panel.text());
    QCOMPARE(box.selectedText(), panel.text());
    QCOMPARE(box.pos(), QPoint(30, 40));
    QVERIFY(box.isVisible());
  }

  // Help Contents shows the manual built into the program, its pages and its pictures.
  void helpShowsTheBuiltInManual() {
    // Resources are registered before the help window is built, so the manual and the ":/patchora"
    // pictures can be found.
    RegisterResources();
    HelpWindow help;
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Patchora user manual")));
    QVERIFY(!QImage(QStringLiteral(":/patchora/screenshot-main.png")).isNull());
    // A relative page name is loaded as a Markdown resource next to the manual.
    help.browser()->setSource(QUrl(QStringLiteral("transfers.md")), QTextDocument::MarkdownResource);
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Receiving and transmitting")));
  }

  void mainWindowMenus() {
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    QCOMPARE(main.windowTitle(), QStringLiteral("PATCHORA"));
    QStringList top;
    for (QAction* a : main.menuBar()->actions()) top << a->text();
    // The titles are compared exactly, including the space at the end of "&Midi Setup " and
    // "MIXER" with no accelerator.
    QCOMPARE(top, (QStringList{"&File", "&Edit", "&Midi Setup ", "&View", "&Settings", "MIXER", "&Window", "&Help"}));
    QMenu* file = main.menuBar()->actions().first()->menu();
    QStringList items;
    for (QAction* a : file->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{"&Load  RS Data File", "&Save  RS Data File", "-", "&Back Up Instrument...",
                                 "&Restore Instrument...", "S&ync with Instrument...", "-", "Recent &Files", "-",
                                 "RS-Buffer Library", "-", "Patch Viewer", "-", "Se&ttings...", "-", "&Exit"}));
    // Index 11 of the File menu is "Patch Viewer", with separators counted as entries.
    QCOMPARE(file->actions()[11]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    // Index 3 of the menu bar is "&View".
    QMenu* view = main.menuBar()->actions()[3]->menu();
    QCOMPARE(view->actions()[0]->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(view->actions()[2]->shortcut(), QKeySequence(Qt::Key_F5));
    // The grid panel opens and closes with its View menu entry.
    QVERIFY(main.gridDock()->isHidden());
    // Choosing the same entry again toggles the dock, so the second choice hides it.
    QVERIFY(test::input::ChooseMenu(&main, {"&View", "Tone Banks"}));
    QVERIFY(!main.gridDock()->isHidden());
    QVERIFY(test::input::ChooseMenu(&main, {"&View", "Tone Banks"}));
    QVERIFY(main.gridDock()->isHidden());
  }

  void performanceGridOpensOnCurrentBankWithoutSending() {
    AppState state;
    test::RecordingOutput out;
    state.SetOutput(&out);
    auto& banks = state.model.image().PerformanceBanks;
    // Only bank 1 is named here; row 127 below relies on kBankSize being at least 128.
    for (int i = 0; i < kBankSize; ++i) banks[1][std::size_t(i)].Name = "Preset " + std::to_string(i);
    MainWindow main(state, EditorWindows());
    main.show();
    // The user bank is current and unnamed: opening its grid shows it with the preset names.
    const QStringList entry{"&View", "Performance Bank"};
    QVERIFY(test::input::ChooseMenu(&main, entry));
    BankGridModel* grid = main.gridPanel()->model(GridKind::Performance);
    // Column 1 of the grid holds the name of each entry.
    QCOMPARE(grid->index(127, 1).data().toString(), QStringLiteral("Preset 127"));
    QVERIFY(main.gridPanel()->view(GridKind::Performance)->isVisible());
    // Opening the grid must send nothing to the output.
    QVERIFY(out.sysex.empty());
    // Closed and opened again, the grid is still there to see.
    QVERIFY(test::input::ChooseMenu(&main, entry));
    // The first choice closes the grid and the second opens it again.
    QVERIFY(test::input::ChooseMenu(&main, entry));
    QVERIFY(main.gridPanel()->view(GridKind::Performance)->isVisible());
  }
};

// QTEST_MAIN supplies main(), and including the .moc file is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
