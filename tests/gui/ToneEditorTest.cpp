// The tone editor, the tone overview and the tone selector against the built-in simulated
// instrument: every control edits the program and the instrument alike, the messages are
// checked as bytes, the arrows repeat on the manual clock.
#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "app/Application.h"
#include "app/BankGridModel.h"
#include "kit/BoundControls.h"
#include "kit/EditorSupport.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/PartTabs.h"
#include "kit/StepArrows.h"
#include "kit/Theme.h"
#include "kit/ValueControl.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/tone/EnvelopeDiagram.h"
#include "editors/tone/ToneEditor.h"
#include "editors/tone/ToneOverview.h"
#include "editors/tone/ToneSelector.h"
#include "midi/ReceiveCounters.h"
#include "midi/Receiver.h"
#include "params/names/ToneCategories.h"
#include "params/ToneMap.h"
#include "sim/SimulatedPort.h"

using namespace patchora;

namespace {

// Byte offsets into a part's tone block; each also ends the four-byte address of its edit
// messages, 43 being 0x2B.
constexpr std::size_t kCutoff = 43;
constexpr std::size_t kResonance = 44;
constexpr std::size_t kLfoDepth = 40;
// One step of the held-arrow repeat, advanced by hand on the rig's manual clock so no real time
// passes.
constexpr Micros kTick{90'000};

using test::Pump;
namespace input = test::input;

// Clicks the cell of `view` at `row`, `column`.
void ClickCell(QAbstractItemView* view, int row, int column, bool twice = false) {
  // The cell's centre in viewport coordinates, because the view's mouse events go to its viewport
  // and not to the view itself.
  const QPoint at = input::CellCentre(view, view->model()->index(row, column));
  // `twice` sends a double click, which is what opens a part from the tone overview.
  if (twice) input::DoubleClick(view->viewport(), at);
  else input::Click(view->viewport(), Qt::LeftButton, at);
}

// The whole program with its simulated instrument, the edit buffer fetched first so both hold
// the same bytes; the part 3 is current and its tone editor shown.
struct Rig : test::ProgramRig {
  Rig() {
    // Sent messages are recorded from here on; `Sent()` and `ClearSent()` read and empty that
    // record.
    KeepSent();
    // Transfer windows are not opened: each request is written into `opened` as "receive" or
    // "transmit" and the kind's integer, so a test can compare the order of requests.
    state().link.openReceiveWindow = [this](TransferKind kind) { opened << QStringLiteral("receive %1").arg(static_cast<int>(kind)); };
    state().link.openTransmitWindow = [this](TransferKind kind) { opened << QStringLiteral("transmit %1").arg(static_cast<int>(kind)); };
    Show();
    // Parts count from zero here, so index 2 is the part shown as "3".
    SelectPart(2);
    editor = qobject_cast<ToneEditor*>(main().editorWindow(kToneEditor));
    // Clearing after setup leaves each test only the messages its own actions cause.
    ClearSent();
  }
  // The tone overview, from the main window's View menu.
  ToneOverview* Overview() {
    // Returns null if the menu path cannot be chosen, so callers can check the overview before
    // using it.
    if (!Menu({"&View", "Tones"})) return nullptr;
    return qobject_cast<ToneOverview*>(main().editorWindow(kToneOverview));
  }
  // Only offsets the editor builds as arrow-bar fields have one; the checks for offsets 37 and 38
  // find their controls through their bindings instead.
  ArrowBarField* Field(std::size_t byte) { return editor->offsetField(byte); }
  void SetTone(int part, std::size_t byte, std::uint8_t value) {
    // Writes one byte of a part's tone block through the model, as an edit would.
    QVERIFY(model().Set({BlockRef{BlockKind::PartTone, part, 0}, byte}, value, nullptr));
    // Waits until the simulated instrument holds the same tone block, so the set-up edit has gone
    // out before the test acts.
    test::Pump([&] { return Same({BlockKind::PartTone, part, 0}); });
    // One more event turn, then the set-up messages are cleared and only the test's own sends
    // remain.
    test::NextTurn();
    ClearSent();
  }
  ToneSelector* OpenSelector(bool partEditorOpen = true) {
    if (partEditorOpen) {
      // A bare widget stands in as the open part editor; `partEditorOpen` false leaves none, to
      // check that the selector then hides itself.
      auto* partEditor = new QWidget;
      main().SetEditorWindow(kPartEditor, partEditor);
      partEditor->setParent(&main());
      partEditor->show();
    }
    // The selector lives inside an MDI frame, its `parentWidget()`; both must be shown for it to
    // appear.
    auto* selector = qobject_cast<ToneSelector*>(main().editorWindow(kToneSelector));
    selector->parentWidget()->show();
    // Without the part editor the selector hides itself and its frame again.
    test::Pump([&] {
      // Opening with a part editor waits for the selector to show; opening without one waits until
      // both the selector and its frame are hidden.
      return partEditorOpen ? selector->isVisible() : selector->isHidden() && selector->parentWidget()->isHidden();
    });
    return selector;
  }

  ToneEditor* editor = nullptr;
  QStringList opened;
};

using Sends = std::vector<std::pair<SysexAddress, ByteString>>;

}  // namespace

class ToneEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void choosingATonePartShowsTheToneEditor() {
    Rig rig;
    // The editor is looked up in the constructor, so a null here means the tone editor window was
    // never built.
    QVERIFY(rig.editor != nullptr);
    QVERIFY(rig.editor->isVisibleTo(&rig.main()));
    // The bank grid dock stays hidden when a part is only chosen; the menus test below shows it
    // after a transfer.
    QVERIFY(rig.main().gridDock()->isHidden());
    QCOMPARE(rig.editor->partNumber()->text(), QStringLiteral("3"));
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Tones"));
  }

