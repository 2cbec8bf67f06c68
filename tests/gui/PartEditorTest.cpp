// The "Parts" window and the mixer: the grid's cells, the slider with the voice reserve
// limit, switches, the receive channel menu, fine tune, scale presets, the mixer's faders and
// resets, and the three windows refreshing one another against the simulated instrument.
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/PartTabs.h"
#include "kit/PopupSlider.h"
#include "kit/ValueControl.h"
#include "core/SysexCodec.h"
#include "editors/performance/MixerPanel.h"
#include "editors/performance/PartGridModel.h"
#include "editors/performance/PartWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"

using namespace patchora;
using test::ProgramRig;

namespace {

// Tests the part grid window, the mixer panel and the performance editor as a user drives them,
// inside the whole program and against its simulated instrument. Each test builds a ProgramRig (or
// the EditorsRig below, which opens all three views), acts with real clicks, drags, keys and menu
// choices, and then checks three things: the bytes in the program's model, the DT1 messages
// collected by TakeSent, and the text the windows show. The helpers turn a part and an offset into
// a part block reference or SysEx address, click a grid cell or mixer list entry, and pick an
// entry from a choice label's popup.
BlockRef Part(int p) { return {BlockKind::Part, p, 0}; }
// Builds the DT1 address of one byte of a part, in the same form TakeSent returns it: part p sits
// at 0x10 + p in the third byte. For example, part 15 with offset 0x1F gives {0x01, 0x00, 0x1F,
// 0x1F}.
SysexAddress PartAddress(int p, std::uint8_t offset) { return {0x01, 0x00, static_cast<std::uint8_t>(0x10 + p), offset}; }
using Sent = std::vector<std::pair<SysexAddress, ByteString>>;
namespace input = test::input;

// A click on cell (part, column) of the part grid, scrolled into view first.
void ClickCell(PartWindow& window, int part, int column, Qt::MouseButton button = Qt::LeftButton) {
  // The button parameter lets the test for right and middle clicks reuse this same path.
  input::ClickCell(window.grid(), window.grid()->model()->index(part, column), button);
}

// A click on entry `entry` of the mixer's parameter list.
void SelectEntry(MixerPanel& mixer, int entry) {
  QListWidget* list = mixer.parameterList();
  // The list is shown and scrolled before the click, so that the item's visual rectangle lies
  // inside the viewport when its centre is clicked.
  input::Show(list);
  list->scrollToItem(list->item(entry));
  input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(entry)).center());
}

// A click on a choice label and on `entry` in the menu it pops up.
bool Choose(ChoiceLabel* label, const QString& entry) {
  input::Click(label);
  QMenu* menu = input::OpenPopup();
  // Succeeds only when the popup that opened is the label's own menu and the entry was found and
  // clicked in it.
  return menu == label->menu() && input::ClickEntry(menu, entry);
}

// The performance editor shown in the program, and the part editor opened from its View menu.
struct EditorsRig : ProgramRig {
  EditorsRig() {
    // The order matters: performance mode must be on before the performance window is fetched, and
    // the part editor is taken only after the View menu has built it. The tests check both
    // pointers before using them.
    Show();
    main().SwitchMode(kModePerformance);
    performance = qobject_cast<PerformanceWindow*>(main().editorWindow(kPerformanceEditor));
    input::ChooseMenu(performance, {QStringLiteral("&View"), QStringLiteral("&Parts")});
    parts = qobject_cast<PartWindow*>(main().editorWindow(kPartEditor));
  }
  MixerPanel* ShowMixer() {
    // The MIXER bar entry toggles the panel, so calling this a second time hides the mixer again.
    input::ClickBarEntry(&main(), QStringLiteral("MIXER"));
    return qobject_cast<MixerPanel*>(main().mixerPanel());
  }
  PerformanceWindow* performance = nullptr;
  PartWindow* parts = nullptr;
};

}  // namespace

