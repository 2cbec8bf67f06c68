// The multi-effects window: the three owners and their addresses, the type change, the bars,
// the working copy, MFX sets applied, loaded and saved, and every type and parameter edited
// on the built-in simulated instrument.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/Application.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/ValueControl.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/effects/MfxEditor.h"
#include "editors/effects/MfxSetGrid.h"
#include "editors/EditorWindows.h"
#include "files/DataFiles.h"
#include "files/RawBankImages.h"
#include "midi/Receiver.h"
#include "params/MfxValueText.h"
#include "sim/SimulatedPort.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

using Sent = std::vector<std::pair<SysexAddress, ByteString>>;

// The frame on a recording output, every block of the edit buffer held.
struct Rig : test::FormRig {
  // Fills every block of the edit buffer that the multi-effects window can own, so each owner
  // starts with real data; `withCommon` false leaves the performance common block absent for the
  // tests of an empty owner.
  explicit Rig(bool withCommon = true) : main(state, EditorWindows()) {
    for (int p = 0; p < kPartCount; ++p) {
      // Each part gets an initial part block and a tone named from its 1-based number, so part 3's
      // tone is "Tone of 4", the name the copy test later reads back padded to 12 characters.
      state.model.StoreBlock({BlockKind::Part, p, 0}, InitialPart(), nullptr);
      ByteString tone = InitialTone();
      SetName(tone, kToneNameOffset, "Tone of " + std::to_string(p + 1));
      state.model.StoreBlock({BlockKind::PartTone, p, 0}, tone, nullptr);
    }
    // Without the common block the performance owner has no bytes at all, and OwnerMfx returns an
    // empty string for it.
    if (withCommon) state.model.StoreBlock({BlockKind::PerformanceCommon}, InitialPerformanceCommon(), nullptr);
    // Every temporary drum kit gets a zero-filled first block, so a drum kit owner has a place for
    // its effect.
    for (int k = 0; k < kTemporaryDrumKits; ++k)
      state.model.StoreBlock({BlockKind::TempDrumBlock, k, 0}, ByteString(kDrumBlock0Size, 0), nullptr);
    state.model.StoreBlock({BlockKind::System}, InitialSystemBlock(), nullptr);
    // The editor is the main window's multi-effects window; the cast gives null if that window is
    // not an MfxEditor.
    editor = qobject_cast<MfxEditor*>(main.editorWindow(kMfxEditor));
  }
  // Opens the window for an owner of part `part` / kit `kit` and forgets what was sent so far.
  void Open(MfxOwner owner, int part = 0, int kit = 0) {
    // The current part and drum kit are selected before OpenFor, because the owner's block is
    // looked up from them.
    state.model.Select(Selection::CurrentPart, part, nullptr);
    state.model.Select(Selection::CurrentDrumKit, kit, nullptr);
    editor->OpenFor(owner);
    // Dropping what opening sent lets each test compare only the messages caused by its own edits.
    out.sysex.clear();
  }
  // Cuts the owner's effect out of its block: kMfxBlockSize bytes starting at the owner's offset,
  // with the first byte being the type.
  ByteString OwnerMfx(MfxOwner owner, int part = 0, int kit = 0) {
    // For example, the performance effect lies at offset 28 of the common block, which matches the
    // 0x1C base of its addresses.
    const MfxOwnerPlace place = MfxOwnerPlaceOf(owner, part, kit);
    const ByteString& block = state.model.Block(place.block);
    // An absent block gives an empty result rather than reading out of range.
    if (block.empty()) return {};
    // The offsets are cast to ptrdiff_t because iterator arithmetic needs a signed difference.
    return ByteString(block.begin() + static_cast<std::ptrdiff_t>(place.offset),
                      block.begin() + static_cast<std::ptrdiff_t>(place.offset + kMfxBlockSize));
  }
  MainWindow main;
  MfxEditor* editor = nullptr;
};

using test::Pump;
namespace input = test::input;

// The centre of a cell of the set grid, on its viewport.
QPoint Cell(MfxSetGrid* grid, int row, int column) { return grid->visualItemRect(grid->item(row, column)).center(); }

// Presses and releases at one horizontal pixel of the bar, halfway down it; the pixel is truncated
// to an int, so 0 is the far left end.
void Click(ValueControl* bar, double xPixels) {
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(static_cast<int>(xPixels), bar->height() / 2));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(static_cast<int>(xPixels), bar->height() / 2));
}

// Writes the bytes to a file of that name in the temporary folder and returns its path, or an
// empty path if the file cannot be opened; the count of bytes written is not checked.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return path;
}

}  // namespace