  void aDigitKeyChoosesThePartToEdit() {
    Rig rig;
    QTest::keyClick(rig.editor, Qt::Key_5);
    // Key 5 selects zero-based part 4, shown as "5".
    test::Pump([&] { return rig.model().Selected(Selection::CurrentPart) == 4; });
    QCOMPARE(rig.model().Selected(Selection::CurrentPart), 4);
    QCOMPARE(rig.editor->partNumber()->text(), QStringLiteral("5"));
    QVERIFY(rig.editor->isVisibleTo(&rig.main()));
  }

  void escapeClosesTheEditorAndTheMainWindow() {
    Rig rig;
    QTest::keyClick(rig.editor, Qt::Key_Escape);
    // Escape must close the main window too, not only the editor, so the wait is on the main
    // window.
    test::Pump([&] { return !rig.main().isVisible(); });
    QVERIFY(!rig.main().isVisible());
  }

  void everyToneControlEditsTheInstrument() {
    Rig rig;
    // Index 2 and block 0 name part 3's tone block, the one the rig opens on.
    const BlockRef tone{BlockKind::PartTone, 2, 0};
    // Sends and offsets by a click on their bars, the switches by a click, the name by a double
    // click on the name panel and typing.
    const std::map<std::size_t, int> clicked{{37, 40}, {38, 42}, {39, 78}, {40, 80}, {41, 81},
                                             {43, 87}, {44, 88}, {45, 90}, {46, 92}, {47, 94}};
    // Offsets 37 and 38 have no arrow-bar field, so every BoundField bound to this tone and offset
    // is found and clicked; `found` fails the test if no control is bound to one of them.
    for (std::size_t offset : {std::size_t{37}, std::size_t{38}}) {
      bool found = false;
      for (BoundField* field : rig.editor->findChildren<BoundField*>())
        if (field->binding()->offset() == offset && field->binding()->block() == tone) {
          QVERIFY(input::ClickValue(qobject_cast<ValueControl*>(field->control()), clicked.at(offset)));
          found = true;
        }
      QVERIFY(found);
    }
    // The remaining bars are set to the values in `clicked`; offset 42 is left out and so is not
    // checked below.
    for (std::size_t offset : {39, 40, 41, 43, 44, 45, 46, 47}) QVERIFY(input::ClickValue(rig.Field(offset)->bar(), clicked.at(offset)));
    const auto switches = rig.editor->findChildren<OnOffSwitch*>();
    // Exactly five switches; each is clicked once, turning it over from its starting state.
    QCOMPARE(switches.size(), 5);
    for (OnOffSwitch* s : switches) input::Click(s);
    input::DoubleClick(rig.editor->namePanel());
    input::Type(rig.editor->renameBox(), QStringLiteral("Glass Pad"));
    input::Key(rig.editor->renameBox(), Qt::Key_Return);
    // Waits until the instrument's copy of the tone matches the program's, so the byte checks
    // below compare settled data.
    QVERIFY(Pump([&] { return rig.Same(tone); }));
    const ByteString& bytes = rig.program().Buffer.PartTones[2];
    for (const auto& [offset, value] : clicked) QCOMPARE(int(bytes[offset]), value);
    // "Glass Pad" has nine characters; names are padded with spaces to twelve.
    QCOMPARE(NameAt(bytes, kToneNameOffset), std::string("Glass Pad   "));
    QCOMPARE(rig.editor->namePanel()->text(), QStringLiteral("Glass Pad   "));
    // The switches also write to the part and the system blocks, so those must match the
    // instrument as well.
    QVERIFY(rig.Same(BlockRef{BlockKind::Part, 2, 0}));
    QVERIFY(rig.Same(BlockRef{BlockKind::System, 0, 0}));
    // Five switches, each one message: the LFO filter, the part's MFX, three master switches.
    const Sends sent = rig.Sent();
    const std::vector<SysexAddress> switchAddresses{
        {0x01, 0x00, 0x12, 0x07}, {0x00, 0x00, 0x00, 0x06}, {0x00, 0x00, 0x00, 0x07}, {0x00, 0x00, 0x00, 0x08},
        {0x02, 0x02, 0x00, 0x2A}};
    // Each switch address must appear exactly once among all sends; zero would mean a switch sent
    // nothing, two would mean a duplicate.
    for (const SysexAddress& a : switchAddresses)
      QCOMPARE(std::count_if(sent.begin(), sent.end(), [&](const auto& s) { return s.first == a; }), 1);
  }