class PartEditorTest : public QObject {
  Q_OBJECT
 private slots:
  // Part 4 is given a drum kit, receive channel OFF and pan Rnd before the grid is read, so that
  // those cells show the special forms of their text.
  void theGridShowsHeadersAndCells() {
    ProgramRig rig({.keepSent = true, .shown = true});
    ByteString part = InitialPart();
    part[8] = 16;  // receive channel OFF
    part[4] = 0;   // pan Rnd
    part[0] = 1;   // preset kit 1 of a drum part
    part[2] = 0;
    part[kPartTypeOffset] = 1;
    rig.state().model.StoreBlock(Part(4), part, nullptr);
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    PartGridModel* grid = window.gridModel();
    QCOMPARE(grid->rowCount(), 16);
    QCOMPARE(grid->columnCount(), 32);
    // The grid has 16 parts by 32 columns. Header texts keep their padding, as seen on column 2.
    QCOMPARE(grid->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("   TONE"));
    QCOMPARE(grid->headerData(19, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("FTn"));
    QCOMPARE(grid->headerData(31, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("B"));
    // Column 0 counts parts from 1, so row 4 shows "5".
    QCOMPARE(grid->CellText(4, 0), QStringLiteral("5"));
    QCOMPARE(grid->CellText(4, 1), QStringLiteral(" DP:01"));
    QCOMPARE(grid->CellText(4, 2), QStringLiteral("RS Pop Kit 1"));
    QCOMPARE(grid->CellText(4, 3), QStringLiteral("DR1"));
    QCOMPARE(grid->CellText(4, 4), QStringLiteral("OFF"));
    QCOMPARE(grid->CellText(4, 6), QStringLiteral("Rnd"));
    // The receive channel of an initial part 0 reads "1". The OFF in row 4 comes from byte 8 being
    // 16.
    QCOMPARE(grid->CellText(0, 4), QStringLiteral("1"));
    QCOMPARE(grid->CellText(0, 11), QStringLiteral("0"));   // key shift 64
    QCOMPARE(grid->CellText(0, 16), QStringLiteral("2"));   // pitch bend 66
    QCOMPARE(grid->CellText(0, 19), QStringLiteral("0"));   // fine tune (1, 0)
    QCOMPARE(grid->CellText(0, 25), QStringLiteral("0"));   // scale tune F
    // Switch cells show a picture, a different one for each state.
    const QModelIndex m = grid->index(0, 9);
    QVERIFY(grid->data(m, Qt::DisplayRole).isNull());
    const auto on = grid->data(m, Qt::DecorationRole).value<QIcon>().pixmap(22, 16).toImage();
    const auto off = grid->data(grid->index(0, 18), Qt::DecorationRole).value<QIcon>().pixmap(22, 16).toImage();
    QVERIFY(!on.isNull() && on != off);
    // The label shows how many voices are left under the limit once the parts' reserves are added
    // up. An initial program leaves exactly 0.
    QCOMPARE(window.freeVoicesLabel()->text(), QStringLiteral("Voice Reserve: 0"));
  }

  void theVoiceReserveLimitRefusesWithABeep() {
    ProgramRig rig({.keepSent = true, .shown = true});
    // Part 15's reserve is set to 0 straight in the model, with nothing sent. That frees the 4
    // voices it held, so the label reads 4.
    rig.state().model.StoreBytes({Part(15), kPartVoiceReserveOffset}, {0}, nullptr);
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.resize(1000, 500);
    window.show();
    // The spy records the slider's dragged signal, so the test can read the flag that comes with a
    // refused value.
    QSignalSpy dragged(window.slider(), &PopupSlider::dragged);
    ClickCell(window, 15, kPartGridVoiceReserveColumn);
    QCOMPARE(window.parameterLabel()->text(), QStringLiteral("Voice Reserve"));
    QCOMPARE(window.partLabel()->text(), QStringLiteral("Chn: 16"));
    QCOMPARE(window.freeVoicesLabel()->text(), QStringLiteral("Voice Reserve: 4"));
    QVERIFY(window.slider()->isVisible());
    rig.TakeSent();
    // Asking for 5 when only 4 are free would leave -1. The model keeps 0, nothing is sent, and
    // the label still shows the -1 that the refused value would have given.
    QVERIFY(input::ClickValue(window.slider()->control(), 5));
    QCOMPARE(dragged.last().at(1).toBool(), false);
    QCOMPARE(rig.state().model.image().Buffer.Parts[15][kPartVoiceReserveOffset], std::uint8_t(0));
    QVERIFY(rig.TakeSent().empty());
    QCOMPARE(window.freeVoicesLabel()->text(), QStringLiteral("Voice Reserve: -1"));
    // Asking for 4 uses exactly the free voices. It is stored, sent as one message to offset 0x1F,
    // and the label returns to 0.
    QVERIFY(input::ClickValue(window.slider()->control(), 4));
    QCOMPARE(rig.state().model.image().Buffer.Parts[15][kPartVoiceReserveOffset], std::uint8_t(4));
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(15, 0x1F), {4}}}));
    QCOMPARE(window.freeVoicesLabel()->text(), QStringLiteral("Voice Reserve: 0"));
    QCOMPARE(window.gridModel()->CellText(15, kPartGridVoiceReserveColumn), QStringLiteral("4"));
  }

  void switchCellsFlipOnAClick() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    ClickCell(window, 2, 9);
    // Column 9 is the MFX Switch at offset 7. One click on an on switch stores 0 and sends that
    // single byte.
    QCOMPARE(rig.state().model.image().Buffer.Parts[2][7], std::uint8_t(0));
    QCOMPARE(window.valueLabel()->text(), QStringLiteral("OFF"));
    QCOMPARE(window.parameterLabel()->text(), QStringLiteral("MFX Switch"));
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(2, 0x07), {0}}}));
    // Grid columns do not follow the byte order of the part, so each switch column is paired here
    // with its offset and its label.
    const struct {
      int column;
      std::uint8_t offset;
      const char* name;
    } switches[] = {{10, 0x09, "Tone Change Receive Switch"}, {12, 0x1A, "Portamento Switch"}, {18, 0x19, "Solo Switch"}};
    for (const auto& s : switches) {
      const std::uint8_t before = rig.state().model.image().Buffer.Parts[5][s.offset];
      ClickCell(window, 5, s.column);
      QCOMPARE(window.parameterLabel()->text(), QString::fromLatin1(s.name));
      // A switch holds 0 or 1, so the expected byte is 1 - before, and it is sent to part 5 alone.
      QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(5, s.offset), {static_cast<std::uint8_t>(1 - before)}}}));
      QCOMPARE(window.valueLabel()->text(), before != 0 ? QStringLiteral("OFF") : QStringLiteral("ON"));
    }
    // Clicking cells in row 5 makes part 5 the model's current part.
    QCOMPARE(rig.state().model.Selected(Selection::CurrentPart), 5);
  }

  void theSliderConvertsEachColumn() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.resize(1000, 500);
    window.show();
    struct Case {
      int column;
      int position;
      const char* text;
      std::uint8_t offset;
      ByteString stored;
      ByteString sent;
    };
    // The slider position maps to stored bytes differently for each column. Fine tune is position
    // - 100 cents, kept as two bytes with value 128*hi + lo - 128: position 99 gives (0, 127), 100
    // gives (1, 0), and 0 gives (0, 28). Key shift stores position + 40, so 0 gives 40. Pitch bend
    // range 24 stores 88. Pan 127 shows R63. Scale tune position 0 stores 0 and shows -64.
    const Case cases[] = {
        {19, 99, "-1", 0x0B, {0, 127}, {0, 127}},   // fine tune: one message with both bytes
        {19, 100, "0", 0x0B, {1, 0}, {1, 0}},
        {19, 0, "-100", 0x0B, {0, 28}, {0, 28}},
        {11, 0, "-24", 0x0A, {40}, {40}},           // key shift
        {16, 24, "24", 0x1E, {88}, {88}},           // pitch bend range
        {6, 127, "R63", 0x04, {127}, {127}},        // pan
        {5, 7, "7", 0x03, {7}, {7}},                // level
        {21, 0, "-64", 0x0E, {0}, {0}},             // scale tune C#
    };
    for (const Case& c : cases) {
      ClickCell(window, 6, c.column);
      // Anything sent by opening the cell is taken away first, so only the slider's own message
      // gets compared.
      rig.TakeSent();
      QVERIFY2(input::ClickValue(window.slider()->control(), c.position), c.text);
      QCOMPARE(window.valueLabel()->text(), QString::fromLatin1(c.text));
      QCOMPARE(window.gridModel()->CellText(6, c.column), QString::fromLatin1(c.text));
      const ByteString& part = rig.state().model.image().Buffer.Parts[6];
      // As many bytes are compared as the case stores, which means fine tune checks both of its
      // bytes.
      QCOMPARE(ByteString(part.begin() + c.offset, part.begin() + c.offset + static_cast<std::ptrdiff_t>(c.stored.size())),
               c.stored);
      QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(6, c.offset), c.sent}}));
    }
    // The cases run in order, so the parameter label names the last column clicked, scale tune C#.
    QCOMPARE(window.parameterLabel()->text(), QStringLiteral("Scale Tune C#"));
    // The slider starts at the stored value in slider units: pan 0 ("Rnd") at 0, key shift
    // 64 at 24.
    rig.state().model.StoreBytes({Part(1), 4}, {0}, nullptr);
    ClickCell(window, 1, 6);
    QCOMPARE(window.slider()->control()->value(), 0);
    ClickCell(window, 1, 11);
    QCOMPARE(window.slider()->control()->value(), 24);
  }

  void theReceiveChannelMenu() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    ClickCell(window, 3, kPartGridReceiveChannelColumn);
    // A click on the receive channel cell pops up a menu in place of the slider. It has sixteen
    // channels plus OFF, and channel n is stored as n - 1, so OFF is 16.
    QVERIFY(window.receiveChannelMenu()->isVisible());
    const QList<QAction*> entries = window.receiveChannelMenu()->actions();
    QCOMPARE(entries.size(), 17);
    QCOMPARE(entries[0]->text(), QStringLiteral("Chn. 1"));
    QCOMPARE(entries[16]->text(), QStringLiteral("     OFF"));
    QVERIFY(input::ClickEntry(window.receiveChannelMenu(), QStringLiteral("     OFF")));
    QCOMPARE(rig.state().model.image().Buffer.Parts[3][8], std::uint8_t(16));
    QCOMPARE(window.valueLabel()->text(), QStringLiteral("OFF"));
    QCOMPARE(window.gridModel()->CellText(3, 4), QStringLiteral("OFF"));
    // Only the last message is checked.
    QCOMPARE(rig.TakeSent().back(), (std::pair{PartAddress(3, 0x08), ByteString{16}}));
    ClickCell(window, 3, kPartGridReceiveChannelColumn);
    QVERIFY(input::ClickEntry(window.receiveChannelMenu(), QStringLiteral("Chn. 16")));
    QCOMPARE(window.valueLabel()->text(), QStringLiteral("16"));
  }

  // A scale preset writes all twelve scale tune bytes of the current part, 0x0D to 0x18, one
  // message each. Grid columns 20 to 31 show them from C to B.
  void scalePresetsSendTwelveMessages() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    rig.state().model.Select(Selection::CurrentPart, 2, nullptr);
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("ScaleTune"), QStringLiteral("Tonic C")}));
    const Sent sent = rig.TakeSent();
    QCOMPARE(sent.size(), std::size_t{12});
    for (std::size_t i = 0; i < 12; ++i) QCOMPARE(sent[i].first, PartAddress(2, static_cast<std::uint8_t>(0x0D + i)));
    // Tonic C stores 56 for C#. The scale tune byte is shown as byte - 64, so column 21 reads -8.
    QCOMPARE(sent[1].second, ByteString{56});
    QCOMPARE(window.gridModel()->CellText(2, 21), QStringLiteral("-8"));
    QCOMPARE(window.gridModel()->CellText(2, 31), QStringLiteral("-12"));
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("ScaleTune"), QStringLiteral("Arabian")}));
    QCOMPARE(window.gridModel()->CellText(2, 24), QStringLiteral("-51"));
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("ScaleTune"), QStringLiteral("Equal Temp")}));
    for (int c = 20; c < 32; ++c) QCOMPARE(window.gridModel()->CellText(2, c), QStringLiteral("0"));
    // A single Undo after Equal Temp brings back every Arabian value, so a preset counts as one
    // undo step in the model for all twelve bytes.
    rig.state().model.Undo();
    QCOMPARE(window.gridModel()->CellText(2, 24), QStringLiteral("-51"));  // one undo step
  }

  void closingOnlyHides() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    // While the window is shown its open state is positive. File > Exit sets it to 0 and hides the
    // window, and the test keeps using the same window object afterwards.
    QVERIFY(window.openState() > 0);
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.openState(), 0);
  }

  void mixerFadersEditTheirPart() {
    ProgramRig rig({.keepSent = true, .shown = true});
    int played = -1;
    // The hook records which part the computer keyboard is set to play when a fader is touched.
    rig.state().keyboard.setKeyboardPart = [&played](int p) { played = p; };
    // The panel is built directly on the rig's state, apart from the main window, and starts on
    // the Level entry.
    MixerPanel mixer(rig.state());
    mixer.show();
    QCOMPARE(mixer.parameterList()->currentItem()->text(), QStringLiteral("Level"));
    QCOMPARE(mixer.parameterList()->toolTip(), QStringLiteral("Select Mixer Parameter"));
    QCOMPARE(mixer.valueLabel(0)->toolTip(), QStringLiteral("Click To reset"));

    // Key shift: byte 64 shows "0" with the thumb in the middle; the top stores 88.
    SelectEntry(mixer, 9);
    QCOMPARE(mixer.fader(0)->maximum(), 48);
    QCOMPARE(mixer.fader(0)->value(), 24);
    QCOMPARE(mixer.valueLabel(0)->text(), QStringLiteral("0"));
    // Pressing at the very top of fader 0 jumps to 48, which stores 40 + 48 = 88 and shows "24".
    // Touching the fader also makes part 0 the keyboard part.
    QTest::mousePress(mixer.fader(0), Qt::LeftButton, {}, QPoint(mixer.fader(0)->width() / 2, 0));
    QTest::mouseRelease(mixer.fader(0), Qt::LeftButton, {}, QPoint(mixer.fader(0)->width() / 2, 0));
    QCOMPARE(played, 0);
    QCOMPARE(rig.state().model.image().Buffer.Parts[0][10], std::uint8_t(88));
    QCOMPARE(mixer.valueLabel(0)->text(), QStringLiteral("24"));
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(0, 0x0A), {88}}}));
    // Below the bottom: 0, key shift -24.
    QTest::mousePress(mixer.fader(1), Qt::LeftButton, {}, QPoint(2, mixer.fader(1)->height() - 1));
    QCOMPARE(rig.state().model.image().Buffer.Parts[1][10], std::uint8_t(40));

    // A level reset on fader 5 stores 100.
    SelectEntry(mixer, 0);
    // Part 4's level is changed in the model without sending, and the panel follows it. After
    // that, a click on its value label resets it to 100 and sends that byte.
    rig.state().model.StoreBytes({Part(4), 3}, {50}, nullptr);
    QCOMPARE(mixer.valueLabel(4)->text(), QStringLiteral("50"));
    rig.TakeSent();
    input::Click(mixer.valueLabel(4));
    QCOMPARE(rig.state().model.image().Buffer.Parts[4][3], std::uint8_t(100));
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(4, 0x03), {100}}}));

    // A fine tune reset stores (1, 0) in one message to 0B.
    SelectEntry(mixer, 10);
    // Entry 10 is Fine Tune. The reset writes both bytes, (1, 0), in one message, which reads as 0
    // cents.
    rig.state().model.StoreBytes({Part(2), 11}, {0, 50}, nullptr);
    input::Click(mixer.valueLabel(2));
    QCOMPARE(ByteString(rig.state().model.image().Buffer.Parts[2].begin() + 11, rig.state().model.image().Buffer.Parts[2].begin() + 13),
             (ByteString{1, 0}));
    QCOMPARE(mixer.valueLabel(2)->text(), QStringLiteral("0"));
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(2, 0x0B), {1, 0}}}));

    // Voice reserve 64 on every part: the mixer does not apply the limit.
    SelectEntry(mixer, 8);
    // Part count times 64 is far over the limit that the grid enforces. The mixer stores every
    // value anyway.
    for (int p = 0; p < kPartCount; ++p) QVERIFY(input::DragValue(mixer.fader(p), 64));
    for (int p = 0; p < kPartCount; ++p) QCOMPARE(rig.state().model.image().Buffer.Parts[p][31], std::uint8_t(64));
    // A scale tune byte of 64 is "0" with the thumb in the middle.
    SelectEntry(mixer, 11);
    // Entry 11 is a scale tune. Here the fader value equals the stored byte, 64, unlike Key Shift
    // where the fader is offset by 40.
    QCOMPARE(mixer.valueLabel(7)->text(), QStringLiteral("0"));
    QCOMPARE(mixer.fader(7)->value(), 64);
  }

  void theMixerAndThePartGridFollowEachOther() {
    ProgramRig rig({.keepSent = true, .shown = true});
    MixerPanel mixer(rig.state());
    mixer.show();
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    // The mixer starts on Level, so fader 3 writes part 3's level, which grid column 5 shows. The
    // same value is then edited from the grid slider to check the other direction.
    QVERIFY(input::DragValue(mixer.fader(3), 77));
    QCOMPARE(window.gridModel()->CellText(3, 5), QStringLiteral("77"));
    ClickCell(window, 3, 5);
    QVERIFY(input::DragValue(window.slider()->control(), 12));
    QCOMPARE(mixer.valueLabel(3)->text(), QStringLiteral("12"));
    QCOMPARE(mixer.fader(3)->value(), 12);
  }

  void aReceivedPartBlockRefreshesAllThreeWindows() {
    EditorsRig rig;
    PerformanceWindow* performance = rig.performance;
    PartWindow* parts = rig.parts;
    QVERIFY(performance != nullptr && parts != nullptr && parts->isVisible());
    MixerPanel* mixer = rig.ShowMixer();
    QVERIFY(mixer != nullptr && mixer->isVisible());
    // Part 6's block is given level 33, a tone and type 0. It is passed to the receiver as an
    // incoming DT1, as if the instrument had sent it, so the three views must refresh from the
    // model alone.
    ByteString part = rig.program().Buffer.Parts[6];
    part[3] = 33;
    part[0] = 1;
    part[1] = 1;
    part[2] = 0;
    part[kPartTypeOffset] = 0;
    rig.app->receiver().DispatchIncomingSysex(BuildDt1(rig.program().DeviceId, AddressOf(Part(6)), part));
    QCOMPARE(parts->gridModel()->CellText(6, 5), QStringLiteral("33"));
    QCOMPARE(parts->gridModel()->CellText(6, 1), QStringLiteral(" P:129"));
    QCOMPARE(mixer->valueLabel(6)->text(), QStringLiteral("33"));
    QCOMPARE(mixer->fader(6)->value(), 33);
    QVERIFY(performance->partLine(6)->text().startsWith(QStringLiteral(" P:129 ")));
  }

  void theInstrumentHoldsWhatTheWindowsShowAfterEdits() {
    EditorsRig rig;
    PerformanceWindow* performance = rig.performance;
    PartWindow* parts = rig.parts;
    MixerPanel* mixer = rig.ShowMixer();
    QVERIFY(mixer != nullptr);
    // The slider bound to performance offset 65 is moved to 200. The check below expects (200 +
    // 20) % 128 = 92 in byte 66 of the instrument.
    input::Click(performance->sliderLabel(65));
    QVERIFY(input::ClickValue(performance->slider()->control(), 200));
    QVERIFY(Choose(performance->choiceLabel(74), QStringLiteral("DUAL")));
    QVERIFY(Choose(performance->choiceLabel(12), QStringLiteral("SHORT DELAY")));
    input::DoubleClick(performance->namePanel());
    input::Type(performance->renameBox(), QStringLiteral("Warm Pad"));
    input::Key(performance->renameBox(), Qt::Key_Return);
    // Position 37 is -63 cents, stored as (0, 65) because 0*128 + 65 - 128 = -63. That is why byte
    // 12 of part 4 is expected to be 65.
    ClickCell(*parts, 4, kPartGridFineTuneColumn);
    QVERIFY(input::ClickValue(parts->slider()->control(), 37));
    ClickCell(*parts, 9, 12);
    QVERIFY(input::ChooseMenu(parts, {QStringLiteral("ScaleTune"), QStringLiteral("Arabian")}));
    // Mixer entry 1 writes byte 4 of a part. Entry 7's value label resets byte 30 of part 13,
    // which the instrument is expected to hold as 66.
    SelectEntry(*mixer, 1);
    QVERIFY(input::DragValue(mixer->fader(11), 5));
    SelectEntry(*mixer, 7);
    input::Click(mixer->valueLabel(13));
    // Messages reach the instrument over time, so the test first waits until the DUAL choice
    // (stored as 2) and the whole edit buffer agree, and only then compares blocks.
    QVERIFY(test::Pump([&] { return rig.program().Buffer.PerformanceCommon[74] == 2 && rig.SameEditBuffer(); }));
    QCOMPARE(rig.program().Buffer.PerformanceCommon[74], std::uint8_t(2));
    const ByteString& common = rig.program().Buffer.PerformanceCommon;
    // The name fills twelve bytes, padded with spaces.
    QCOMPARE(std::string(common.begin(), common.begin() + 12), std::string("Warm Pad    "));
    QVERIFY(rig.Same({BlockKind::PerformanceCommon}));
    for (int p = 0; p < kPartCount; ++p) QVERIFY2(rig.Same(Part(p)), qPrintable(QString::number(p)));
    QCOMPARE(rig.instrument().Buffer.PerformanceCommon[66], std::uint8_t((200 + 20) % 128));
    QCOMPARE(rig.instrument().Buffer.Parts[4][12], std::uint8_t(37 + 28));
    QCOMPARE(rig.instrument().Buffer.Parts[11][4], std::uint8_t(5));
    QCOMPARE(rig.instrument().Buffer.Parts[13][30], std::uint8_t(64 + 2));
  }

  void everyControlReachesTheInstrument() {
    EditorsRig rig;
    PerformanceWindow* performance = rig.performance;
    PartWindow* parts = rig.parts;
    MixerPanel* mixer = rig.ShowMixer();
    QVERIFY(mixer != nullptr);
    const ByteString commonBefore = rig.program().Buffer.PerformanceCommon;
    // Every slider-bound value of the performance, every choice menu, every switch and bar.
    for (std::size_t offset : {13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 52, 53, 65, 68, 69, 70}) {
      input::Click(performance->sliderLabel(offset));
      QVERIFY(performance->slider()->isVisible());
      QVERIFY(input::DragValue(performance->slider()->control(), performance->slider()->domain().maximum / 3));
    }
    for (std::size_t offset : {12, 20, 27, 51, 54, 55, 56, 57, 58, 59, 60, 61, 67, 71, 74}) {
      ChoiceLabel* label = performance->choiceLabel(offset);
      QVERIFY(Choose(label, label->menu()->actions().at(1)->text()));
    }
    // Clicking the arpeggiator switch and control 73 flips them. The chorus and reverb sends are
    // dragged to 99.
    for (std::size_t offset : {kCommonArpeggioSwitchOffset, std::size_t{73}}) input::Click(performance->control(offset));
    for (std::size_t offset : {kCommonMfxSendChorusOffset, kCommonMfxSendReverbOffset})
      QVERIFY(input::DragValue(qobject_cast<ValueControl*>(performance->control(offset)), 99));
    // Every slider and switch column of the part grid, on a part each, and the receive channel.
    for (int column = 5; column < kPartGridColumns; ++column) {
      // Columns are spread over the parts with column % kPartCount, so no single part takes every
      // edit.
      const int part = column % kPartCount;
      ClickCell(*parts, part, column);
      // Switch columns flip on the click itself and open no slider, so only columns that show a
      // slider get a drag.
      if (parts->slider()->isVisible())
        QVERIFY(input::DragValue(parts->slider()->control(), parts->slider()->domain().maximum / 4));
    }
    ClickCell(*parts, 12, kPartGridReceiveChannelColumn);
    QVERIFY(input::ClickEntry(parts->receiveChannelMenu(), QStringLiteral("Chn. 10")));
    // Every mixer entry on one fader.
    for (int entry = 0; entry < static_cast<int>(MixerParameters().size()); ++entry) {
      SelectEntry(*mixer, entry);
      QVERIFY(input::DragValue(mixer->fader(entry % kPartCount), mixer->domain().maximum / 5));
    }
    // Waits until the instrument's edit buffer and system block match the program's, because the
    // sends are paced.
    QVERIFY(test::Pump([&] { return rig.SameEditBuffer() && rig.Same({BlockKind::System}); }));
    QVERIFY(rig.Same({BlockKind::PerformanceCommon}));
    QVERIFY(rig.Same({BlockKind::System}));
    for (int p = 0; p < kPartCount; ++p) QVERIFY2(rig.Same(Part(p)), qPrintable(QString::number(p)));
    // "Chn. 10" stores 9, since channel n is stored as n - 1.
    QCOMPARE(rig.program().Buffer.Parts[12][8], std::uint8_t(9));
    // Each common parameter changed (the reserved and the arpeggiator's bytes aside).
    int changed = 0;
    // Counts the common bytes from 12 to 74 that differ from their start values. At least 34 must
    // have changed.
    for (std::size_t k = 12; k < 75; ++k) changed += rig.program().Buffer.PerformanceCommon[k] != commonBefore[k] ? 1 : 0;
    QVERIFY2(changed >= 34, qPrintable(QString::number(changed)));
  }

  void sendAllGoesThroughTheSimpleSendWindow() {
    EditorsRig rig;
    // The program holds parts the instrument does not: stored without sending.
    for (int p = 0; p < kPartCount; ++p) rig.model().StoreBytes({Part(p), 3}, {static_cast<std::uint8_t>(p + 1)}, nullptr);
    QVERIFY(!rig.Same(Part(0)));
    QVERIFY(input::ClickBarEntry(rig.parts, QStringLiteral("Send All")));
    // Advances the rig's clock far enough for the Send All transfer to run.
    rig.clock.AdvanceBy(Micros{42'000 * 40});
    QVERIFY(test::Pump([&] { return rig.SameEditBuffer(); }));
    for (int p = 0; p < kPartCount; ++p) QVERIFY(rig.Same(Part(p)));
  }

  void menuStartersAndKeys() {
    ProgramRig rig({.keepSent = true, .shown = true});
    std::vector<std::pair<BufferRequest, int>> requests;
    std::vector<int> chains;
    // The link hooks record buffer requests and receive starts in place of acting on them, so the
    // menus can be checked without a transfer.
    rig.state().link.requestBufferData = [&](BufferRequest kind, int index) { requests.push_back({kind, index}); };
    rig.state().link.startReceive = [&](TransferKind kind) { chains.push_back(static_cast<int>(kind)); };
    std::vector<int> keys;
    // Key presses that reach the main window are recorded here.
    rig.main().keyPressed = [&](int key, bool) {
      keys.push_back(key);
      return true;
    };
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    const auto entry = [&window](const QString& text) -> QAction* {
      for (QAction* a : window.findChild<QMenuBar*>()->findChildren<QAction*>())
        if (a->text() == text) return a;
      return nullptr;
    };
    ClickCell(window, 7, 5);
    // After a click in row 7, Get Single asks for that part's block.
    QVERIFY(input::ClickBarEntry(&window, QStringLiteral("Get Single")));
    QCOMPARE(requests, (std::vector<std::pair<BufferRequest, int>>{{BufferRequest::Part, 7}}));
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&Midi"), QStringLiteral("Get Buffer")}));
    QCOMPARE(chains, std::vector<int>{1});
    rig.TakeSent();
    QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&Midi"), QStringLiteral("Send Buffer")}));
    // Send Buffer sends the whole part 7 block as one message at offset 0.
    QCOMPARE(rig.TakeSent(), (Sent{{PartAddress(7, 0), rig.state().model.image().Buffer.Parts[7]}}));
    QCOMPARE(entry(QStringLiteral("Send Buffer"))->shortcut(), QKeySequence(Qt::Key_F9));
    // A note key on the grid goes to the computer keyboard.
    input::Key(window.grid(), Qt::Key_Z);
    QCOMPARE(keys, std::vector<int>{Qt::Key_Z});
  }

  // The current part chosen elsewhere (the main window's part tabs) becomes the grid's row, the
  // one the menus act on.
  void theGridFollowsTheCurrentPartChosenElsewhere() {
    ProgramRig rig({.keepSent = true, .shown = true});
    std::vector<std::pair<BufferRequest, int>> requests;
    rig.state().link.requestBufferData = [&](BufferRequest kind, int index) { requests.push_back({kind, index}); };
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.show();
    ClickCell(window, 1, 5);
    auto* tabs = rig.main().findChild<PartTabs*>();
    QVERIFY(tabs != nullptr);
    // The tab chooses part 9 from outside the grid. The grid keeps its column, 5, and moves only
    // its row, and the channel label shows the row number plus one.
    input::Click(tabs->tab(9));
    QCOMPARE(rig.state().model.Selected(Selection::CurrentPart), 9);
    QCOMPARE(window.selectedPart(), 9);
    QCOMPARE(window.grid()->currentIndex().row(), 9);
    QCOMPARE(window.grid()->currentIndex().column(), 5);
    QCOMPARE(window.partLabel()->text(), QStringLiteral("Chn: 10"));
    requests.clear();
    // The menus act on the part chosen through the tab.
    QVERIFY(input::ClickBarEntry(&window, QStringLiteral("Get Single")));
    QCOMPARE(requests, (std::vector<std::pair<BufferRequest, int>>{{BufferRequest::Part, 9}}));
    // A click in the grid still chooses its own row.
    ClickCell(window, 3, 6);
    QCOMPARE(window.selectedPart(), 3);
    QCOMPARE(rig.state().model.Selected(Selection::CurrentPart), 3);
  }

  void theMixerEntryOfTheMainWindowTogglesThePanel() {
    ProgramRig rig({.keepSent = true, .shown = true});
    // The entry is looked up by its object name, mixerAction. It is pressed twice to show the
    // panel and then hide it.
    QAction* entry = rig.main().findChild<QAction*>(QStringLiteral("mixerAction"));
    QVERIFY(entry != nullptr && entry->isEnabled());
    rig.main().show();
    QVERIFY(input::ClickBarEntry(&rig.main(), QStringLiteral("MIXER")));
    auto* mixer = qobject_cast<MixerPanel*>(rig.main().mixerPanel());
    QVERIFY(mixer != nullptr && mixer->isVisible());
    QCOMPARE(mixer->selectedEntry(), 0);
    QVERIFY(input::ClickBarEntry(&rig.main(), QStringLiteral("MIXER")));
    QVERIFY(!mixer->isVisible());
  }

  // The part the computer keyboard plays, chosen on a performance part line or a mixer fader,
  // is the row the part editor highlights when it is shown.
  void thePartEditorHighlightsTheKeyboardPart() {
    EditorsRig rig;
    // The part editor is closed first, so the check is on the row it highlights when it is shown
    // again.
    QVERIFY(input::ChooseMenu(rig.parts, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    input::Click(rig.performance->partLine(5));
    QCOMPARE(rig.app->state().keyboard.keyboardPart(), 5);
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    QVERIFY(rig.parts->isVisible());
    QCOMPARE(rig.parts->grid()->currentIndex().row(), 5);
    QVERIFY(rig.parts->grid()->selectionModel()->isSelected(rig.parts->grid()->currentIndex()));
    QCOMPARE(rig.parts->selectedPart(), 5);
    QCOMPARE(rig.parts->partLabel()->text(), QStringLiteral("Chn: 6"));
    QVERIFY(input::ChooseMenu(rig.parts, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    MixerPanel* mixer = rig.ShowMixer();
    QVERIFY(input::DragValue(mixer->fader(11), 90));
    // Dragging a mixer fader also picks the keyboard part, here part 11.
    QCOMPARE(rig.app->state().keyboard.keyboardPart(), 11);
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    QCOMPARE(rig.parts->grid()->currentIndex().row(), 11);
  }

  // The tone selector opens beside the part editor, inside the editor area, and leaves the
  // part editor's caption and close box in view.
  void theToneSelectorOpensBesideThePartEditor() {
    EditorsRig rig;
    auto* partsFrame = qobject_cast<QMdiSubWindow*>(rig.parts->parentWidget());
    QVERIFY(partsFrame != nullptr);
    const QRect area = rig.main().editorArea()->viewport()->rect();
    // The part editor frame is placed three ways: narrow at the left, narrow at the right and
    // lower down, and across the full width. Each time, clicking the tone cell of part 2 opens the
    // selector.
    for (const QRect place : {QRect(0, 0, 520, 300), QRect(area.width() - 560, 40, 560, 300), QRect(0, 0, area.width(), 300)}) {
      partsFrame->setGeometry(place);
      ClickCell(*rig.parts, 2, 2);
      QWidget* selector = rig.main().builtEditorWindow(kToneSelector);
      QVERIFY(selector != nullptr && selector->isVisible());
      auto* selectorFrame = qobject_cast<QMdiSubWindow*>(selector->parentWidget());
      QVERIFY(selectorFrame != nullptr);
      const QRect shown = selectorFrame->geometry();
      // The caption runs from the frame's top edge down to where the part editor's contents begin.
      const QRect caption(partsFrame->x(), partsFrame->y(), partsFrame->width(),
                          rig.parts->mapTo(partsFrame, QPoint(0, 0)).y());
      QVERIFY2(!shown.intersects(caption), qPrintable(QStringLiteral("%1 %2").arg(place.x()).arg(place.width())));
      // The selector must fit inside the area unless it is taller than the area. It must keep
      // clear of the whole part editor only when that editor is narrower than half the area.
      QVERIFY2(area.contains(shown) || shown.height() > area.height(), qPrintable(QString::number(place.x())));
      if (place.width() < area.width() / 2) QVERIFY(!shown.intersects(partsFrame->geometry()));
    }
  }

  // Keys in the mixer's list play the computer keyboard; they never move the list's choice.
  void mixerListKeysPlayTheKeyboard() {
    EditorsRig rig;
    // Keeps the outgoing short messages, which the tee collects in its copy.
    rig.KeepSent();
    test::TeeOutput& tee = rig.tee;
    MixerPanel* mixer = rig.ShowMixer();
    SelectEntry(*mixer, 9);
    QCOMPARE(mixer->parameterList()->currentItem()->text(), QStringLiteral("Key Shift"));
    // Arrow, Home and PageDown keys, and the P key, must all leave the list on Key Shift and the
    // faders in key shift range.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_P})
      input::Key(mixer->parameterList(), key);
    QCOMPARE(mixer->parameterList()->currentItem()->text(), QStringLiteral("Key Shift"));
    QCOMPARE(mixer->fader(0)->maximum(), 48);
    tee.copy.shorts.clear();
    input::Click(mixer->numberLabel(3));  // part 4 plays
    // Part 4 plays on channel 4, so V gives status 0x93 and then 0x83 for note 52. Each is a
    // three-byte message.
    input::Key(mixer->parameterList(), Qt::Key_V);
    QCOMPARE(tee.copy.shorts.size(), std::size_t{2});
    QCOMPARE(tee.copy.shorts[0], (std::array<std::uint8_t, 3>{0x93, 52, 100}));  // note on, E, velocity 100
    QCOMPARE(tee.copy.shorts[1], (std::array<std::uint8_t, 3>{0x83, 52, 0}));
    // With Ctrl held the list takes the key.
    input::Key(mixer->parameterList(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(mixer->parameterList()->currentItem()->text(), QStringLiteral("Fine Tune"));
  }

  // A right or middle click on a grid cell does what a left one does nowhere: no switch flips,
  // no menu or slider opens.
  void onlyTheLeftButtonActsOnCells() {
    ProgramRig rig({.keepSent = true, .shown = true});
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    window.resize(1000, 500);
    window.show();
    rig.TakeSent();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      // Covers a switch column, the receive channel column and the level column. None of these may
      // send a message or open the menu or the slider.
      for (int column : {9, kPartGridReceiveChannelColumn, 5}) ClickCell(window, 4, column, button);
      QVERIFY(rig.TakeSent().empty());
      QVERIFY(!window.receiveChannelMenu()->isVisible());
      QVERIFY(!window.slider()->isVisible());
    }
    // The same switch cell clicked with the left button sends exactly one message.
    ClickCell(window, 4, 9);
    QCOMPARE(rig.TakeSent().size(), std::size_t{1});
  }
};

QTEST_MAIN(PartEditorTest)
#include "PartEditorTest.moc"
