// The drum kit window: key values edited through pads' faders and arrows (with the held-arrow
// repeat on a manual clock), the block list, reset, rename, the source line and sound names,
// the send bars, playing the pads and the key grid, and, in the whole program against the
// simulated instrument, a kit edited key by key and read back equal.
#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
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
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "kit/ValueControl.h"
#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "editors/drums/DrumKeyGrid.h"
#include "editors/drums/DrumKitWindow.h"
#include "editors/drums/DrumPads.h"
#include "export/CakewalkInstruments.h"
#include "export/DrumNoteNames.h"
#include "files/AtomicFile.h"
#include "files/PresetDrumKits.h"
#include "midi/Receiver.h"
#include "params/DrumKitMap.h"
#include "params/ValueTexts.h"
#include "sim/SimulatedPort.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

using Short = std::array<std::uint8_t, 3>;
namespace input = test::input;

// Both temporary kits hold preset kit P01 (kit 2 as kit 1 with its own number); part 3 plays.
struct DrumRig : test::FormRig {
  // Fills both temporary kits from the same preset row, selects kit `kit` (default 1), and only
  // then builds the window. The keyboard callbacks make played notes go out on part 3 (status 0x92
  // is a note-on with channel nibble 2) with velocity 90, and the manual clock drives the
  // held-arrow repeat.
  explicit DrumRig(int kit = 1) {
    state.clock = &clock;
    state.keyboard.keyboardPart = [] { return 2; };
    state.keyboard.noteVelocity = [] { return 90; };
    const auto preset = PresetDrumKitRow(2);
    for (int k = 0; k < 2; ++k)
      for (int b = 0; b < kDrumBlocksPerKit; ++b)
        state.model.StoreBlock({BlockKind::TempDrumBlock, k, b}, preset->Blocks[static_cast<std::size_t>(b)], nullptr);
    // The selection decides which kit `Key` reads and which kit the window shows, so both rig
    // helpers and the window see the same kit.
    state.model.Select(Selection::CurrentDrumKit, kit, nullptr);
    window = std::make_unique<DrumKitWindow>(state, nullptr);
  }
  // Reads one key of a block of the kit that is selected now, straight from the program's image,
  // so it shows what the window stored rather than what the widgets display.
  std::uint8_t Key(int block, int key) {
    return state.model.image().Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(
        state.model.Selected(Selection::CurrentDrumKit), block))][static_cast<std::size_t>(key)];
  }
  // Writes bytes 0 and 1 of block 0 of the selected kit, the group and number of the source kit
  // that the source line and sound names follow.
  void SetCommon(std::uint8_t group, std::uint8_t number) {
    const BlockRef common{BlockKind::TempDrumBlock, state.model.Selected(Selection::CurrentDrumKit), 0};
    state.model.StoreBytes({common, 0}, {group, number}, nullptr);
  }
  ManualScheduler clock;
  std::unique_ptr<DrumKitWindow> window;

  // What a person clicks: a row of the block list, an octave button, the buttons by name.
  void ChooseBlock(int row) {
    QListWidget* list = window->blockList();
    input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(row)).center());
  }
  void ChooseOctave(int octave) { input::Click(window->findChild<QPushButton*>(QStringLiteral("octave%1").arg(octave))); }
  void ClickButton(const char* name) { input::Click(window->findChild<QAbstractButton*>(QLatin1String(name))); }
  // The centre of pad `to` in the coordinates of pad `from`, where a drag from `from` reaches it.
  QPoint PadPoint(int from, int to) const {
    QLabel* pad = window->pads()->pad(to);
    return window->pads()->pad(from)->mapFromGlobal(pad->mapToGlobal(pad->rect().center()));
  }
};

using test::Pump;

}  // namespace