class MfxEditorTest : public QObject {
  Q_OBJECT
 private slots:
  // Each case edits one parameter of one owner and checks the single data set sent and the byte
  // stored. Traced from the cases, tone addresses run from 0x10 plus the parameter, with the part
  // in the second byte (part 15, parameter 12 gives 0x1C). Performance addresses run from 0x1C.
  // Drum kit addresses run from 0x0E, with the kit in the second byte.
  void ownersAndParametersGoToTheirAddresses() {
    const struct {
      MfxOwner owner;
      int part, kit;
      // A parameter of 0 stands for the type byte itself, which is the first byte of the block.
      int parameter;  // 0: the type
      SysexAddress address;
    } cases[] = {
        {MfxOwner::Tone, 1, 0, 3, {0x02, 0x01, 0x00, 0x13}},
        {MfxOwner::Performance, 0, 0, 3, {0x01, 0x00, 0x00, 0x1F}},
        {MfxOwner::DrumKit, 0, 1, 3, {0x03, 0x01, 0x00, 0x11}},
        {MfxOwner::DrumKit, 0, 0, 0, {0x03, 0x00, 0x00, 0x0E}},
        {MfxOwner::Tone, 15, 0, 12, {0x02, 0x0F, 0x00, 0x1C}},
    };
    // One rig serves every case; Open clears the sent messages before each case.
    Rig rig;
    for (const auto& c : cases) {
      rig.Open(c.owner, c.part, c.kit);
      // Type 1 uses parameter 3 ("High Freq", 0-1) and 11; type 41 (LOFI) uses 12.
      const int type = c.parameter == 12 ? 0 : (c.parameter == 0 ? 24 : 1);
      if (type != 0) {
        rig.editor->ChooseType(type);
        if (c.parameter == 0) {
          // For the type case, choosing the type is itself the edit, so only that one byte may
          // have been sent.
          QCOMPARE(rig.out.DataSets(), (Sent{{c.address, {24}}}));
          continue;
        }
      } else {
        // Scans from type 0 upward, so the first type with exactly 12 parameters is the one used.
        for (int t = 0; t < kMfxTypeCount; ++t)
          if (MfxParameterCount(t) == 12) {
            rig.editor->ChooseType(t);
            break;
          }
      }
      // The type change's own message is dropped so that only the parameter's message is compared.
      rig.out.sysex.clear();
      const int now = rig.editor->workingCopy()[static_cast<std::size_t>(c.parameter)];
      // Flipping between 0 and 1 always differs from the current value; an unchanged value would
      // send nothing.
      const int value = now == 0 ? 1 : 0;
      rig.editor->EditParameter(c.parameter, value);
      QCOMPARE(rig.out.DataSets(), (Sent{{c.address, {static_cast<std::uint8_t>(value)}}}));
      // The owner's stored block must hold the value as well, not only the instrument.
      QCOMPARE(int(rig.OwnerMfx(c.owner, c.part, c.kit)[static_cast<std::size_t>(c.parameter)]), value);
    }
  }