  void theCutoffOfPart3GoesOutAsOneMessage() {
    Rig rig;
    // Stored 64 is shown as 0, so the click below moves the cutoff from the centre.
    rig.SetTone(2, kCutoff, 64);
    QVERIFY(input::ClickValue(rig.Field(kCutoff)->bar(), 74));
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(74));
    // The number shows the stored value less 64: 74 − 64 = 10.
    QCOMPARE(rig.Field(kCutoff)->number()->text(), QStringLiteral("10"));
    // The tee copy holds whole system-exclusive frames, so one entry means the edit went out as a
    // single message, header and checksum included.
    QCOMPARE(rig.tee.copy.sysex.size(), std::size_t{1});
    QCOMPARE(rig.tee.copy.sysex[0], (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}));
  }

  void anArrowStepsEvery90msAndStopsAtItsLimit_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("sent");
    // Resonance from 124 goes up three times and stops at 127; the remaining ticks send nothing.
    QTest::newRow("Resonance up from 60") << int(kResonance) << 124 << true << QList<int>{125, 126, 127};
    // LFO rate shows 2 − 64 = −62 and can step down only to 1 and 0.
    QTest::newRow("LFO Rate down from -62") << 39 << 2 << false << QList<int>{1, 0};
    // Release already at 0 (−64) cannot go lower, so the hold sends nothing.
    QTest::newRow("Release down at -64") << 47 << 0 << false << QList<int>{};
  }
  void anArrowStepsEvery90msAndStopsAtItsLimit() {
    QFETCH(int, offset);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(QList<int>, sent);
    Rig rig;
    rig.SetTone(2, std::size_t(offset), std::uint8_t(start));
    // Recorded so the test can check that a whole hold adds at most one undo step.
    const std::size_t undoBefore = rig.model().UndoCount();
    QToolButton* arrow = rig.Field(std::size_t(offset))->arrow(up ? StepDirection::Up : StepDirection::Down);
    QTest::mousePress(arrow, Qt::LeftButton);
    // Six ticks are more than any of the rows needs, so each repeat must have reached its limit.
    for (int i = 0; i < 6; ++i) rig.clock.AdvanceBy(kTick);
    // The repeat stops by itself at the limit, before the mouse button is released.
    QVERIFY(!rig.editor->repeat().repeating());
    QTest::mouseRelease(arrow, Qt::LeftButton);
    QList<int> values;
    for (const auto& [address, data] : rig.Sent()) {
      // Every message addresses this part's tone block at the stepped offset; the second address
      // byte 0x02 matches part index 2.
      QCOMPARE(address, (SysexAddress{0x02, 0x02, 0x00, std::uint8_t(offset)}));
      values << data[0];
    }
    QCOMPARE(values, sent);
    // Pressing an arrow also makes its parameter the one the arrow keys step.
    QCOMPARE(rig.editor->repeat().selected(), rig.Field(std::size_t(offset))->binding());
    // A hold is one undo step.
    QCOMPARE(rig.model().UndoCount(), undoBefore + (sent.isEmpty() ? 0 : 1));
  }

  void theArrowKeysStepTheSelectedParameterWhileHeld() {
    Rig rig;
    rig.SetTone(2, kCutoff, 64);
    // The cutoff is selected at first; a click on the depth number selects the depth.
    QCOMPARE(rig.editor->repeat().selected(), rig.Field(kCutoff)->binding());
    // The up key, like a click, steps the cutoff once at once, 64 to 65.
    QTest::keyPress(rig.editor, Qt::Key_Up);
    // One tick later the held key steps again, to 66, and the field's up arrow is shown pressed.
    rig.clock.AdvanceBy(kTick);
    QVERIFY(rig.Field(kCutoff)->arrow(StepDirection::Up)->isDown());
    QTest::keyRelease(rig.editor, Qt::Key_Up);
    // Three more ticks after the release change nothing, so releasing the key stops the repeat.
    rig.clock.AdvanceBy(kTick * 3);
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(66));
    QVERIFY(!rig.Field(kCutoff)->arrow(StepDirection::Up)->isDown());
    // Left steps down once per click: 66 to 65.
    QTest::keyClick(rig.editor, Qt::Key_Left);
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(65));
    // Three sends: the two steps of the held key and the one from Left.
    QCOMPARE(rig.Sent().size(), std::size_t{3});
  }

  void clickingAnOffsetNumberSetsItToTheCentre() {
    Rig rig;
    rig.SetTone(2, kLfoDepth, 76);
    // Stored 76 shows as 76 − 64 = 12.
    QCOMPARE(rig.Field(kLfoDepth)->number()->text(), QStringLiteral("12"));
    input::Click(rig.Field(kLfoDepth)->number());
    QCOMPARE(rig.Field(kLfoDepth)->number()->text(), QStringLiteral("0"));
    // The centre is stored 64, 0x40, which shows as 0; the address ends in 0x28, the depth's
    // offset 40.
    QCOMPARE(rig.Sent(), (Sends{{{0x02, 0x02, 0x00, 0x28}, {0x40}}}));
    QCOMPARE(rig.editor->repeat().selected(), rig.Field(kLfoDepth)->binding());
  }

  void draggingABarSendsOneMessagePerChange() {
    Rig rig;
    ValueControl* bar = rig.Field(kResonance)->bar();
    // The bar must be shown and wide enough that the pixels for values 20 and 30 fall on different
    // positions.
    QVERIFY(bar->isVisible() && bar->width() > 50);
    const auto at = [bar](int value) {
      // Value positions in twips: 142 + value × 1350 / 127, plus 2. At 96 dpi value 20 is (142 +
      // 212.6 + 2) × 96 / 1440 ≈ 23 px and value 30 is about 30 px.
      const double twips = 142 + value * (1350.0 / 127) + 2;
      return QPoint(int(twips * bar->logicalDpiX() / 1440.0), bar->height() / 2);
    };
    QTest::mousePress(bar, Qt::LeftButton, {}, at(20));
    // Moves that change only the vertical position land on the same value and must send nothing.
    QTest::mouseMove(bar, at(20) + QPoint(0, 1));
    QTest::mouseMove(bar, at(30));
    QTest::mouseMove(bar, at(30) + QPoint(0, 2));
    QTest::mouseMove(bar, at(20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at(20));
    std::vector<int> values;
    for (const auto& [address, data] : rig.Sent()) values.push_back(data[0]);
    // Three sends: the press at 20, the move to 30 and the move back to 20; the vertical-only
    // moves add none.
    QCOMPARE(values.size(), std::size_t{3});
    QCOMPARE(values.front(), values.back());
    QVERIFY(values[1] != values[0]);
    // The bar is highlighted after the drag because pressing it selected its parameter.
    QVERIFY(bar->highlighted());
    // Pressing the bar made its parameter the one the arrow keys step.
    QCOMPARE(rig.editor->repeat().selected(), rig.Field(kResonance)->binding());
  }

  void draggingTheCutoffBarFollowsThePointerAsOneStep() {
    Rig rig;
    rig.SetTone(2, kCutoff, 64);
    ValueControl* bar = rig.Field(kCutoff)->bar();
    // `PixelOf` can find no pixel for a value, so both positions are checked before use.
    const auto from = input::PixelOf(bar, 64);
    const auto to = input::PixelOf(bar, 100);
    QVERIFY(from && to);
    const std::size_t undoBefore = rig.model().UndoCount();
    input::Drag(bar, *from, *to);
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(100));
    // 100 − 64 = 36.
    QCOMPARE(rig.Field(kCutoff)->number()->text(), QStringLiteral("36"));
    std::vector<int> values;
    for (const auto& [address, data] : rig.Sent()) {
      QCOMPARE(address, (SysexAddress{0x02, 0x02, 0x00, 0x2B}));
      values.push_back(data[0]);
    }
    // Every move to a new value sends it, rising to where the pointer let go.
    QVERIFY(values.size() >= 2);
    // `is_sorted` allows repeated values; the check is that the sends never go back down during a
    // rising drag.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QCOMPARE(values.back(), 100);
    // The whole drag, however many messages it sends, is one undo step.
    QCOMPARE(rig.model().UndoCount(), undoBefore + 1);
    // Carried past either end of the bar, the value stops at its limit.
    input::Drag(bar, *to, QPoint(bar->width() + 40, bar->height() / 2));
    // Dragged 40 px past the right end, the value clamps to 127, shown as 127 − 64 = 63.
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(127));
    QCOMPARE(rig.Field(kCutoff)->number()->text(), QStringLiteral("63"));
    input::Drag(bar, *to, QPoint(-40, bar->height() / 2));
    // Dragged 40 px before the left edge, the value clamps to 0, shown as −64.
    QCOMPARE(rig.program().Buffer.PartTones[2][kCutoff], std::uint8_t(0));
    QCOMPARE(rig.Field(kCutoff)->number()->text(), QStringLiteral("-64"));
    // Waits until the instrument holds the same block after all three drags.
    QVERIFY(Pump([&] { return rig.Same(BlockRef{BlockKind::PartTone, 2, 0}); }));
  }

  void theLetterKeysPlayThePartsChannel() {
    Rig rig;
    // Short messages from setup are cleared so only the notes played here are compared.
    rig.tee.copy.shorts.clear();
    using Short = std::array<std::uint8_t, 3>;
    // V is the fifth key above the base note 48; the part 3 plays on channel 3.
    QTest::keyPress(rig.editor, Qt::Key_V);
    // The last argument marks the press as an auto-repeat; it must not send a second note-on.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"), true);
    QApplication::sendEvent(rig.editor, &repeat);
    QTest::keyRelease(rig.editor, Qt::Key_V);
    // 0x92 is a note-on and 0x82 a note-off on MIDI channel 3 (status plus channel index 2); 52 is
    // the note, 100 the velocity, and the release sends velocity 0.
    QCOMPARE(rig.tee.copy.shorts, (std::vector<Short>{{0x92, 52, 100}, {0x82, 52, 0}}));
    // The octave key Y moves the base note to 60; typed letters change nothing in the tone.
    rig.tee.copy.shorts.clear();
    input::Key(rig.editor, Qt::Key_Y);
    input::Key(rig.editor, Qt::Key_X);
    // After Y, X plays the new base note 60 itself; Y sends no note.
    QCOMPARE(rig.tee.copy.shorts, (std::vector<Short>{{0x92, 60, 100}, {0x82, 60, 0}}));
    QVERIFY(rig.Sent().empty());
  }

  void aDrumPartHidesTheBankChoiceAndShowsTheDrumKitLabel() {
    Rig rig;
    QVERIFY(!rig.editor->selectButton()->isHidden());
    QVERIFY(rig.editor->drumKitLabel()->isHidden());
    // Choosing a drum kit mode sends its value, 2 for DRUM KIT 2, to the part's channel-mode
    // address, as the next check shows.
    QVERIFY(input::ChooseMenu(rig.editor, {"&Channel Mode", "DRUM KIT 2"}));
    test::Pump([&] { return !rig.Sent().empty() && !rig.editor->drumKitLabel()->isHidden(); });
    QCOMPARE(rig.Sent().front(), (std::pair<SysexAddress, ByteString>{{0x01, 0x00, 0x12, 0x20}, {2}}));
    QVERIFY(rig.editor->selectButton()->isHidden());
    QVERIFY(!rig.editor->librarianEntry()->isVisible());
    QVERIFY(!rig.editor->drumKitLabel()->isHidden());
    QMenu* modes = input::OpenMenu(rig.editor, QStringLiteral("&Channel Mode"));
    QCOMPARE(modes, rig.editor->channelModeMenu());
    // Index 2 of the mode menu is DRUM KIT 2 and index 0 is the tone mode; only the chosen one is
    // checked.
    QVERIFY(modes->actions()[2]->isChecked());
    QVERIFY(!modes->actions()[0]->isChecked());
    input::CloseMenus();
  }

  void anEmptyPartToneShowsAndStaysAsTheInitialTone() {
    Rig rig;
    // An emptied block stands for a part with no tone data.
    rig.program().Buffer.PartTones[6].clear();
    rig.SelectPart(6);
    // Selecting the part fills its empty block with the initial tone, and the block stays filled.
    QCOMPARE(rig.program().Buffer.PartTones[6], InitialTone());
    QCOMPARE(rig.editor->namePanel()->text(), QStringLiteral("RS Choir    "));
    QVERIFY(rig.editor->sourcePanel()->text().startsWith(QStringLiteral("P:082 ")));
    // Part 10's block is emptied before the overview opens, so the overview's row 9 is what fills
    // it.
    rig.program().Buffer.PartTones[9].clear();
    ToneOverview* overview = rig.Overview();
    QVERIFY(overview != nullptr);
    QCOMPARE(overview->grid()->item(9, 1)->text(), QStringLiteral("RS Choir    "));
    QCOMPARE(rig.program().Buffer.PartTones[9], InitialTone());
  }

  void aRenameSendsTwelveCharacters() {
    Rig rig;
    // Part 16 is index 15, which becomes 0x0F, the second byte of each address below.
    rig.SelectPart(15);
    // Selecting the part may send messages of its own; they are cleared so only the rename is
    // counted.
    rig.ClearSent();
    input::DoubleClick(rig.editor->namePanel());
    QVERIFY(rig.editor->renameBox()->isVisible());
    // The rename box starts with the current name, and the typed text replaces it.
    QCOMPARE(rig.editor->renameBox()->text(), rig.editor->namePanel()->text());
    input::Type(rig.editor->renameBox(), QStringLiteral("Pad"));
    input::Key(rig.editor->renameBox(), Qt::Key_Return);
    QVERIFY(rig.editor->renameBox()->isHidden());
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{12});
    const std::string expected = "Pad         ";
    for (std::size_t i = 0; i < sent.size(); ++i) {
      // One message per character, each at its own offset from 4 on, and the name's spaces are
      // sent as well.
      QCOMPARE(sent[i].first, (SysexAddress{0x02, 0x0F, 0x00, std::uint8_t(4 + i)}));
      QCOMPARE(sent[i].second, ByteString{std::uint8_t(expected[i])});
    }
    QCOMPARE(rig.editor->namePanel()->text(), QString::fromStdString(expected));
  }

  void theToneBufferGoesOutAsOneMessage() {
    Rig rig;
    // A changed byte makes sure the sent block is the edited buffer, not some initial data.
    rig.SetTone(2, kCutoff, 11);
    QVERIFY(input::ChooseMenu(rig.editor, {"&Midi", "&Send Tone Buffer"}));
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{0x02, 0x02, 0x00, 0x00}));
    // The single message at offset 0 carries the whole tone block, byte for byte.
    QCOMPARE(sent[0].second, rig.program().Buffer.PartTones[2]);
  }

  void theEnvelopeIsDrawnFromTheStoredTimes() {
    // The fourth argument scales the times: x goes 30 → 30 + 10×5 = 80 → 80 + 20×5 = 180, and from
    // 820 by 30×5 to 970.
    const auto c = EnvelopeCorners(10, 20, 30, 5);
    QCOMPARE(c[0], QPoint(30, 615));
    QCOMPARE(c[1], QPoint(80, 100));
    QCOMPARE(c[2], QPoint(180, 300));
    QCOMPARE(c[3], QPoint(820, 300));
    QCOMPARE(c[4], QPoint(970, 615));
    Rig rig;
    // Offset 45 is the time drawn as the first slope, so setting it to 100 moves corner 1 to 30 +
    // 100 × scale.
    QVERIFY(input::ClickValue(rig.Field(45)->bar(), 100));
    QCOMPARE(rig.editor->envelope()->corners()[1].x(), 30 + 100 * rig.editor->envelope()->scale());
  }

  void theMenusStartTheTransfersOfTheirKinds() {
    Rig rig;
    // The editor's own Midi menu asks for its transfer kind, recorded by the rig.
    QVERIFY(input::ChooseMenu(rig.editor, {"&Midi", "Receive RS Data"}));
    QVERIFY(input::ChooseMenu(rig.editor, {"&Midi", "Transmit RS Data"}));
    // The tone banks are shown first while the part plays a tone.
    QVERIFY(!rig.main().gridDock()->isHidden());
    QCOMPARE(rig.main().gridPanel()->shownGrid(), GridKind::Tone);
    ToneOverview* overview = rig.Overview();
    QVERIFY(input::ChooseMenu(overview, {"&Midi", "Get All Tones"}));
    QVERIFY(input::ChooseMenu(overview, {"&Midi", "Send All Tones"}));
    // The editor's menu items ask for kind 11 and the overview's for kind 8, each receive before
    // its transmit, in the order chosen.
    QCOMPARE(rig.opened, (QStringList{QStringLiteral("receive 11"), QStringLiteral("transmit 11"),
                                      QStringLiteral("receive 8"), QStringLiteral("transmit 8")}));
  }

  void theOverviewShowsEveryPartAndOpensOneByDoubleClick() {
    Rig rig;
    rig.SetTone(4, kCutoff, 99);
    // Setting the LFO filter switch to 1 is what the grid shows as "ON" in column 11.
    rig.SetTone(4, kToneLfoFilterSwitchOffset, 1);
    ToneOverview* overview = rig.Overview();
    QVERIFY(overview->isVisibleTo(&rig.main()));
    // The overview takes the editor's place in the main window rather than opening beside it.
    QVERIFY(!rig.editor->isVisibleTo(&rig.main()));
    QTableWidget* grid = overview->grid();
    QCOMPARE(grid->rowCount(), 16);
    QCOMPARE(grid->columnCount(), 15);
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("CuF"));
    QCOMPARE(grid->horizontalHeaderItem(14)->text(), QStringLiteral("   MultiFX"));
    QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("5"));
    // The grid shows the cutoff as the stored byte, 99, not as the editor's offset from 64.
    QCOMPARE(grid->item(4, 3)->text(), QStringLiteral("99"));
    QCOMPARE(grid->item(4, 11)->text(), QStringLiteral("ON"));
    // The grid starts on the current part, row 2.
    QCOMPARE(grid->currentRow(), 2);
    ClickCell(grid, 4, 1, true);
    // Double-clicking row 4 selects part index 4 and brings the editor back with that part.
    test::Pump([&] { return rig.model().Selected(Selection::CurrentPart) == 4; });
    QCOMPARE(rig.model().Selected(Selection::CurrentPart), 4);
    QVERIFY(rig.editor->isVisibleTo(&rig.main()));
    QCOMPARE(rig.editor->partNumber()->text(), QStringLiteral("5"));
  }

  void controlsAreNamedByTheirParameter() {
    Rig rig;
    for (std::size_t offset : {39, 40, 41, 43, 44, 45, 46, 47}) {
      // The label comes from the tone map, so the bar, the number and the arrow are all named from
      // one source.
      const QString label = QString::fromStdString(ParameterLabel(MapKind::Tone, offset));
      QCOMPARE(rig.Field(offset)->bar()->accessibleName(), label);
      QCOMPARE(rig.Field(offset)->number()->accessibleName(), label);
      // The arrow's name only has to start with the label; more text may follow it.
      QVERIFY(rig.Field(offset)->arrow(StepDirection::Up)->accessibleName().startsWith(label));
    }
    QCOMPARE(rig.editor->namePanel()->toolTip(), QStringLiteral("Rename"));
    QCOMPARE(rig.editor->mfxLabel()->toolTip(), QStringLiteral("Tone MFX"));
  }

  // Tab reaches every control of the editor, the head's panels and buttons included, each by
  // a name a screen reader can say, and nothing without one; F2 or Enter on the name renames,
  // Enter on the MFX type opens the effect, Space on SELECT shows the tone banks.
  void everyControlIsReachedAndOperatedByKeys() {
    Rig rig;
    // Focus and Tab work only once the window is active, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&rig.main()));
    input::Click(rig.editor->namePanel());
    QCOMPARE(QApplication::focusWidget(), rig.editor->namePanel());
    QList<QWidget*> reached;
    QStringList unnamed;
    // At most 100 Tab presses; the loop ends as soon as focus returns to a widget already reached,
    // which is when the tab chain has gone all the way round.
    for (int i = 0; i < 100; ++i) {
      QWidget* now = QApplication::focusWidget();
      QVERIFY(now != nullptr);
      if (reached.contains(now)) break;
      reached << now;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(now);
      // Widgets outside the editor are passed over; inside it, a widget with no accessible
      // interface or a blank name is listed as unnamed.
      if (rig.editor->isAncestorOf(now) && (iface == nullptr || iface->text(QAccessible::Name).trimmed().isEmpty()))
        unnamed << QString::fromLatin1(now->metaObject()->className()) + QLatin1Char(' ') + now->objectName();
      QTest::keyClick(now, Qt::Key_Tab);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    for (QWidget* w : std::initializer_list<QWidget*>{rig.editor->namePanel(), rig.editor->sourcePanel(),
                                                      rig.editor->selectButton(), rig.editor->writeButton(),
                                                      rig.editor->mfxLabel()})
      QVERIFY2(reached.contains(w), qPrintable(w->objectName()));
    // Three bars stand for the arrow-bar fields: the first, a middle one and the last offset.
    for (std::size_t offset : {39, 43, 47}) QVERIFY(reached.contains(rig.Field(offset)->bar()));

    // F2 renames (it is not the menus' MIDI setup here), as does Enter.
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
      // Focus is set anew for each key, so each rename starts from the name panel.
      rig.editor->namePanel()->setFocus();
      input::Key(rig.editor->namePanel(), key);
      QVERIFY(rig.editor->renameBox()->isVisible());
      QCOMPARE(QApplication::focusWidget(), rig.editor->renameBox());
      input::Key(rig.editor->renameBox(), Qt::Key_Return);
      QVERIFY(rig.editor->renameBox()->isHidden());
      // Confirming with Return hands focus back to the name panel.
      QCOMPARE(QApplication::focusWidget(), rig.editor->namePanel());
    }
    // F2 must not also have opened the MIDI setup window.
    QVERIFY(!rig.app->midiSetup()->isVisible());

    // Enter on the MFX type opens the tone's effect.
    rig.editor->mfxLabel()->setFocus();
    input::Key(rig.editor->mfxLabel(), Qt::Key_Return);
    // `builtEditorWindow` gives the MFX editor as built, and it must be shown after Enter.
    QWidget* effect = rig.main().builtEditorWindow(kMfxEditor);
    QVERIFY(effect != nullptr && effect->isVisible());
    // Space on SELECT shows the tone banks.
    rig.editor->selectButton()->setFocus();
    QTest::keyClick(rig.editor->selectButton(), Qt::Key_Space);
    QVERIFY(test::Pump([&] { return rig.main().gridDock()->isVisible(); }));
  }

  // The control that has the focus is framed in the focus colour, plain against the window in
  // the dark and in the light look: the name panel and a bar.
  void theFocusIsPlainInBothLooks() {
    Rig rig;
    QVERIFY(QTest::qWaitForWindowActive(&rig.main()));
    // Saved so the look can be restored at the end and later tests run in the same look.
    const ThemeChoice before = CurrentThemeChoice();
    // WCAG's contrast of two colours.
    const auto contrast = [](const QColor& a, const QColor& b) {
      const auto lum = [](const QColor& c) {
        // Each colour channel, 0 to 1, is converted to linear light before the weighted sum.
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
      };
      const double x = lum(a), y = lum(b);
      // The 0.05 in the ratio keeps the denominator above zero for black.
      return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    };
    for (const ThemeChoice look : {ThemeChoice::Dark, ThemeChoice::Light}) {
      ApplyTheme(look);
      for (QWidget* control : std::initializer_list<QWidget*>{rig.editor->namePanel(), rig.Field(kToneCutoffOffset)->bar()}) {
        control->setFocus();
        QVERIFY(control->hasFocus());
        // One event turn lets the focus frame be painted before the grab.
        test::NextTurn();
        const QImage shown = control->grab().toImage();
        // The pixel one in from the left edge, half way down, lies on the focus frame.
        const QColor edge = shown.pixelColor(1, shown.height() / 2);
        const QString what = ThemeChoiceKey(look) + QLatin1Char(' ') + control->objectName() + QLatin1Char(' ') + edge.name();
        QVERIFY2(edge.rgb() == ThemeColourOf(ThemeColour::Focus).rgb(), qPrintable(what));
        // A ratio of at least 3.0 against the window colour is the check that the frame stands
        // out.
        QVERIFY2(contrast(edge, ThemeColourOf(ThemeColour::Window)) >= 3.0, qPrintable(what));
      }
    }
    // Restores the look saved at the start.
    ApplyTheme(before);
  }

  // ---- the tone selector

  void aBankButtonKeepsTheNumberAndTellsTheInstrument() {
    Rig rig;
    // Writes bank 1 and tone number 81 into part 3's block as one edit.
    QVERIFY(rig.model().Apply(BlockRef{BlockKind::Part, 2, 0}, {{0, {1}}, {1, {0, 81}}}, nullptr, "test"));
    ToneSelector* selector = rig.OpenSelector();
    QVERIFY(selector->isVisibleTo(&rig.main()));
    QCOMPARE(selector->windowTitle(), QStringLiteral("Part 3"));
    QCOMPARE(rig.program().Current.CurrentToneBank, 1);
    // The tone list opens on the current tone, row 81.
    QCOMPARE(selector->toneList()->currentIndex().row(), 81);
    rig.ClearSent();
    input::Click(selector->bankButton(2));
    // The bank button sends the new bank and then the bank with the same number, 0x51 = 81, so the
    // tone number is kept.
    QCOMPARE(rig.Sent(), (Sends{{{0x01, 0x00, 0x12, 0x00}, {1}}, {{0x01, 0x00, 0x12, 0x01}, {0x01, 0x51}}}));
    QCOMPARE(selector->toneList()->model()->index(81, 0).data().toString(), QStringLiteral("210"));
    QVERIFY(Pump([&] { return rig.Same(BlockRef{BlockKind::Part, 2, 0}); }));
    // From a drum kit, a bank button makes the part a tone part first.
    input::Click(selector->drumButton(0));
    rig.ClearSent();
    input::Click(selector->bankButton(0));
    // First the channel-mode address goes back to 0, then the bank and the kept number are sent,
    // in that order.
    QCOMPARE(rig.Sent(), (Sends{{{0x01, 0x00, 0x12, 0x20}, {0}},
                                {{0x01, 0x00, 0x12, 0x00}, {0}},
                                {{0x01, 0x00, 0x12, 0x01}, {0x00, 0x51}}}));
    // The tone list is shown again once the part plays a tone.
    QVERIFY(!selector->toneList()->isHidden());
  }

  void theOrganizerListsACategoryAndChoosesFromIt() {
    Rig rig;
    ToneSelector* selector = rig.OpenSelector();
    QMenu* menu = selector->organizerMenu();
    QStringList groups;
    for (QAction* a : menu->actions()) groups << a->text();
    // Ten top-level groups, from "PIANOS" first to "RYTHM and SFX" last.
    QCOMPARE(groups.size(), 10);
    QCOMPARE(groups.front(), QStringLiteral("PIANOS"));
    QCOMPARE(groups.back(), QStringLiteral("RYTHM and SFX"));
    // The menu pops up on a right click on the tone list, and on the organizer list once that
    // is shown in its place.
    const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
    for (const ToneCategory& category : ToneCategories()) {
      // After the first choice the organizer list replaces the tone list, so the menu is opened on
      // whichever list is shown.
      BankGridView* list = selector->toneList()->isHidden() ? selector->organizerList() : selector->toneList();
      QVERIFY(input::ChooseContextMenu(list->viewport(), QStringList{text(category.group), text(category.entry)}));
      // Each category fills the organizer list with exactly its running numbers, in order.
      QCOMPARE(selector->organizerModel()->organizerList(), CategoryRunningNumbers(category.code));
    }
    QVERIFY(input::ChooseContextMenu(selector->organizerList()->viewport(), QStringList{"KEYS and ORGANS", "Harmonica"}));
    QVERIFY(!selector->organizerList()->isHidden() && selector->toneList()->isHidden());
    QAbstractItemModel* list = selector->organizerList()->model();
    // The harmonica category holds one tone, shown as "308", with the name of bank 3's tone 51.
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("308"));
    const ToneRecord& harmonica = rig.program().ToneBanks[3][51];
    QCOMPARE(list->index(0, 1).data().toString(), QString::fromStdString(harmonica.Name));
    rig.ClearSent();
    ClickCell(selector->organizerList(), 0, 0);
    const Sends sent = rig.Sent();
    // Clicking the entry sends the bank message and then the number message; 0x33 is tone number
    // 51.
    QCOMPARE(sent, (Sends{{{0x01, 0x00, 0x12, 0x00}, {2}}, {{0x01, 0x00, 0x12, 0x01}, {0x00, 0x33}}}));
    QCOMPARE(rig.program().Current.CurrentToneBank, 3);
    QCOMPARE(rig.program().Current.CurrentToneNumber, 51);
    // The chosen tone's name is copied into part 3's tone block and shown on the editor's name
    // panel.
    QCOMPARE(NameAt(rig.program().Buffer.PartTones[2], kToneNameOffset), harmonica.Name);
    QCOMPARE(rig.editor->namePanel()->text(), QString::fromStdString(harmonica.Name));
  }

  void aDrumKitButtonSwitchesThePartOnce() {
    Rig rig;
    ToneSelector* selector = rig.OpenSelector();
    rig.ClearSent();
    input::Click(selector->drumButton(1));
    // The first click sends one message, the kit's mode value 2, and hides the tone list.
    QCOMPARE(rig.Sent(), (Sends{{{0x01, 0x00, 0x12, 0x20}, {2}}}));
    QVERIFY(selector->toneList()->isHidden());
    rig.ClearSent();
    input::Click(selector->drumButton(1));
    // A second click on the kit already chosen sends nothing.
    QVERIFY(rig.Sent().empty());
  }

  void theSelectorHidesItselfWhileThePartEditorIsClosed() {
    Rig rig;
    // No part editor is registered, so the selector must hide itself and its frame.
    ToneSelector* selector = rig.OpenSelector(false);
    QVERIFY(selector->isHidden());
    QVERIFY(selector->parentWidget()->isHidden());
  }

  void closingTheSelectorOnlyHidesIt() {
    Rig rig;
    ToneSelector* selector = rig.OpenSelector();
    QVERIFY(selector->isVisible());
    // The frame's close button is clicked, which hides the frame and keeps the selector in
    // existence.
    QVERIFY(input::ClickFrameClose(qobject_cast<QMdiSubWindow*>(selector->parentWidget())));
    test::Pump([&] { return selector->parentWidget()->isHidden(); });
    QVERIFY(selector->parentWidget()->isHidden());
    // The closed state is recorded, so the frame does not reopen it without being asked.
    QCOMPARE(selector->openState()->value(), int(EditorOpenState::kClosed));
    // Opened again as the frame opens its windows: frame and window.
    selector->parentWidget()->show();
    // The frame and the selector must both be shown again for the selector to become visible.
    selector->show();
    test::Pump([&] { return selector->isVisible(); });
    QVERIFY(selector->isVisible());
  }

  void aShortPartBlockIsResetWhenTheSelectorOpens() {
    Rig rig;
    // A part block shorter than its full length, here 32 bytes, is replaced by the initial part
    // when the selector opens.
    rig.program().Buffer.Parts[2].resize(32);
    rig.OpenSelector();
    QCOMPARE(rig.program().Buffer.Parts[2], InitialPart());
  }
};

// Creates the application, runs every private slot of the test class and returns its result.
QTEST_MAIN(ToneEditorTest)
#include "ToneEditorTest.moc"