class DrumKitEditorTest : public QObject {
  Q_OBJECT
 private slots:
  // Shift with one wheel notch down (-120) lowers the key by 10, so the key needs at least 10
  // first; the typed value then replaces it.
  void aFaderTakesTheWheelAndATypedValueForItsKey() {
    DrumRig rig(1);
    rig.ChooseBlock(1);  // LEVEL
    rig.ChooseOctave(3);  // keys 36-47
    const std::uint8_t before = rig.Key(2, 37);
    QVERIFY(before >= 10);
    input::Wheel(rig.window->fader(1), -120, {}, Qt::ShiftModifier);
    QCOMPARE(rig.Key(2, 37), std::uint8_t(before - 10));
    QVERIFY(input::ChooseContextMenu(rig.window->fader(1), QStringLiteral("Type a value...")));
    auto* box = rig.window->findChild<QLineEdit*>(QStringLiteral("valueEntry"));
    QVERIFY(box != nullptr);
    input::Type(box, QStringLiteral("111"));
    input::Key(box, Qt::Key_Return);
    QCOMPARE(rig.Key(2, 37), std::uint8_t(111));
    QCOMPARE(rig.window->valueText(1)->text(), QStringLiteral("111"));
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{2});
    // Fader 1 on octave 3 is key 36 + 1 = 37 = 0x25, in block 2 of kit 1: one message for the
    // wheel step and one for the typed value.
    QCOMPARE(sent[0].first, (SysexAddress{0x03, 0x01, 0x02, 0x25}));
    // 111 is 0x6F.
    QCOMPARE(sent[1].second, ByteString{0x6F});
  }

  // The LEVEL row of the list maps to block 2 of `Key`, and pad 0 of octave 3 is key 36 = 0x24.
  void aFaderSetsTheKeyOfTheShownBlockAndSendsOneMessage() {
    DrumRig rig(1);
    rig.ChooseBlock(1);  // LEVEL
    QCOMPARE(rig.window->title()->text(), QStringLiteral("Level"));
    rig.ChooseOctave(3);  // keys 36-47
    QVERIFY(input::ClickValue(rig.window->fader(0), 111));
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0x03, 0x01, 0x02, 0x24}));
    QCOMPARE(rig.out.DataSets()[0].second, ByteString{0x6F});
    QCOMPARE(rig.Key(2, 36), std::uint8_t(111));
    QCOMPARE(rig.window->valueText(0)->text(), QStringLiteral("111"));
    // The same value again sends nothing.
    QVERIFY(input::ClickValue(rig.window->fader(0), 111));
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
  }

  // A drag from the pixel of value 11 to that of 30 passes many values but must leave exactly one
  // undo step. Undo must bring back the old value in the model, the text, the fader and a message
  // to the instrument.
  void aFaderDragIsOneUndoStepAndUndoRedrawsThePad() {
    DrumRig rig;
    rig.ChooseBlock(1);
    const std::uint8_t before = rig.Key(2, 24);
    ValueControl* fader = rig.window->fader(0);
    const auto from = input::PixelOf(fader, 11);
    const auto to = input::PixelOf(fader, 30);
    QVERIFY(from && to);
    input::Drag(fader, *from, *to);
    QCOMPARE(rig.Key(2, 24), std::uint8_t(30));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Undo();
    QCOMPARE(rig.Key(2, 24), before);
    QCOMPARE(rig.window->valueText(0)->text(), QString::number(before));
    QCOMPARE(fader->value(), int(before));
    QCOMPARE(rig.out.DataSets().back().second, ByteString{before});
  }

  // Octave 10 starts at key 120, so only pads 0-7 (keys 120-127) have keys and pads 8-11 are
  // blank.
  void theTopOctaveHasFourEmptyPadsThatDoNothing() {
    DrumRig rig;
    rig.ChooseOctave(10);
    QCOMPARE(rig.window->pads()->pad(0)->text(), QString::fromStdString(NoteName(120)));
    QCOMPARE(rig.window->pads()->pad(7)->text(), QString::fromStdString(NoteName(127)));
    for (int pad = 8; pad < 12; ++pad) {
      QVERIFY(rig.window->pads()->pad(pad)->text().isEmpty());
      QVERIFY(rig.window->valueText(pad)->text().isEmpty());
      // `ClickValue` still succeeds on a blank fader, but nothing may be stored, sent or put on
      // the undo list.
      QVERIFY(input::ClickValue(rig.window->fader(pad), 5));
      input::Click(rig.window->arrow(pad, true));
      input::Click(rig.window->arrow(pad, false));
      input::Click(rig.window->pads()->pad(pad));
    }
    QVERIFY(rig.out.sysex.empty());
    QVERIFY(rig.out.shorts.empty());
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{0});
  }

  void resetSendsTheWholeBlockOnceAndRedraws() {
    // PAN is block 3; a reset writes the whole block in one message of kDrumKeyBlockSize bytes of
    // 0x40, which every pad shows as "CNT".
    DrumRig rig(0);
    rig.ChooseBlock(2);  // PAN
    rig.ClickButton("resetButton");
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0x03, 0x00, 0x03, 0x00}));
    QCOMPARE(rig.out.DataSets()[0].second, ByteString(kDrumKeyBlockSize, 0x40));
    for (int pad = 0; pad < 12; ++pad) QCOMPARE(rig.window->valueText(pad)->text(), QStringLiteral("CNT"));
    QCOMPARE(QString::fromStdString(rig.state.model.UndoText()), QStringLiteral("Reset"));
  }

  // PITCH is block 1; the shown pitch is the stored byte minus 60 (125 shows 65, 127 shows 67, 0
  // shows -60).
  void arrowsRepeatEvery90msAndStopAtThePitchLimits() {
    DrumRig rig;
    rig.ChooseBlock(0);  // PITCH
    const BlockRef pitch{BlockKind::TempDrumBlock, 1, 1};
    const int key = 24;  // pad 0 of octave 2
    rig.state.model.StoreBytes({pitch, key}, {125}, nullptr);
    // Stored without a sender, yet the window redraws from the model.
    QCOMPARE(rig.window->valueText(0)->text(), QStringLiteral("65"));
    // A press steps once at once; the repeat adds one step each 90 ms, so nothing changes at 89 ms
    // and 127 comes at 90 ms.
    input::Press(rig.window->arrow(0, true));  // 126 at once
    QCOMPARE(rig.Key(1, key), std::uint8_t(126));
    rig.clock.AdvanceBy(std::chrono::milliseconds(89));
    QCOMPARE(rig.Key(1, key), std::uint8_t(126));
    rig.clock.AdvanceBy(std::chrono::milliseconds(1));  // 127, shown 67
    QCOMPARE(rig.window->valueText(0)->text(), QStringLiteral("67"));
    // At the next tick the step past 127 is refused and the repeat timer stops by itself, before
    // the release.
    rig.clock.AdvanceBy(std::chrono::milliseconds(90));  // refused: the repeat stops
    QCOMPARE(rig.Key(1, key), std::uint8_t(127));
    QVERIFY(!rig.window->arrowRepeat().running());
    input::Release(rig.window->arrow(0, true));
    // Only 126 and 127 were sent, and the whole hold is one undo step.
    QCOMPARE(rig.out.DataSets().size(), std::size_t{2});
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});  // one hold, one step

    rig.state.model.StoreBytes({pitch, key}, {1}, nullptr);
    // From 1 the press goes to 0 at once; each repeat after that is refused, and the release
    // leaves no timer running.
    input::Press(rig.window->arrow(0, false));
    rig.clock.AdvanceBy(std::chrono::milliseconds(900));
    input::Release(rig.window->arrow(0, false));
    QCOMPARE(rig.Key(1, key), std::uint8_t(0));
    QCOMPARE(rig.window->valueText(0)->text(), QStringLiteral("-60"));
    QCOMPARE(rig.clock.ActiveTimerCount(), std::size_t{0});
  }

  // REVERB is block 4; pad 5 of octave 2 is key 29. Clicking its up arrow steps +1 and makes pad 5
  // the selected pad.
  void arrowKeysStepTheSelectedPadAndReleaseStops() {
    DrumRig rig;
    rig.ChooseBlock(3);  // REVERB
    const std::uint8_t before = rig.Key(4, 24 + 5);
    input::Click(rig.window->arrow(5, true));
    // Key_Up steps once at once and twice more at 90 and 180 ms: with the click that is +4. After
    // the release the 900 ms add nothing.
    QTest::keyPress(rig.window.get(), Qt::Key_Up);
    rig.clock.AdvanceBy(std::chrono::milliseconds(180));
    QTest::keyRelease(rig.window.get(), Qt::Key_Up);
    rig.clock.AdvanceBy(std::chrono::milliseconds(900));
    QCOMPARE(rig.Key(4, 24 + 5), std::uint8_t(before + 4));
    // After Key_Right the key stands one below, at before + 3.
    QTest::keyClick(rig.window.get(), Qt::Key_Right);
    QCOMPARE(rig.Key(4, 24 + 5), std::uint8_t(before + 3));
  }

  void theSourceLineAndTheSoundNamesFollowTheSourceKit() {
    DrumRig rig;
    const struct {
      std::uint8_t group, number;
      const char* line;
    } cases[] = {{1, 3, "PR: 04 STANDARD 3"}, {2, 0, "GM: 12 STANDART 1"}, {2, 1, "GM: 13 ROOM"}};
    for (const auto& c : cases) {
      rig.SetCommon(c.group, c.number);
      QCOMPARE(rig.window->sourceLine()->text(), QString::fromLatin1(c.line));
    }
    // The keys take the sound names of the source kit: 1 + 11 for (2, 1), 0 + 11 for (2, 0).
    rig.ClickButton("samplesButton");
    QVERIFY(rig.window->keyGridShown());
    // Source (2, 1) names its keys from kit 12; row 35 of the grid is key 35.
    QCOMPARE(rig.window->keyGrid()->item(35, 1)->text(), QString::fromStdString(std::string(DrumNoteName(35, 12))));
    QCOMPARE(rig.window->keyGrid()->item(35, 1)->text(), QStringLiteral("Room Kick2"));
    rig.SetCommon(2, 0);
    QCOMPARE(rig.window->keyGrid()->item(35, 1)->text(), QStringLiteral("Mix Kick"));
    DrumKeyGrid* grid = rig.window->keyGrid();
    // Choosing row 42 of the grid moves the pads to octave 3, since 42 / 12 = 3.
    QVERIFY(input::ClickCellAfterWheel(grid, grid->model()->index(42, 1)));
    QVERIFY(rig.window->nameLine()->text().contains(QStringLiteral("Close HiHat2 [EXC1]")));
    QCOMPARE(rig.window->octave(), 3);
  }

  // The name is twelve bytes at offsets 2-13 of block 0 of kit 1, one message per byte; "My Kit"
  // is padded with six spaces.
  void renameSendsTwelveCharacters() {
    DrumRig rig(1);
    input::DoubleClick(rig.window->nameLabel());
    QVERIFY(rig.window->renameBox()->isVisible());
    input::Type(rig.window->renameBox(), QStringLiteral("My Kit"));
    input::Key(rig.window->renameBox(), Qt::Key_Return);
    QVERIFY(!rig.window->renameBox()->isVisible());
    const auto sets = rig.out.DataSets();
    QCOMPARE(sets.size(), std::size_t{12});
    for (std::size_t i = 0; i < sets.size(); ++i)
      QCOMPARE(sets[i].first, (SysexAddress{0x03, 0x01, 0x00, static_cast<std::uint8_t>(2 + i)}));
    QCOMPARE(rig.window->nameLabel()->text(), QStringLiteral("My Kit      "));
  }

  // Both bars write block 0 of kit 0: bar 0 byte 36, bar 1 byte 35.
  void theSendBarsEditBytes36Then35() {
    DrumRig rig(0);
    const struct {
      int bar;
      std::uint8_t offset;
      const char* label;
    } bars[] = {{0, 36, "MFX Send -> Reverb"}, {1, 35, "MFX Send -> Chorus"}};
    for (const auto& b : bars) {
      // Cleared so each bar's check counts only its own message.
      rig.out.sysex.clear();
      BoundField* field = rig.window->sendBar(b.bar);
      QCOMPARE(field->control()->accessibleName(), QString::fromLatin1(b.label));
      QVERIFY(input::ClickValue(qobject_cast<ValueControl*>(field->control()), 77));
      QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
      QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0x03, 0x00, 0x00, b.offset}));
      QCOMPARE(field->valueLabel()->text(), QStringLiteral("77"));
    }
  }

  // Pad 0 of octave 2 is key 24 and pad 1 is key 25.
  void draggingOverThePadsPlaysEachKeyOnceAndReleaseSilencesAll() {
    DrumRig rig;
    DrumPads* pads = rig.window->pads();
    QLabel* first = pads->pad(0);
    // Pressed on pad 0, then over pad 1, off the pads, back over pad 1 and pad 0.
    input::Press(first);
    input::MoveHeld(first, rig.PadPoint(0, 0) + QPoint(1, 0));
    input::MoveHeld(first, rig.PadPoint(0, 1));
    input::MoveHeld(first, rig.PadPoint(0, 1) + QPoint(0, 4 * pads->height()));
    input::MoveHeld(first, rig.PadPoint(0, 1));
    input::MoveHeld(first, rig.PadPoint(0, 0));
    // The notes on are key 24, key 25, then key 24 again; the move off the pads and the return
    // over pad 1 add none.
    QCOMPARE(rig.out.shorts, (std::vector<Short>{{0x92, 24, 90}, {0x92, 25, 90}, {0x92, 24, 90}}));
    input::Release(first, rig.PadPoint(0, 0));
    // The release adds three messages, as many as the notes on, each with velocity byte 0, and
    // leaves no pad sounding.
    QCOMPARE(rig.out.shorts.size(), std::size_t{6});
    for (std::size_t i = 3; i < 6; ++i) QCOMPARE(rig.out.shorts[i][2], std::uint8_t(0));
    QVERIFY(pads->sounding().empty());
    // A real press and release on a pad.
    rig.out.shorts.clear();
    input::Click(pads->pad(3));
    // Pad 3 is key 27; its note ends as a note-on with velocity 0, and playing sends no sysex.
    QCOMPARE(rig.out.shorts, (std::vector<Short>{{0x92, 27, 90}, {0x92, 27, 0}}));
    QVERIFY(rig.out.sysex.empty());
  }

  void theKeyGridSoundsTheEnteredRowAndFollowsEdits() {
    DrumRig rig;
    rig.ClickButton("samplesButton");
    DrumKeyGrid* grid = rig.window->keyGrid();
    // One row per key, 0-127.
    QCOMPARE(grid->rowCount(), 128);
    // A press on a key's row sounds it until the button comes up.
    rig.out.shorts.clear();
    QVERIFY(input::ClickCellAfterWheel(grid, grid->model()->index(60, 2)));
    QVERIFY(input::ClickCellAfterWheel(grid, grid->model()->index(61, 2)));
    // Here a note ends as 0x82 with velocity 0, unlike the pads; entering row 61 moves the pads to
    // octave 5 (61 / 12).
    QCOMPARE(rig.out.shorts, (std::vector<Short>{{0x92, 60, 90}, {0x82, 60, 0}, {0x92, 61, 90}, {0x82, 61, 0}}));
    QCOMPARE(rig.window->octave(), 5);
    rig.ChooseBlock(1);
    // On octave 5, fader 1 is key 61; grid column 3 follows the edit at once.
    QVERIFY(input::ClickValue(rig.window->fader(1), 12));  // key 61
    QCOMPARE(grid->item(61, 3)->text(), QStringLiteral("12"));
    rig.ClickButton("samplesButton");
    QVERIFY(!rig.window->keyGridShown());
  }

  void theMenusOpenTheTransferWindowsAndFileDialogsOfTheUserKits() {
    DrumRig rig;
    std::vector<std::pair<char, int>> opened;
    // The callbacks stand in for the real transfer windows and record what was asked: R or T with
    // the kind's number.
    rig.state.link.openReceiveWindow = [&](TransferKind kind) { opened.push_back({'R', static_cast<int>(kind)}); };
    rig.state.link.openTransmitWindow = [&](TransferKind kind) { opened.push_back({'T', static_cast<int>(kind)}); };
    std::vector<int> kits;
    rig.state.link.startTemporaryDrumKit = [&](int kit) { kits.push_back(kit); };
    for (const char* entry : {"Receive RS Data", "Transmit RS Data", "Get Drum Kit Buffer 2", "Get Drum Kit Buffer 1"})
      QVERIFY(input::ChooseMenu(rig.window.get(), {"&Midi", entry}));
    // Both RS Data entries pass kind 14; "Buffer 2" asks for kit 1, "Buffer 1" for kit 0.
    QCOMPARE(opened, (std::vector<std::pair<char, int>>{{'R', 14}, {'T', 14}}));
    QCOMPARE(kits, (std::vector<int>{1, 0}));
    std::vector<std::pair<bool, std::string>> dialogs;
    // The load and the save entries both ask for the "rdk" extension, as load (false) then save
    // (true).
    rig.state.files.runDataFileDialog = [&](bool save, std::string_view ext) { dialogs.push_back({save, std::string(ext)}); };
    for (const char* entry : {"&Load  RS Data File", "&Save RS Data File"})
      QVERIFY(input::ChooseMenu(rig.window.get(), {"&File", entry}));
    QCOMPARE(dialogs, (std::vector<std::pair<bool, std::string>>{{false, "rdk"}, {true, "rdk"}}));
  }

  void theInstrumentDefinitionForADrumMapIsWrittenUnderTheKitName() {
    DrumRig rig(0);
    QTemporaryDir dir;
    QStringList proposals;
    // The first call returns a path in the temporary folder; later calls return an empty string,
    // which acts as a cancel.
    rig.window->chooseInsPath = [&](const QString& proposed) {
      proposals << proposed;
      return proposals.size() == 1 ? dir.filePath(QStringLiteral("kit.ins")) : QString();
    };
    const QStringList create{"&File", "Create Cakewalk INS Drum Map"};
    test::MessageCatcher catcher;
    QVERIFY(input::ChooseMenu(rig.window.get(), create));
    // The proposal is the kit name of kit 0 without folder or extension.
    QCOMPARE(proposals, QStringList{QStringLiteral("RS Pop Kit 1")});
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Cakewalk Instrument File created in: \n") + dir.filePath(QStringLiteral("kit.ins"))});
    const auto file = ReadWholeFile(dir.filePath(QStringLiteral("kit.ins")).toStdString());
    QVERIFY(file.has_value());
    const std::string text = BuildDrumMapText("RS Pop Kit 1");
    // The written file must equal the text `BuildDrumMapText` makes for the kit name.
    QCOMPARE(std::string(file->begin(), file->end()), text);
    QVERIFY(text.find("[Roland RS-5/9 RS Pop Kit 1 Rhythm]") != std::string::npos);
    // The next dialog opens in the folder of the last file; a cancel writes nothing.
    QVERIFY(input::ChooseMenu(rig.window.get(), create));
    // The second proposal carries the folder of the file written before; the cancel leaves the
    // first file as it was.
    QCOMPARE(proposals.last(), QFileInfo(dir.filePath(QStringLiteral("kit.ins"))).absolutePath() +
                                   QStringLiteral("/RS Pop Kit 1"));
  }

  // Fader names join the block title and the note name of key 24 + pad, since the rig starts on
  // octave 2.
  void everyControlIsNamedForScreenReaders() {
    DrumRig rig;
    rig.ChooseBlock(1);
    for (int pad = 0; pad < 12; ++pad) {
      QCOMPARE(rig.window->fader(pad)->accessibleName(),
               QStringLiteral("Level ") + QString::fromStdString(NoteName(24 + pad)));
      QVERIFY(rig.window->arrow(pad, true)->accessibleName().endsWith(QStringLiteral(" up")));
      QVERIFY(!rig.window->pads()->pad(pad)->accessibleName().isEmpty());
    }
    for (QWidget* w : rig.window->findChildren<QWidget*>()) {
      // Qt's own menu bar extension and table corner buttons are not ours to name.
      if (qobject_cast<QAbstractButton*>(w) == nullptr || w->objectName().startsWith(QStringLiteral("qt_")) ||
          rig.window->keyGrid()->isAncestorOf(w))
        continue;
      const auto* b = qobject_cast<QAbstractButton*>(w);
      QVERIFY2(!b->text().isEmpty() || !b->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
  }

  // A DT1 message for kit 1, block 2, offset 0 fills the whole LEVEL block with 33. The window
  // redraws pad 0 from it but sends nothing back.
  void aReceivedKeyBlockRedrawsWithoutSending() {
    DrumRig rig(1);
    rig.ChooseBlock(1);
    ViewSink quiet;
    Receiver receiver(rig.state.model, quiet);
    ByteString level(kDrumKeyBlockSize, 33);
    receiver.DispatchIncomingSysex(BuildDt1(kDefaultDeviceId, {0x03, 0x01, 0x02, 0x00}, level));
    QCOMPARE(rig.window->valueText(0)->text(), QStringLiteral("33"));
    QCOMPARE(rig.window->fader(0)->value(), 33);
    QVERIFY(rig.out.sysex.empty());
  }

  // In the whole program, each pass picks list row `block`, octave block + 2, sets fader `block`
  // to 50 + 3 * block, and holds the next pad's up arrow for one 90 ms tick.
  void theProgramEditsAKitKeyByKeyAndTheInstrumentReadsItBack() {
    test::ProgramRig whole;
    QVERIFY(!whole.app->receiver().Counters().AnyActive());
    Application& app = *whole.app;
    ManualScheduler& clock = whole.clock;
    MainWindow* main = app.mainWindow();
    main->resize(1280, 900);
    QVERIFY(input::ChooseMenu(main, {"&View", "Drums"}));
    auto* window = qobject_cast<DrumKitWindow*>(main->editorWindow(kDrumKitEditor));
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisibleTo(main));
    for (int block = 0; block < 4; ++block) {
      QListWidget* list = window->blockList();
      input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(block)).center());
      input::Click(window->findChild<QPushButton*>(QStringLiteral("octave%1").arg(block + 2)));
      QVERIFY(input::ClickValue(window->fader(block), 50 + 3 * block));
      input::Press(window->arrow(block + 1, true));
      clock.AdvanceBy(std::chrono::milliseconds(90));
      input::Release(window->arrow(block + 1, true));
    }
    const int shownKit = app.state().model.Selected(Selection::CurrentDrumKit);
    // Waits until the instrument holds the same four key blocks as the program.
    Pump([&] {
      for (int b = 1; b <= 4; ++b)
        if (!whole.Same({BlockKind::TempDrumBlock, shownKit, b})) return false;
      return true;
    });
    Instrument& program = app.state().model.image();
    Instrument& instrument = app.simulatedPort().Instrument().EditMemory();
    const int kit = app.state().model.Selected(Selection::CurrentDrumKit);
    for (int b = 1; b <= 4; ++b) {
      const BlockRef ref{BlockKind::TempDrumBlock, kit, b};
      QCOMPARE(*BlockData(instrument, ref), *BlockData(program, ref));
      // List row b - 1 is block b, and its fader sat on octave b + 1, pad b - 1; e.g. b = 1 checks
      // key 24 = 50 and b = 4 checks key 63 = 59.
      QCOMPARE((*BlockData(program, ref))[static_cast<std::size_t>(12 * (b + 1) + b - 1)], std::uint8_t(50 + 3 * (b - 1)));
    }
    // Mode 6 marks the kit the current part plays in the drum grid.
    const int part = app.state().model.Selected(Selection::CurrentPart);
    // Byte 0 of part block 0 becomes 2 and byte 2 becomes 2.
    app.state().model.StoreBytes({{BlockKind::Part, part, 0}, 0}, {2, 0, 2}, nullptr);
    QVERIFY(input::ChooseMenu(window, {"&View", "&Drum Bank"}));
    QCOMPARE(main->gridPanel()->view(GridKind::Drum)->currentIndex().row(), 15);
    // Read back from the instrument: the image is unchanged.
    const auto before = program.Buffer.DrumKitBlocks;
    // Fetching the kit from the instrument must leave the image byte for byte unchanged, since
    // both already agree.
    app.state().link.startTemporaryDrumKit(kit);
    QVERIFY(Pump([&] { return !app.receiver().Counters().AnyActive(); }));
    QCOMPARE(program.Buffer.DrumKitBlocks, before);
    // Esc, like closing the window, closes the main window; Exit only hides the editor.
    int shutDowns = 0;
    main->onShutdown = [&] { ++shutDowns; };
    QVERIFY(input::ChooseMenu(window, {"&File", "E&xit"}));
    // Exit hides the editor without calling `onShutdown`; Escape calls it once.
    QVERIFY(!window->isVisibleTo(main));
    QCOMPARE(shutDowns, 0);
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(shutDowns, 1);
  }

  void closingTheDrumKitWindowClosesTheMainWindow() {
    // The buffer is not fetched at start, so nothing is in transfer when the frame is closed.
    test::ProgramRig whole({.fetchBuffer = false});
    MainWindow* main = whole.app->mainWindow();
    int shutDowns = 0;
    main->onShutdown = [&] { ++shutDowns; };
    main->resize(1280, 900);
    QVERIFY(input::ChooseMenu(main, {"&View", "Drums"}));
    QWidget* window = main->editorWindow(kDrumKitEditor);
    QVERIFY(qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr);
    QVERIFY(input::ClickFrameClose(qobject_cast<QMdiSubWindow*>(window->parentWidget())));
    QCOMPARE(shutDowns, 1);
  }
};

QTEST_MAIN(DrumKitEditorTest)
#include "DrumKitEditorTest.moc"
