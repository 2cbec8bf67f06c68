// "RS - System": its controls edit the system block through the model and send one message
// each, a received block redraws without sending, favourites go out as two messages, the
// General MIDI entries send their universal messages, and against the built-in simulated
// instrument every control changes the instrument's own system block.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "kit/BoundControls.h"
#include "app/DataFileWindow.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/ValueControl.h"
#include "kit/Theme.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "editors/library/FavouriteDialog.h"
#include "editors/system/SystemWindow.h"
#include "midi/Receiver.h"
#include "sim/SimulatedPort.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

// The system block as one whole: stored through the model under this reference, and its address
// heads the incoming DT1 message built in the key shift test.
const BlockRef kSystem{BlockKind::System};

// `window` is a member, so it is built before this constructor body runs and draws from the model
// only on the next turn. The performance names are 12 characters, padded with spaces, so panel and
// list texts can be compared exactly. Buffer requests are recorded in `requests` and never sent.
struct SystemRig : test::FormRig {
  SystemRig() {
    state.model.StoreBlock(kSystem, InitialSystemBlock(), nullptr);
    state.model.image().PerformanceBanks[0][9].Name = "User Ten    ";
    state.model.image().PerformanceBanks[0][99].Name = "User Hundred";
    state.model.image().PerformanceBanks[1][9].Name = "Preset Nine ";
    state.link.requestBufferData = [this](BufferRequest kind, int index) { requests.push_back({kind, index}); };
    // The window, built before, draws what is stored here on the next turn.
    test::NextTurn();
  }
  // Finds the control bound to byte `offset` of the system block; the first match in child order
  // wins. It gives nullptr when nothing is bound there, and callers dereference the result
  // unchecked.
  BoundField* Field(std::size_t offset) {
    for (auto* f : window.findChildren<BoundField*>())
      if (f->binding()->offset() == offset) return f;
    return nullptr;
  }
  // Looks an action up by its object name, not its menu text, so a renamed caption does not hide
  // it.
  QAction* Action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
  std::vector<std::pair<BufferRequest, int>> requests;
  SystemWindow window{state, nullptr};
};

// The starting system block with one byte replaced; `offset` must lie inside the block, as
// operator[] is not bounds checked.
ByteString SystemWith(std::size_t offset, std::uint8_t value) {
  ByteString block = InitialSystemBlock();
  block[offset] = value;
  return block;
}

namespace input = test::input;

// The control must be a QToolButton with a menu. A failed QVERIFY here returns only from this
// helper: the failure is recorded and the calling test goes on.
void Choose(QWidget* menuButton, const QString& entry) {
  auto* button = qobject_cast<QToolButton*>(menuButton);
  QVERIFY(button != nullptr && button->menu() != nullptr);
  QVERIFY2(input::ChooseClickMenu(button, entry), qPrintable(entry));
}