  void aTypeChangeSendsOnlyTheTypeAndShowsItsInitialBlock() {
    Rig rig;
    rig.Open(MfxOwner::Tone, 3);
    const ByteString before = rig.OwnerMfx(MfxOwner::Tone, 3);
    // The tone's type must not already be 24, or clicking row 24 would be no change.
    QVERIFY(before[0] != 24);
    QListWidget* types = rig.editor->typeList();
    // Scrolling first makes row 24 visible, so the centre of its rectangle falls inside the
    // viewport where the click lands.
    types->scrollToItem(types->item(24));
    input::Click(types->viewport(), Qt::LeftButton, types->visualItemRect(types->item(24)).center());
    // Only the type byte goes out, at part 3's tone base address; the other bytes of the new
    // initial block are not sent.
    QCOMPARE(rig.out.DataSets(), (Sent{{{0x02, 0x03, 0x00, 0x10}, {24}}}));
    QCOMPARE(rig.editor->workingCopy(), InitialMfxBlock(24));
    // Walks every parameter slot. A slot the type lacks keeps its bar hidden, and a present slot
    // shows its label, initial value text, range and an accessible name trimmed of padding.
    for (int j = 1; j <= kMfxMaxParameters; ++j) {
      const auto parameter = MfxParameterDescriptor(24, j);
      QCOMPARE(rig.editor->bar(j)->isVisibleTo(rig.editor), parameter.has_value());
      if (!parameter) continue;
      QCOMPARE(rig.editor->caption(j)->text(), QString::fromLatin1(parameter->label.data(), qsizetype(parameter->label.size())));
      QCOMPARE(rig.editor->valueText(j)->text(), QString::fromStdString(MfxValueText(parameter->textRule, parameter->initial)));
      QCOMPARE(rig.editor->bar(j)->maximum(), parameter->maximum);
      QCOMPARE(rig.editor->bar(j)->accessibleName(), QString::fromLatin1(parameter->label.data()).trimmed());
    }
    // The owner holds what the instrument now holds, and keeps it after the window is left.
    QCOMPARE(rig.OwnerMfx(MfxOwner::Tone, 3), InitialMfxBlock(24));
    // Deactivate leaves the window in state 1 and must not put back or drop the owner's new
    // effect.
    rig.editor->Deactivate();
    QCOMPARE(rig.editor->openState(), 1);
    QCOMPARE(rig.OwnerMfx(MfxOwner::Tone, 3), InitialMfxBlock(24));
    // "&Copy Effect" right after: one 33-byte entry named after the tone, ticked in the copy
    // window, onto the program's clipboard.
    CopyWindow* copy = rig.editor->CopyEffect();
    QVERIFY(copy->box(ClipKind::MultiEffect)->isChecked());
    copy->Copy();
    const auto& effects = rig.state.clipboard.List(ClipKind::MultiEffect);
    QCOMPARE(effects.size(), std::size_t(1));
    QCOMPARE(effects.front().size(), kMfxSetEntrySize);
    // A 33-byte entry is a 12-character name followed by the effect block; the name comes from the
    // tone of part 3.
    QCOMPARE(std::string(effects.front().begin(), effects.front().begin() + 12), std::string("Tone of 4   "));
    QCOMPARE(ByteString(effects.front().begin() + 12, effects.front().end()), InitialMfxBlock(24));
    // Undo puts the old effect back into image and instrument, all 21 bytes in one message.
    rig.out.sysex.clear();
    // Undo is run on the model, not on the window, so the window must follow the model's change.
    rig.state.model.Undo();
    QCOMPARE(rig.OwnerMfx(MfxOwner::Tone, 3), before);
    // The old effect goes back whole as one data set at the type's address, not as one message per
    // byte.
    QCOMPARE(rig.out.DataSets(), (Sent{{{0x02, 0x03, 0x00, 0x10}, before}}));
    // After Activate the type list shows the restored type, read from the first byte of `before`.
    rig.editor->Activate();
    QCOMPARE(rig.editor->typeList()->currentRow(), int(before[0]));
  }

  void barsFollowThePointerAndSendOncePerChange() {
    Rig rig;
    // The main window is shown at a large size so the bars get real widths and the clicks land on
    // real pixels.
    rig.main.resize(1400, 900);
    rig.main.show();
    rig.Open(MfxOwner::Performance);
    // Type 2's parameter 6 starts at 64, so both ends of the bar below are changes from it.
    rig.editor->ChooseType(2);  // OVERDRIVE: parameter 6 "Pan" starts at 64
    QCOMPARE(int(rig.editor->workingCopy()[6]), 64);
    ValueControl* pan = rig.editor->bar(6);
    QVERIFY(QTest::qWaitForWindowExposed(pan));
    // The value text stands beside its bar, not under it.
    QVERIFY(rig.editor->valueText(6)->geometry().left() >= pan->geometry().right());
    rig.out.sysex.clear();
    // The far left end gives 0, sent at 0x1C + 6 = 0x22 and shown as L64; the right end gives 127,
    // shown as R63.
    Click(pan, 0);  // the far left end
    QCOMPARE(rig.out.DataSets(), (Sent{{{0x01, 0x00, 0x00, 0x1C + 6}, {0}}}));
    QCOMPARE(rig.editor->valueText(6)->text(), QStringLiteral("L64"));
    QVERIFY(pan->highlighted());
    rig.out.sysex.clear();
    // A second click at the same place gives the same value, and no message is sent for it.
    Click(pan, 0);  // the same value again sends nothing
    QVERIFY(rig.out.sysex.empty());
    Click(pan, pan->width() - 1);  // the right end
    QCOMPARE(rig.out.DataSets(), (Sent{{{0x01, 0x00, 0x00, 0x22}, {127}}}));
    QCOMPARE(rig.editor->valueText(6)->text(), QStringLiteral("R63"));
    // Pressing another bar moves the highlight.
    Click(rig.editor->bar(1), 0);
    QVERIFY(!pan->highlighted() && rig.editor->bar(1)->highlighted());
  }