// A click on line `row` of a list, scrolled into view first.
void ClickRow(QListWidget* list, int row) {
  // Shown first so the item rect has real geometry; scrolling then keeps rows like 77 inside the
  // viewport.
  input::Show(list);
  list->scrollToItem(list->item(row));
  // The rect is in viewport coordinates, so the click goes to the viewport rather than to the list
  // widget.
  input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// Each slot builds its own rig, so no model state or sent message carries over from one test to
// the next.
class SystemWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The windows are drawn as the program draws them: with the theme applied.
  void initTestCase() { ApplyTheme(ThemeChoice::Dark); }

  // The field bound at offset 2 also depends on byte 3: with byte 3 at 1 it reads "?" instead of a
  // tuning. Storing a block through the model sends nothing.
  void theMasterTuneReadsOnlyTheStandardTuning() {
    SystemRig rig;
    auto* tune = qobject_cast<QLabel*>(rig.Field(2)->control());
    QVERIFY(tune != nullptr);
    QCOMPARE(tune->text(), QStringLiteral("440.0"));
    rig.state.model.StoreBlock(kSystem, SystemWith(3, 1), nullptr);
    test::NextTurn();
    QCOMPARE(tune->text(), QStringLiteral("?"));
    QVERIFY(rig.out.sysex.empty());
  }

  // The key shift byte is the bar value plus 40 and is shown as the byte minus 64. The bar's left
  // end (0) stores 40 and shows -24. A received 70 moves the bar to 30 and shows 6.
  void theKeyShiftBarSendsAndAReceivedBlockSendsNothing() {
    SystemRig rig;
    BoundField* shift = rig.Field(1);
    auto* bar = qobject_cast<ValueControl*>(shift->control());
    QVERIFY(bar != nullptr);
    QVERIFY(input::ClickValue(bar, 0));  // the bar's left end
    QCOMPARE(shift->valueLabel()->text(), QStringLiteral("-24"));
    QCOMPARE(rig.state.model.image().SystemBlock[1], std::uint8_t(40));
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
    // The last address byte is the offset within the system block, and each data set carries just
    // the one changed byte.
    QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0, 0, 0, 1}));
    QCOMPARE(rig.out.DataSets()[0].second, ByteString{40});

    // A receiver over the same model stands in for the instrument's reply; `quiet` takes its view
    // output.
    ViewSink quiet;
    Receiver receiver(rig.state.model, quiet);
    ByteString received = SystemWith(1, 70);
    received[9] = 0;
    // The favourite at index i keeps its bank in byte 9 + i and its number in byte 17 + i. Bank 0
    // is shown as U: and bank 1 as P:.
    received[17] = 9;  // favourite 1: user performance 9
    receiver.DispatchIncomingSysex(BuildDt1(kDefaultDeviceId, AddressOf(kSystem), received));
    test::NextTurn();
    QCOMPARE(bar->value(), 30);
    QCOMPARE(shift->valueLabel()->text(), QStringLiteral("6"));
    QCOMPARE(rig.window.favouritePanel(0)->text(), QStringLiteral(" U:009 User Ten    "));
    // Still the single message from the bar click: redrawing from the received block sent nothing.
    QCOMPARE(rig.out.sysex.size(), std::size_t{1});
  }

  // The hold pedal is byte 5; its REVERSE entry stores 1.
  void choosingReverseForTheHoldPedalStoresAndSendsOne() {
    SystemRig rig;
    QWidget* pedal = rig.Field(5)->control();
    Choose(pedal, QStringLiteral("REVERSE"));
    QCOMPARE(rig.state.model.image().SystemBlock[5], std::uint8_t(1));
    QCOMPARE(qobject_cast<QToolButton*>(pedal)->text(), QStringLiteral("REVERSE"));
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0, 0, 0, 5}));
    QCOMPARE(rig.out.DataSets()[0].second, ByteString{1});
  }

  // The four master switches each flip their byte between 0 and 1 and send one single-byte data
  // set. That makes four messages in all, one per click.
  void theMasterSwitchesToggleTheirByte() {
    SystemRig rig;
    for (std::size_t offset : {std::size_t{0}, std::size_t{6}, std::size_t{7}, std::size_t{8}}) {
      auto* sw = qobject_cast<OnOffSwitch*>(rig.Field(offset)->control());
      QVERIFY(sw != nullptr);
      const int before = rig.state.model.image().SystemBlock[offset];
      input::Click(sw);
      QCOMPARE(int(rig.state.model.image().SystemBlock[offset]), 1 - before);
      QCOMPARE(rig.out.DataSets().back().first, (SysexAddress{0, 0, 0, static_cast<std::uint8_t>(offset)}));
      QCOMPARE(rig.out.DataSets().back().second, ByteString{static_cast<std::uint8_t>(1 - before)});
    }
    QCOMPARE(rig.out.DataSets().size(), std::size_t{4});
  }

  // Panel 2 is favourite 3, so its bank is byte 11 (0x0B) and its number byte 19 (0x13). The
  // starting block holds preset number 2 there.
  void aFavouriteIsChosenFromTheDialogAndSentAsTwoMessages() {
    SystemRig rig;
    input::Click(rig.window.favouritePanel(2));
    FavouriteDialog* dialog = rig.window.favouriteDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Favourite Perf. No. 3"));
    // Opening shows the stored choice (preset 2) and stores nothing.
    QCOMPARE(dialog->bank(), 1);
    QCOMPARE(dialog->list()->currentRow(), 2);
    QCOMPARE(dialog->list()->count(), 128);
    QVERIFY(rig.out.sysex.empty());
    QCOMPARE(test::ShownBackground(rig.window.favouritePanel(2)), ThemeColourOf(ThemeColour::FavouritePressed));
    QCOMPARE(test::ShownBackground(rig.window.favouritePanel(1)), ThemeColourOf(ThemeColour::FavouritePlain));

    // The bank buttons refill the list: row 9 shows the name at index 9 of that bank, numbered
    // without an offset.
    input::Click(dialog->bankButton(0));
    QCOMPARE(dialog->list()->item(9)->text(), QStringLiteral("U:009 User Ten    "));
    input::Click(dialog->bankButton(1));
    QCOMPARE(dialog->list()->item(9)->text(), QStringLiteral("P:009 Preset Nine "));
    ClickRow(dialog->list(), 9);
    // Picking a row stores the bank and the number as two separate data sets, yet the model counts
    // them as a single undo step.
    QCOMPARE(rig.state.model.image().SystemBlock[11], std::uint8_t(1));
    QCOMPARE(rig.state.model.image().SystemBlock[19], std::uint8_t(9));
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{2});
    QCOMPARE(sent[0].first, (SysexAddress{0, 0, 0, 0x0B}));
    QCOMPARE(sent[0].second, ByteString{1});
    QCOMPARE(sent[1].first, (SysexAddress{0, 0, 0, 0x13}));
    QCOMPARE(sent[1].second, ByteString{9});
    QCOMPARE(rig.window.favouritePanel(2)->text(), QStringLiteral(" P:009 Preset Nine "));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
  }

  // The current performance shows number 9 as U:010 and 99 as U:100, with the name at that same
  // index. A favourite holding 9 shows U:009.
  void theCurrentPerformanceLineCountsFromOne() {
    SystemRig rig;
    QCOMPARE(rig.window.currentPerformance()->toolTip(), QStringLiteral("Current Performance"));
    rig.state.model.Select(Selection::CurrentPerformanceBank, 0, nullptr);
    rig.state.model.Select(Selection::CurrentPerformanceNumber, 9, nullptr);
    test::NextTurn();
    QCOMPARE(rig.window.currentPerformance()->text(), QStringLiteral(" U:010 User Ten    "));
    rig.state.model.Select(Selection::CurrentPerformanceNumber, 99, nullptr);
    test::NextTurn();
    QCOMPARE(rig.window.currentPerformance()->text(), QStringLiteral(" U:100 User Hundred"));
  }

  // These are the General MIDI universal non-real-time messages (7E, to all devices 7F, sub-ID
  // 09): 02 is off, 01 GM1 on, 03 GM2 on.
  void theGeneralMidiEntriesSendTheirUniversalMessages() {
    SystemRig rig;
    const std::pair<const char*, ByteString> cases[] = {
        {"gm_GeneralMIDIOFF", {0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7}},
        {"gm_GeneralMIDI1ON", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        {"gm_GeneralMIDI2ON", {0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}},
    };
    // Each action is found by object name and then chosen through the menu by its text, so both
    // the name and the caption must match.
    for (const auto& [name, bytes] : cases) {
      QAction* a = rig.Action(name);
      QVERIFY2(a != nullptr, name);
      QVERIFY2(input::ChooseMenu(&rig.window, {QStringLiteral("GM System"), a->text()}), name);
      QCOMPARE(rig.out.sysex.back(), bytes);
    }
    // The caption has two spaces before OFF and is compared exactly.
    QCOMPARE(rig.Action("gm_GeneralMIDIOFF")->text(), QStringLiteral("General MIDI  OFF"));
    QCOMPARE(rig.out.sysex.size(), std::size_t{3});
    // The GM entries send whole messages without touching the stored system block.
    QCOMPARE(rig.state.model.image().SystemBlock, InitialSystemBlock());
  }

  // The request goes to the link hook the rig replaced, so it is recorded once, with index 0, and
  // nothing is sent.
  void getSystemBufferAsksForTheSystemBlock() {
    SystemRig rig;
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&Midi"), QStringLiteral("&Get System Buffer")}));
    QCOMPARE(rig.requests.size(), std::size_t{1});
    QCOMPARE(rig.requests[0], (std::pair<BufferRequest, int>{BufferRequest::System, 0}));
  }

  // `dispatch` feeds the loaded file's messages into the receiver, as incoming sysex. The file
  // chooser returns the same temporary path for both save and load.
  void theSystemFileSavesAndLoadsWithoutSending() {
    SystemRig rig;
    ViewSink quiet;
    Receiver receiver(rig.state.model, quiet);
    rig.state.link.dispatch = [&receiver](const ByteString& m) { receiver.DispatchIncomingSysex(m); };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.r_s"));
    DataFileLastPaths lastPaths;
    DataFileDialogs dialogs;
    dialogs.lastPaths = &lastPaths;
    dialogs.chooseFile = [&path](DataFileAction, const DataFileKind&, const QString&) { return path; };
    rig.state.fileDialogs = &dialogs;
    // A second window over the same state takes the menus, while `shift` belongs to the rig's
    // window. The load reaching that bar shows that every window redraws from the model.
    SystemWindow window(rig.state, nullptr);
    auto* shift = qobject_cast<ValueControl*>(rig.Field(1)->control());
    // Bar value 30 stores byte 70, which is shown as +6.
    QVERIFY(input::ClickValue(shift, 30));  // 70: +6
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&File"), QStringLiteral("&Save RS System Settings")}));
    QCOMPARE(QFileInfo(path).size(), qint64{39});
    QVERIFY(input::ClickValue(shift, 0));
    const std::size_t sent = rig.out.sysex.size();
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&File"), QStringLiteral("&Load RS System Settings")}));
    QCOMPARE(rig.state.model.image().SystemBlock[1], std::uint8_t(70));
    QCOMPARE(shift->value(), 30);
    QCOMPARE(rig.out.sysex.size(), sent);
  }

  // Every bound control is named by its non-empty caption, and the favourite panels are named
  // "Favourite 1" up to kFavouriteCount.
  void everyControlIsNamedByItsLabel() {
    SystemRig rig;
    for (auto* field : rig.window.findChildren<BoundField*>()) {
      QVERIFY(!field->binding()->label().isEmpty());
      QCOMPARE(field->control()->accessibleName(), field->binding()->label());
    }
    for (int i = 0; i < kFavouriteCount; ++i)
      QCOMPARE(rig.window.favouritePanel(i)->accessibleName(), QStringLiteral("Favourite %1").arg(i + 1));
  }

  // The whole program against its simulated instrument: the window is reached from the View
  // menu, asks for the system block, and every edit reaches the instrument's memory.
  void everyEditReachesTheSimulatedInstrument() {
    // No buffer is fetched at start, so the system block reaches the program only after the click
    // below asks for it.
    test::ProgramRig rig({.fetchBuffer = false});
    Application& app = *rig.app;
    MainWindow* main = app.mainWindow();
    main->resize(760, 560);
    main->show();
    auto* entry = main->findChild<QAction*>(QStringLiteral("view_") + kSystemEditor);
    QVERIFY(entry != nullptr && entry->isEnabled());
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), entry->text()}));
    auto* window = qobject_cast<SystemWindow*>(main->editorWindow(kSystemEditor));
    QVERIFY(window != nullptr && window->isVisibleTo(main));
    // A click on the window's background asks for the system block.
    const int stored = app.receiver().Stats().Stored();
    input::Click(window, Qt::LeftButton, QPoint(window->width() - 2, window->height() - 2));
    // The receiver's stored count rising shows that the reply to the request was stored.
    QVERIFY(test::Pump([&] { return app.receiver().Stats().Stored() > stored; }));

    // The simulated instrument's edit memory, compared byte for byte with the program's image once
    // the sends have arrived.
    Instrument& sim = app.simulatedPort().Instrument().EditMemory();
    const auto field = [&](std::size_t offset) {
      for (auto* f : window->findChildren<BoundField*>())
        if (f->binding()->offset() == offset) return f;
      return static_cast<BoundField*>(nullptr);
    };
    QVERIFY(input::ClickValue(qobject_cast<ValueControl*>(field(1)->control()), 10));
    Choose(field(4)->control(), QStringLiteral("REVERSE"));
    Choose(field(5)->control(), QStringLiteral("REVERSE"));
    for (std::size_t offset : {std::size_t{0}, std::size_t{6}, std::size_t{7}, std::size_t{8}})
      input::Click(field(offset)->control());
    // Panel 7 is favourite 8: bank byte 16 gets 0 (user) and number byte 24 gets 77. The shift bar
    // value 10 stores byte 50 (10 + 40).
    input::Click(window->favouritePanel(7));
    input::Click(window->favouriteDialog()->bankButton(0));
    ClickRow(window->favouriteDialog()->list(), 77);
    QVERIFY(test::Pump([&] { return sim.SystemBlock == app.state().model.image().SystemBlock; }));

    const ByteString& program = app.state().model.image().SystemBlock;
    QCOMPARE(program[1], std::uint8_t(50));
    QCOMPARE(program[16], std::uint8_t(0));
    QCOMPARE(program[24], std::uint8_t(77));
    QCOMPARE(sim.SystemBlock, program);

    // A close only hides the window; it is shown again as it was.
    QVERIFY(input::ChooseMenu(window, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    QVERIFY(!window->isVisible());
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), entry->text()}));
    // Shown again, the editor is the very same widget as before, not a new one.
    QCOMPARE(main->editorWindow(kSystemEditor), static_cast<QWidget*>(window));
    QVERIFY(window->isVisibleTo(main));
    window->favouriteDialog()->hide();
  }

  // "Set Favourite" opens right of the system window (not of the main window it sits in), with
  // its top and height, wide enough for its whole caption.
  void theFavouriteDialogOpensBesideTheSystemWindow() {
    // The frame is moved inside the main window's area; its parent maps the frame's position to
    // screen coordinates for the checks below.
    test::ProgramRig rig({.fetchBuffer = false});
    Application& app = *rig.app;
    MainWindow* main = app.mainWindow();
    main->setGeometry(0, 0, 760, 560);
    main->show();
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), QStringLiteral("System")}));
    auto* window = qobject_cast<SystemWindow*>(main->editorWindow(kSystemEditor));
    QVERIFY(window != nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(frame != nullptr);
    frame->move(10, 10);
    input::Click(window->favouritePanel(2));
    FavouriteDialog* dialog = window->favouriteDialog();
    QVERIFY(dialog->isVisible());
    const QPoint frameTopLeft = frame->parentWidget()->mapToGlobal(frame->pos());
    const QRect placed = dialog->frameGeometry();
    // The dialog's outer frame starts at the subwindow frame's right edge and top, and its height
    // is at least the frame's.
    QCOMPARE(placed.left(), frameTopLeft.x() + frame->width());
    QCOMPARE(placed.top(), frameTopLeft.y());
    QVERIFY(placed.height() >= frame->height());
    QVERIFY(dialog->screen()->availableGeometry().contains(placed));
    // The caption with room for the title bar's icon and three buttons.
    QFont bold = dialog->font();
    bold.setBold(true);
    const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
    // Three title bar heights allow for the icon and the three buttons beside the bold caption.
    QVERIFY(dialog->width() >= QFontMetrics(bold).horizontalAdvance(QStringLiteral("Favourite Perf. No. 3")) + 3 * titleBar);
    dialog->hide();
  }

  // The pedal menus show every entry whole: the centred text ends before the menu arrow in
  // the button's right corner.
  void thePedalMenusShowTheirWholeTexts() {
    SystemRig rig;
    rig.window.show();
    // Waits until the window is exposed, so the buttons have their laid-out widths.
    test::Pump([&] { return rig.window.windowHandle() != nullptr && rig.window.windowHandle()->isExposed(); });
    for (std::size_t offset : {std::size_t{4}, std::size_t{5}}) {
      auto* button = qobject_cast<QToolButton*>(rig.Field(offset)->control());
      QVERIFY(button != nullptr);
      const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
      for (const QString& text : {QStringLiteral("NORMAL"), QStringLiteral("REVERSE")}) {
        // Centred text ends at (width + advance) / 2. For example, a width of 100 and text of 60
        // give 80, which must not pass 100 minus the arrow's width.
        const int textRight = (button->width() + button->fontMetrics().horizontalAdvance(text)) / 2;
        QVERIFY2(textRight <= button->width() - arrow,
                 qPrintable(QStringLiteral("%1: text ends at %2, arrow from %3").arg(text).arg(textRight).arg(button->width() - arrow)));
      }
    }
  }
};

// The test class has Q_OBJECT inside this .cpp, so its moc output is included here.
QTEST_MAIN(SystemWindowTest)
#include "SystemWindowTest.moc"