  void theOwnerLabelAndThePerformanceMenu() {
    Rig rig;
    rig.Open(MfxOwner::DrumKit, 0, 1);
    // Kit index 1 is shown as "DRUM KIT 2", numbered from 1.
    QCOMPARE(rig.editor->ownerLabel()->text(), QStringLiteral("DRUM KIT 2"));
    rig.Open(MfxOwner::Tone, 4);
    QCOMPARE(rig.editor->ownerLabel()->text(), QStringLiteral("TONE"));
    // The window's own bar entry switches to the performance owner whatever owner was open.
    QVERIFY(input::ClickBarEntry(rig.editor, QStringLiteral("PERFORMANCE MFX")));
    QCOMPARE(rig.editor->ownerLabel()->text(), QStringLiteral("PERFORMANCE"));
    QCOMPARE(rig.editor->owner(), MfxOwner::Performance);
    // A change of the owner's effect from elsewhere is shown at once, without sending.
    rig.out.sysex.clear();
    // Writes a type 24 effect straight into the common block at offset 28, as a change made
    // outside the window would.
    ByteString common = rig.state.model.Block({BlockKind::PerformanceCommon});
    const MfxBlock reverb = InitialMfxBlock(24);
    std::copy(reverb.begin(), reverb.end(), common.begin() + 28);
    rig.state.model.StoreBlock({BlockKind::PerformanceCommon}, common, nullptr);
    QCOMPARE(rig.editor->typeList()->currentRow(), 24);
    QCOMPARE(rig.editor->workingCopy(), reverb);
    // The window only shows the stored change; it sends nothing back for it.
    QVERIFY(rig.out.sysex.empty());
    // Typed characters play notes or stop at the window; they never pick a type.
    QTest::keyClick(rig.editor->typeList(), Qt::Key_3, Qt::NoModifier);
    QTest::keyClick(rig.editor->typeList(), Qt::Key_H, Qt::NoModifier);
    QCOMPARE(rig.editor->typeList()->currentRow(), 24);
    QVERIFY(rig.out.sysex.empty());
  }

  void anEmptyOwnerStaysEmptyUntilTheUserChangesIt() {
    // Built without the common block, so the performance owner has no data yet.
    Rig rig(false);
    rig.Open(MfxOwner::Performance);
    // An absent owner shows as all zero bytes with type row 0.
    QCOMPARE(rig.editor->workingCopy(), ByteString(kMfxBlockSize, 0));
    QCOMPARE(rig.editor->typeList()->currentRow(), 0);
    rig.editor->Deactivate();
    // Leaving and returning must not create the block or send anything.
    rig.editor->Activate();
    QVERIFY(rig.state.model.Block({BlockKind::PerformanceCommon}).empty());
    QVERIFY(rig.out.sysex.empty());
    // The first real edit creates the block from type 5's initial block and sends only the type
    // byte.
    rig.editor->ChooseType(5);
    QCOMPARE(rig.out.DataSets(), (Sent{{{0x01, 0x00, 0x00, 0x1C}, {5}}}));
    QCOMPARE(rig.OwnerMfx(MfxOwner::Performance), InitialMfxBlock(5));
    // A drum kit with no block and no user kit to start from takes no edit.
    Rig noKit;
    // Clearing kit 1's block removes the only source the edit could start from.
    noKit.state.model.image().Buffer.DrumKitBlocks[DrumKitBlockIndex(1, 0)].clear();
    noKit.Open(MfxOwner::DrumKit, 0, 1);
    // With no block, choosing a type sends nothing, keeps row 0 and leaves the block empty.
    noKit.editor->ChooseType(5);
    QVERIFY(noKit.out.sysex.empty());
    QCOMPARE(noKit.editor->typeList()->currentRow(), 0);
    QVERIFY(noKit.state.model.Block({BlockKind::TempDrumBlock, 1, 0}).empty());
  }

  void anEntryAppliedToTheToneOfPart5GoesOutAsOneToneMessage() {
    Rig rig;
    rig.Open(MfxOwner::Tone, 4);
    MfxBlock effect = InitialMfxBlock(17);
    // The bytes changed here, including the reserved one, show that the whole block travels rather
    // than its initial values.
    effect[2] = 99;
    effect[20] = 7;  // reserved bytes travel with the block
    rig.editor->ApplyMfxSetEntry(MfxSetEntry::Make("Echo", effect));
    // The whole entry goes to part 5's tone as one message; the address sits in bytes 6 to 9 of
    // that message, and it is the tone's base address for index 4.
    QCOMPARE(rig.out.sysex.size(), std::size_t(1));
    const ByteString& message = rig.out.sysex.front();
    QCOMPARE(message.size(), std::size_t(60));
    QCOMPARE(ByteString(message.begin() + 6, message.begin() + 10), (ByteString{0x02, 0x04, 0x00, 0x00}));
    QCOMPARE(rig.OwnerMfx(MfxOwner::Tone, 4), effect);
    QCOMPARE(rig.editor->workingCopy(), effect);
    QCOMPARE(rig.editor->typeList()->currentRow(), 17);
  }

  void setFilesLoadByTheirLength() {
    Rig rig;
    rig.Open(MfxOwner::Performance);
    test::MessageCatcher messages;
    QTemporaryDir dir;
    MfxSetGrid* grid = rig.editor->setGrid();
    // 66 bytes are two 33-byte entries; byte 12 is the first entry's type, right after its
    // 12-character name.
    QByteArray two(66, 'A');
    two[12] = 24;
    const QStringList loadSet{QStringLiteral("&File"), QStringLiteral("&Load MFX Set")};
    QString chosen = WriteFile(dir, QStringLiteral("two.mfx"), two);
    // The file chooser is replaced by a function that returns whatever `chosen` holds when it is
    // called.
    rig.editor->chooseFile = [&chosen](bool) { return chosen; };
    QVERIFY(input::ChooseMenu(rig.editor, loadSet));
    QCOMPARE(grid->rowCount(), 2);
    // Rows of an MFX set file are numbered from 0, while rows taken from a bank are numbered from
    // 1.
    QCOMPARE(grid->item(0, MfxSetGrid::kNumberColumn)->text(), QStringLiteral("0"));
    QCOMPARE(grid->item(1, MfxSetGrid::kNumberColumn)->text(), QStringLiteral("1"));
    QCOMPARE(grid->toolTip(), dir.filePath(QStringLiteral("two.mfx")));
    QCOMPARE(grid->currentRow(), 0);
    // After a load the first row's name cell is made current.
    QCOMPARE(grid->currentColumn(), int(MfxSetGrid::kNameColumn));

    // A file of no source's length loads nothing and says why.
    chosen = WriteFile(dir, QStringLiteral("odd.mfx"), QByteArray(65, 'A'));
    QVERIFY(input::ChooseMenu(rig.editor, loadSet));
    QTRY_COMPARE(messages.texts,
                 QStringList{QStringLiteral("File not Loaded\nodd.mfx is not an MFX set file (65 bytes, not a whole "
                                            "number of 33-byte entries) nor a performance or tone bank")});
    messages.texts.clear();
    QCOMPARE(grid->rowCount(), 2);

    Instrument inst;
    for (auto& tone : inst.ToneBanks[0]) StoreToneData(tone, InitialTone());
    const ByteString bank = BuildFileImage(inst, "rtb");
    // A tone bank file of 7680 bytes yields one row per tone, 128 in all, named from each tone's
    // padded 12-character name.
    QCOMPARE(bank.size(), std::size_t(7680));
    const QString syx = WriteFile(dir, QStringLiteral("bank.syx"),
                                  QByteArray(reinterpret_cast<const char*>(bank.data()), qsizetype(bank.size())));
    chosen = syx;
    QVERIFY(input::ChooseMenu(rig.editor, loadSet));
    QCOMPARE(grid->rowCount(), 128);
    QCOMPARE(grid->item(0, MfxSetGrid::kNumberColumn)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(127, MfxSetGrid::kNumberColumn)->text(), QStringLiteral("128"));
    QCOMPARE(grid->item(0, MfxSetGrid::kNameColumn)->text(), QStringLiteral("RS Choir    "));
    QVERIFY(messages.texts.isEmpty());

    // "Load MFX Set From " takes a bank file of the data folder.
    rig.state.dataFolder = dir.path();
    Instrument presets;
    for (auto& tone : presets.ToneBanks[2]) StoreToneData(tone, InitialTone());
    // Renaming the last tone shows that row 128 comes from this file.
    SetName(presets.ToneBanks[2][127].Data, kToneNameOffset, "Last One");
    const ByteString raw = BuildToneBankImage(presets.ToneBanks[2]);
    WriteFile(dir, QStringLiteral("tonebn2.dat"), QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())));
    QVERIFY(input::ChooseMenu(rig.editor, {QStringLiteral("&File"), QStringLiteral("Load MFX Set From "),
                                           QStringLiteral("Tone Rom 2")}));
    QCOMPARE(grid->rowCount(), 128);
    QCOMPARE(grid->item(127, MfxSetGrid::kNameColumn)->text(), QStringLiteral("Last One    "));
    QCOMPARE(grid->toolTip(), dir.filePath(QStringLiteral("tonebn2.dat")));

    // A path that does not exist gives a message naming it, and the grid keeps the 128 rows loaded
    // before.
    const QString missing = dir.filePath(QStringLiteral("gone.mfx"));
    chosen = missing;
    QVERIFY(input::ChooseMenu(rig.editor, loadSet));
    QTRY_COMPARE(messages.texts, QStringList{QStringLiteral("Can't find \n") + missing});
    QCOMPARE(grid->rowCount(), 128);
  }

  void threeEntriesSaveAndLoadBackThroughTheFileMenu() {
    Rig rig;
    rig.Open(MfxOwner::Performance);
    QTemporaryDir dir;
    QByteArray three(99, 'x');
    // Each of the three entries gets its own type byte at i * 33 + 12: 0, 10 and 20.
    for (int i = 0; i < 3; ++i) three[i * 33 + 12] = char(i * 10);
    const QString source = WriteFile(dir, QStringLiteral("three.mfx"), three);
    const QString target = dir.filePath(QStringLiteral("copy.mfx"));
    // The chooser tells a save from a load by its argument, so saving writes the target and
    // loading reads the source.
    rig.editor->chooseFile = [&](bool save) { return save ? target : source; };
    const QString file = QStringLiteral("&File");
    const QString saveAs = QStringLiteral("&Save MFX Set As");
    QVERIFY(input::ChooseMenu(rig.editor, {file, QStringLiteral("&Load MFX Set")}));
    const auto entries = rig.editor->sets().entries();
    QCOMPARE(entries.size(), std::size_t{3});
    QVERIFY(input::ChooseMenu(rig.editor, {file, saveAs}));
    // Three entries saved make 99 bytes, and the grid's tooltip follows the file it was last saved
    // to.
    QCOMPARE(QFileInfo(target).size(), qint64(99));
    QCOMPARE(rig.editor->setGrid()->toolTip(), target);
    QVERIFY(input::ChooseMenu(rig.editor, {file, QStringLiteral("&New MFX Set")}));
    QCOMPARE(rig.editor->setGrid()->rowCount(), 0);
    // With no rows, Save As is not offered, so choosing it fails.
    QVERIFY(!input::ChooseMenu(rig.editor, {file, saveAs}));  // nothing to save: not offered
    // Loading the saved copy back must give the same entries, which shows that the save kept every
    // byte.
    rig.editor->chooseFile = [&](bool) { return target; };
    QVERIFY(input::ChooseMenu(rig.editor, {file, QStringLiteral("&Load MFX Set")}));
    QCOMPARE(rig.editor->sets().entries(), entries);

    // A save that cannot be written says so with the path and why (before, it gave only the
    // path). Ctrl+S saves as soon as the list has rows, though the File menu was last opened
    // while it had none.
    const QString missing = dir.filePath(QStringLiteral("no such folder/x.mfx"));
    // A path inside a folder that does not exist makes the save fail.
    rig.editor->chooseFile = [&](bool) { return missing; };
    test::MessageCatcher messages;
    // The key is sent to the grid, so it must work while the File menu is closed.
    input::Key(rig.editor->setGrid(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!messages.texts.isEmpty());
    const QStringList notSaved = messages.texts.filter(QStringLiteral("File not Saved"));
    QCOMPARE(notSaved.size(), 1);
    QVERIFY(notSaved[0].contains(missing));
    QVERIFY2(notSaved[0].endsWith(QStringLiteral("The file could not be written: the folder does not exist.")),
             qPrintable(notSaved[0]));
  }

  // An effect copied from the performance pastes into the tone of the current part: one tone
  // message, and the set grid's copy goes to the same clipboard.
  void copiedEffectsPasteIntoAnotherOwner() {
    Rig rig;
    rig.Open(MfxOwner::Performance);
    // Type 5 gives the performance an effect that differs from the tone's initial one.
    rig.editor->ChooseType(5);
    const ByteString performanceMfx = rig.OwnerMfx(MfxOwner::Performance);
    rig.editor->CopyEffect()->Copy();
    rig.Open(MfxOwner::Tone, 4);
    PasteWindow* paste = rig.editor->PasteEffect();
    // The paste window opens with the multi-effect kind ticked and lists the single copied entry.
    QVERIFY(paste->box(ClipKind::MultiEffect)->isChecked());
    QCOMPARE(paste->entries()->count(), 1);
    QVERIFY(paste->entries()->item(0)->text().startsWith(QStringLiteral("(1) MFX ")));
    // Pasting onto the tone of part 5 replaces its whole effect and sends it as one message at its
    // base address.
    QVERIFY(paste->Paste());
    QCOMPARE(rig.OwnerMfx(MfxOwner::Tone, 4), performanceMfx);
    QCOMPARE(rig.out.sysex.size(), std::size_t(1));
    QCOMPARE(rig.out.DataSets().front().first, (SysexAddress{0x02, 0x04, 0x00, 0x00}));
    QCOMPARE(rig.editor->workingCopy(), performanceMfx);

    // The set grid pastes what the editor copied, and its own copy replaces the clipboard.
    MfxSetGrid* grid = rig.editor->setGrid();
    // Pasting into the empty grid adds the clipboard entry as its first row.
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Paste"), QPoint(4, 4)));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(rig.editor->sets().entry(0).block, performanceMfx);
    input::Click(grid->viewport(), Qt::LeftButton, Cell(grid, 0, MfxSetGrid::kNameColumn));
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Copy"), Cell(grid, 0, MfxSetGrid::kNameColumn)));
    // The grid's Copy replaces the clipboard with exactly that row's 33 bytes.
    QCOMPARE(rig.state.clipboard.List(ClipKind::MultiEffect), std::vector<ByteString>{rig.editor->sets().entry(0).Bytes()});
  }

  void theSetGridAppliesRenamesAndPastes() {
    Rig rig;
    rig.Open(MfxOwner::DrumKit, 0, 1);
    QTemporaryDir dir;
    QByteArray two(66, ' ');
    // Entry 0 gets type 24 and entry 1 type 2, each at byte 12 of its entry.
    two[12] = 24;
    two[33 + 12] = 2;
    MfxSetGrid* grid = rig.editor->setGrid();
    // Dropping the file on the grid loads it just as the File menu does.
    QVERIFY(input::DropFiles(grid->viewport(), {WriteFile(dir, QStringLiteral("two.mfx"), two)}));
    QCOMPARE(grid->rowCount(), 2);
    rig.out.sysex.clear();
    // Applying a row to a drum kit sends kit 2's whole first drum block in one message, its size
    // being the block plus the message overhead.
    input::Click(grid->viewport(), Qt::LeftButton, Cell(grid, 1, MfxSetGrid::kApplyColumn));
    QCOMPARE(rig.out.sysex.size(), std::size_t(1));
    QCOMPARE(rig.out.sysex.front().size(), kDrumBlock0Size + kDt1Overhead);
    QCOMPARE(int(rig.OwnerMfx(MfxOwner::DrumKit, 0, 1)[0]), 2);

    // A double click on the name opens the rename box; Enter commits it, cut to 12 characters.
    input::DoubleClick(grid->viewport(), Cell(grid, 0, MfxSetGrid::kNameColumn));
    auto* box = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(box != nullptr && box->isVisible());
    // Ctrl+A selects the old name, so the typed text replaces it.
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, QStringLiteral("Big Room Reverb"));
    input::Key(box, Qt::Key_Return);
    // "Big Room Reverb" is 15 characters; the first 12 are kept, giving "Big Room Rev", and the
    // type byte is unchanged.
    QCOMPARE(rig.editor->sets().entry(0).name, std::string("Big Room Rev"));
    QCOMPARE(int(rig.editor->sets().entry(0).block[0]), 24);

    // Copy row 0, paste before row 0: rows renumbered 1-3, the pasted row selected.
    input::Click(grid->viewport(), Qt::LeftButton, Cell(grid, 0, MfxSetGrid::kNameColumn));
    const QPoint first = Cell(grid, 0, MfxSetGrid::kNameColumn);
    // The rig's clipboard starts empty, so Paste is not offered yet.
    QVERIFY(!input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Paste"), first));  // the clipboard is empty
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Copy"), first));
    input::Click(grid->viewport(), Qt::LeftButton, first);
    // Pasting at row 0 puts the copy before it, so the old rows move down and the last one reads
    // 3.
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Paste"), first));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(2, MfxSetGrid::kNumberColumn)->text(), QStringLiteral("3"));
    QCOMPARE(grid->selectedRanges().size(), 1);
    QCOMPARE(grid->selectedRanges().front().topRow(), 0);
    QCOMPARE(grid->selectedRanges().front().bottomRow(), 0);
  }

  void theViewMenuOpensTheWindowForTheCurrentModesOwner() {
    Rig rig;
    rig.main.show();
    // The View menu's entry is found by its object name, "view_" followed by the editor's key.
    auto* entry = rig.main.findChild<QAction*>(QStringLiteral("view_") + kMfxEditor);
    QVERIFY(entry != nullptr && entry->isEnabled());
    QCOMPARE(entry->text(), QStringLiteral("Multi-Effects"));
    const QStringList view{QStringLiteral("&View"), QStringLiteral("Multi-Effects")};
    QVERIFY(input::ChooseMenu(&rig.main, view));
    QVERIFY(rig.editor->isVisible());
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Multi-Effects"));
    // Opening from the View menu sets state 2 and takes the performance as the owner.
    QCOMPARE(rig.editor->openState(), 2);
    QCOMPARE(rig.editor->ownerLabel()->text(), QStringLiteral("PERFORMANCE"));
    // Closing its frame only hides it: the window and its set list stay.
    QTemporaryDir dir;
    QVERIFY(input::DropFiles(rig.editor, {WriteFile(dir, QStringLiteral("one.mfx"), QByteArray(33, 'A'))}));
    QCOMPARE(rig.editor->sets().size(), std::size_t(1));
    // The window lives inside an MDI frame, and closing that frame is what the user's close box
    // does.
    auto* frame = qobject_cast<QMdiSubWindow*>(rig.editor->parentWidget());
    QVERIFY(frame != nullptr);
    QPointer<MfxEditor> alive(rig.editor);
    frame->close();
    // Flushing deferred deletes means that any deleteLater from closing would already have cleared
    // the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive && !rig.editor->isVisible() && !frame->isVisible());
    // After the close the state is 0, while the loaded set stays in the window.
    QCOMPARE(rig.editor->openState(), 0);
    QCOMPARE(rig.editor->sets().size(), std::size_t(1));
    QVERIFY(input::ChooseMenu(&rig.main, view));
    QVERIFY(rig.editor->isVisible() && frame->isVisible());
    QCOMPARE(rig.editor->openState(), 2);
  }

  void everyTypeAndParameterReachesTheSimulatedInstrument() {
    // The whole program runs against the simulated instrument, so every edit passes through the
    // real sending path.
    test::ProgramRig whole;
    // No counters are active before the edits begin.
    QVERIFY(!whole.app->receiver().Counters().AnyActive());
    Application& app = *whole.app;
    auto* editor = qobject_cast<MfxEditor*>(app.mainWindow()->editorWindow(kMfxEditor));
    QVERIFY(editor != nullptr);
    Instrument& program = app.state().model.image();
    Instrument& instrument = app.simulatedPort().Instrument().EditMemory();
    // Part 7 and drum kit 2 are selected so that all three owners resolve to these blocks.
    app.state().model.Select(Selection::CurrentPart, 6, nullptr);
    app.state().model.Select(Selection::CurrentDrumKit, 1, nullptr);
    for (const MfxOwner owner : {MfxOwner::Performance, MfxOwner::Tone, MfxOwner::DrumKit}) {
      editor->OpenFor(owner);
      const MfxOwnerPlace place = MfxOwnerPlaceOf(owner, 6, 1);
      for (int type = 0; type < kMfxTypeCount; ++type) {
        // Selecting a row of the type list is what changes the type here, rather than ChooseType.
        editor->typeList()->setCurrentRow(type);
        for (int j = 1; j <= MfxParameterCount(type); ++j) {
          const int maximum = MfxParameterDescriptor(type, j)->maximum;
          // Each parameter is set to its maximum, or to 0 when it is already there, so every edit
          // is a change and is sent.
          const int value = editor->workingCopy()[static_cast<std::size_t>(j)] == maximum ? 0 : maximum;
          editor->EditParameter(j, value);
        }
        // Slices the owner's effect out of an instrument image, whether the program's or the
        // simulated one's.
        const auto effect = [&](const Instrument& inst) {
          const ByteString& block = *BlockData(inst, place.block);
          return ByteString(block.begin() + long(place.offset), block.begin() + long(place.offset + kMfxBlockSize));
        };
        // Waits until the simulated instrument's copy matches the program's; the result of the
        // wait is ignored, and the comparison below reports any difference.
        Pump([&] { return effect(program) == effect(instrument); });
        const ByteString& mine = *BlockData(program, place.block);
        const ByteString& theirs = *BlockData(instrument, place.block);
        QCOMPARE(ByteString(mine.begin() + long(place.offset), mine.begin() + long(place.offset + kMfxBlockSize)),
                 ByteString(theirs.begin() + long(place.offset), theirs.begin() + long(place.offset + kMfxBlockSize)));
        // The first byte of the effect must hold the type just chosen on both sides.
        QCOMPARE(int(mine[place.offset]), type);
      }
    }
  }
};

// Runs every slot of the test class under one application object, as QtTest requires for widgets.
QTEST_MAIN(MfxEditorTest)
#include "MfxEditorTest.moc"
