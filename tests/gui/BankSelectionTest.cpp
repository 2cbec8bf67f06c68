// Choosing rows in the bank grids: what goes into the edit buffer and what goes to the
// instrument; renaming user records; the grids' numbering and editability.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/BankGridModel.h"
#include "app/BankSelection.h"
#include "app/GridPanel.h"
#include "params/PartMap.h"
#include "app/CommandLine.h"
#include "core/InitialRecords.h"
#include "core/Names.h"

using namespace patchora;
using test::RecordingOutput;
namespace input = patchora::test::input;

namespace {
using DataSet = std::pair<SysexAddress, ByteString>;

struct Rig : test::FormRig {
  // The rig logs each Bytes change that comes from Outside, and it logs buffer data requests in
  // place of asking the instrument. Every buffer part starts from the initial part.
  Rig() {
    state.model.image().SystemBlock = InitialSystemBlock();
    watch = state.model.Observe([this](const Change& c) {
      // Only changes with the source Outside are kept, so stored lists what was loaded as the
      // chosen record, not edits of the test's own.
      if (c.kind == Change::Kind::Bytes && c.source == ChangeSource::Outside) stored.push_back(c.block);
    });
    state.link.requestBufferData = [this](BufferRequest kind, int index) { requests.push_back({kind, index}); };
    for (auto& part : state.model.image().Buffer.Parts) part = InitialPart();
  }
  // The grid panel, built once the test has set up the instrument, shows `kind`.
  BankGridView* Show(GridKind kind) {
    // The panel is built on the first Show, so a test can fill the instrument image before any
    // grid model reads it.
    if (!grids) {
      grids = std::make_unique<GridPanel>(state);
      grids->resize(320, 480);
    }
    grids->ShowGrid(kind);
    input::Show(grids.get());
    return grids->view(kind);
  }
  // The centre of the name cell of grid row `row`, scrolled into sight by wheel turns.
  QPoint Row(GridKind kind, int row) {
    // Row calls Show itself, so ChooseRow and Rename work on a grid that has not been shown yet.
    BankGridView* view = Show(kind);
    const QModelIndex index = view->model()->index(row, BankGridModel::kNameColumn);
    for (int turns = 0; turns < 100 && !view->viewport()->rect().contains(view->visualRect(index)); ++turns)
      input::Wheel(view->viewport(), view->visualRect(index).top() < 0 ? 120 : -120);
    return view->visualRect(index).center();
  }
  // A click on grid row `row`, which chooses it.
  void ChooseRow(GridKind kind, int row) {
    const QPoint at = Row(kind, row);
    input::Click(grids->view(kind)->viewport(), Qt::LeftButton, at);
  }
  // A click on bank button `bank` of the grid; what it sends or stores is then forgotten.
  void ChooseBank(GridKind kind, int bank) {
    Show(kind);
    input::Click(grids->bankButtons(kind)[static_cast<std::size_t>(bank)]);
    // The log is cleared after the bank click, so the checks see only what the row choice sends
    // and stores.
    Forget();
  }
  // A double click on the name of row `row` and `name` typed over it, Enter: false when no
  // rename box opened.
  bool Rename(GridKind kind, int row, const QString& name) {
    const QPoint at = Row(kind, row);
    input::DoubleClick(grids->view(kind)->viewport(), at);
    QLineEdit* box = nullptr;
    // The last visible line edit among the view's children is taken as the rename box. If none is
    // visible, no editor opened.
    for (QLineEdit* open : grids->view(kind)->findChildren<QLineEdit*>())
      if (open->isVisible()) box = open;
    if (box == nullptr) return false;
    // Ctrl+A selects the old name, so the typed text replaces it rather than being added to it.
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, name);
    input::Key(box, Qt::Key_Return);
    return true;
  }
  void Forget() {
    out.sysex.clear();
    stored.clear();
    requests.clear();
  }
  std::vector<BlockRef> stored;  // blocks the model was given as the chosen record
  Subscription watch;
  std::vector<std::pair<BufferRequest, int>> requests;
  std::unique_ptr<GridPanel> grids;
};

// Builds an initial part with only its part type byte changed to `mode`.
ByteString PartWithMode(std::uint8_t mode) {
  ByteString part = InitialPart();
  part[kPartTypeOffset] = mode;
  return part;
}
}  // namespace

class BankSelectionTest : public QObject {
  Q_OBJECT
 private slots:
  void toneRowSendsReferenceOfItsBank() {
    Rig rig;
    // Part 1 is current, so the reference goes to part 1. Its address has third byte 0x11, where
    // part 9 in drumRowReference uses 0x19.
    rig.state.model.image().Current.CurrentPart = 1;
    ByteString tone = InitialTone();
    SetName(tone, kToneNameOffset, "Chosen Tone");
    rig.state.model.image().ToneBanks[3][5].Data = tone;
    rig.ChooseBank(GridKind::Tone, 3);

    rig.ChooseRow(GridKind::Tone, 5);

    // PartReferenceOfTone(3, 5) is {2, 0, 5}. Code 2 goes at offset 00, and page 0 with number 5
    // at offset 01. The same three bytes open the buffer part.
    const std::vector<DataSet> expected{{{0x01, 0x00, 0x11, 0x00}, {0x02}}, {{0x01, 0x00, 0x11, 0x01}, {0x00, 0x05}}};
    QCOMPARE(rig.out.DataSets(), expected);
    QCOMPARE(rig.state.model.image().Buffer.PartTones[1], tone);
    QCOMPARE(rig.state.model.image().Buffer.PartToneNames[1], std::string("Chosen Tone "));
    const ByteString& part = rig.state.model.image().Buffer.Parts[1];
    QCOMPARE(ByteString(part.begin(), part.begin() + 3), (ByteString{0x02, 0x00, 0x05}));
    QCOMPARE(rig.stored, std::vector<BlockRef>{(BlockRef{BlockKind::PartTone, 1, 0})});
    // A preset tone is then fetched back from the instrument.
    QCOMPARE(rig.requests, (std::vector<std::pair<BufferRequest, int>>{{BufferRequest::PartTone, 1}}));
  }

  // Bank 0 gives code 0 and page 0. Preset banks pair up: banks 1 and 2 share code 1, and banks 3
  // and 4 share code 2, with page 0 for the odd bank and page 1 for the even one. For example,
  // bank 4 gives code (4+1)/2 = 2 and page 1.
  void toneBankCodes_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("page");
    QTest::newRow("user") << 0 << 0 << 0;
    QTest::newRow("preset 1") << 1 << 1 << 0;
    QTest::newRow("preset 2") << 2 << 1 << 1;
    QTest::newRow("preset 3") << 3 << 2 << 0;
    QTest::newRow("preset 4") << 4 << 2 << 1;
  }
  void toneBankCodes() {
    QFETCH(int, bank);
    QFETCH(int, code);
    QFETCH(int, page);
    QCOMPARE(PartReferenceOfTone(bank, 9), (PartReferenceBytes{std::uint8_t(code), std::uint8_t(page), 9}));
  }

  void userToneIsNotFetchedBack() {
    Rig rig;
    // Bank 2 is chosen first, so the change back to bank 0 is a real switch and not the starting
    // value.
    rig.ChooseBank(GridKind::Tone, 2);
    rig.ChooseBank(GridKind::Tone, 0);
    QCOMPARE(rig.state.model.image().Current.CurrentToneBank, 0);
    rig.ChooseRow(GridKind::Tone, 3);
    QCOMPARE(rig.state.model.image().Current.CurrentToneNumber, 3);
    QVERIFY(rig.requests.empty());
  }

  // Rows 0 and 1 are the user kits U01 and U02, with first byte 0 and third byte equal to the row.
  // Rows 2 to 12, P01 to P11, have first byte 1 and third byte row minus 2. Rows 13 to 21, P12 to
  // P20, have first byte 2 and third byte row minus 13: for example, row 21 gives 2 and 8.
  void drumRowReference_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("third");
    QTest::newRow("U01") << 0 << 0 << 0;
    QTest::newRow("U02") << 1 << 0 << 1;
    QTest::newRow("P01") << 2 << 1 << 0;
    QTest::newRow("P11") << 12 << 1 << 10;
    QTest::newRow("P12") << 13 << 2 << 0;
    QTest::newRow("P20") << 21 << 2 << 8;
  }
  void drumRowReference() {
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, third);
    Rig rig;
    rig.state.model.image().Current.CurrentPart = 9;
    rig.Show(GridKind::Drum);
    // The log is cleared after Show, so anything sent when the grid appears is not counted as part
    // of the row choice.
    rig.Forget();
    rig.ChooseRow(GridKind::Drum, row);
    const std::vector<DataSet> expected{{{0x01, 0x00, 0x19, 0x00}, {std::uint8_t(first)}},
                                        {{0x01, 0x00, 0x19, 0x01}, {0x00, std::uint8_t(third)}}};
    QCOMPARE(rig.out.DataSets(), expected);
  }

  void drumRowCopiesKitIntoCurrentTemporaryKit() {
    Rig rig;
    rig.state.model.image().Current.CurrentDrumKit = 1;
    auto& kit = rig.state.model.image().DrumKits[4];
    // Each block is filled with its own byte value b+1, at its own size, so a block copied into
    // the wrong place would not compare equal.
    for (int b = 0; b < kDrumBlocksPerKit; ++b) kit.Blocks[std::size_t(b)] = ByteString(DrumBlockSize(b), std::uint8_t(b + 1));
    rig.Show(GridKind::Drum);
    rig.Forget();
    rig.ChooseRow(GridKind::Drum, 4);
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      QCOMPARE(rig.state.model.image().Buffer.DrumKitBlocks[std::size_t(DrumKitBlockIndex(1, b))], kit.Blocks[std::size_t(b)]);
    // Each of the five blocks goes in on its own.
    QCOMPARE(rig.stored.size(), std::size_t{5});
    QCOMPARE(rig.stored[4], (BlockRef{BlockKind::TempDrumBlock, 1, 4}));
  }

  void drumRowWithMissingKitAsksForPresetContents() {
    Rig rig;
    std::vector<int> built;
    // The hook stands in for building the preset contents. It only logs the row it was asked for.
    rig.state.files.buildPresetDrumKit = [&built](int row) { built.push_back(row); };
    rig.Show(GridKind::Drum);
    rig.Forget();
    rig.ChooseRow(GridKind::Drum, 7);
    QCOMPARE(built, std::vector<int>{7});
    QVERIFY(rig.stored.empty());  // still no kit: nothing is copied
  }

  void performanceRowTakesCommonAndPartsAndSwitchesInstrument() {
    Rig rig;
    Instrument& inst = rig.state.model.image();
    PerformanceRecord& record = inst.PerformanceBanks[1][40];
    StorePerformanceCommon(record, InitialPerformanceCommon());
    SetName(record.Common, 0, "Big Strings");
    // Odd parts get mode 1 and even parts mode 0, so every part differs from the initial part.
    for (int p = 0; p < kPartCount; ++p) record.Parts[std::size_t(p)] = PartWithMode(p % 2 ? 1 : 0);

    rig.ChooseBank(GridKind::Performance, 1);
    QCOMPARE(inst.Current.CurrentPerformanceBank, 1);
    rig.ChooseRow(GridKind::Performance, 40);

    QCOMPARE(inst.Current.CurrentPerformanceNumber, 40);
    QCOMPARE(inst.Buffer.PerformanceCommon, record.Common);
    QCOMPARE(inst.Buffer.Parts[3], record.Parts[3]);
    QCOMPARE(rig.stored.size(), std::size_t{17});  // common and 16 parts through the model
    // The performance number 40 is sent at offset 0x1A, after the bank 1 at offset 0x19.
    const std::vector<DataSet> expected{{{0x00, 0x00, 0x00, 0x19}, {0x01}}, {{0x00, 0x00, 0x00, 0x1A}, {40}}};
    QCOMPARE(rig.out.DataSets(), expected);
  }

  void performanceWithoutCommonGivesInitialCommon() {
    Rig rig;
    rig.Show(GridKind::Performance);
    // Row 2 has no common data, so the buffer gets the initial common in its place.
    rig.ChooseRow(GridKind::Performance, 2);
    QCOMPARE(rig.state.model.image().Current.CurrentPerformanceNumber, 2);
    QCOMPARE(rig.state.model.image().Buffer.PerformanceCommon, InitialPerformanceCommon());
  }

  void unnamedUserBankTakesPresetNames() {
    Rig rig;
    Instrument& inst = rig.state.model.image();
    // Only preset bank 1 has names. The user bank starts unnamed.
    for (int i = 0; i < kBankSize; ++i) inst.PerformanceBanks[1][std::size_t(i)].Name = "Preset " + std::to_string(i);
    rig.Show(GridKind::Performance);
    rig.Forget();
    input::Click(rig.grids->bankButtons(GridKind::Performance)[0]);
    QCOMPARE(inst.PerformanceBanks[0][127].Name, std::string("Preset 127"));
    QCOMPARE(rig.grids->model(GridKind::Performance)->index(127, BankGridModel::kNameColumn).data().toString().trimmed(),
             QStringLiteral("Preset 127"));
    // Switching to the unnamed user bank copies the preset names into it, and sends only the bank
    // number 0.
    QCOMPARE(rig.out.DataSets(), (std::vector<DataSet>{{{0x00, 0x00, 0x00, 0x19}, {0x00}}}));
    rig.out.sysex.clear();
    // With the last argument false, selecting bank 1 sends nothing.
    SelectPerformanceBankData(rig.state, 1, false);
    QVERIFY(rig.out.sysex.empty());
  }

  void renameStoresNameInUserRecords() {
    Rig rig;
    Instrument& inst = rig.state.model.image();
    // Performance 3, tone 4 and kit 1 are given data so that they can take a name. Tone 5 is left
    // without any.
    StorePerformanceCommon(inst.PerformanceBanks[0][3], InitialPerformanceCommon());
    StoreToneData(inst.ToneBanks[0][4], InitialTone());
    inst.DrumKits[1].Blocks[0] = ByteString(kDrumBlock0Size, 0);

    QVERIFY(rig.Rename(GridKind::Performance, 3, QStringLiteral("Warm Pad")));
    QVERIFY(rig.Rename(GridKind::Tone, 4, QStringLiteral("A much too long name")));
    // A character a keyboard does not type into the box (a tab) becomes a blank.
    QVERIFY(RenameUserRecord(rig.state, RenameTarget::DrumKit, 1, "My\tKit"));
    // Names are padded with blanks to 12 characters and cut at 12, so "A much too long name"
    // becomes "A much too l".
    QCOMPARE(NameAt(inst.PerformanceBanks[0][3].Common, 0), std::string("Warm Pad    "));
    QCOMPARE(inst.PerformanceBanks[0][3].Name, std::string("Warm Pad    "));
    QCOMPARE(inst.ToneBanks[0][4].Name, std::string("A much too l"));
    QCOMPARE(NameAt(inst.ToneBanks[0][4].Data, kToneNameOffset), std::string("A much too l"));
    QCOMPARE(inst.DrumKits[1].Name(), std::string("My Kit      "));
    // A record without data and a preset kit cannot take a name.
    const std::string unnamed = inst.ToneBanks[0][5].Name;
    // The rename box opens for tone 5, but with no data behind it the name stays as it was.
    QVERIFY(rig.Rename(GridKind::Tone, 5, QStringLiteral("x")));
    QCOMPARE(inst.ToneBanks[0][5].Name, unnamed);
    QVERIFY(!rig.Rename(GridKind::Drum, 2, QStringLiteral("x")));  // no rename box opens
    QVERIFY(!RenameUserRecord(rig.state, RenameTarget::Tone, 5, "x"));
    QVERIFY(!RenameUserRecord(rig.state, RenameTarget::DrumKit, 2, "x"));
  }

  void gridNumbersAndEditableCells() {
    Rig rig;
    Instrument& inst = rig.state.model.image();
    BankGridModel tones(rig.state, GridKind::Tone);
    // Bank 3 counts on from the end of bank 2: row 0 is 2 × 128 + 1 = 257 and row 127 is 384.
    inst.Current.CurrentToneBank = 3;
    QCOMPARE(tones.index(0, 0).data().toString(), QStringLiteral("257"));
    QCOMPARE(tones.index(127, 0).data().toString(), QStringLiteral("384"));
    QVERIFY(!(tones.flags(tones.index(0, 1)) & Qt::ItemIsEditable));
    inst.Current.CurrentToneBank = 0;
    // User bank numbers are three digits with leading zeros, so row 8 shows "009". Only the name
    // column of user rows is editable.
    QCOMPARE(tones.index(8, 0).data().toString(), QStringLiteral("009"));
    QVERIFY(tones.flags(tones.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(tones.flags(tones.index(0, 0)) & Qt::ItemIsEditable));

    BankGridModel drums(rig.state, GridKind::Drum);
    // The drum grid has 22 rows: the user kits U01 and U02, then P01 to P20. Only the user rows
    // can be renamed.
    QCOMPARE(drums.rowCount(), 22);
    QCOMPARE(drums.index(1, 0).data().toString(), QStringLiteral("U02"));
    QCOMPARE(drums.index(2, 0).data().toString(), QStringLiteral("P01"));
    QCOMPARE(drums.index(21, 0).data().toString(), QStringLiteral("P20"));
    QVERIFY(drums.flags(drums.index(1, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(drums.flags(drums.index(2, 1)) & Qt::ItemIsEditable));
  }

  void currentCellColours() {
    Rig rig;
    BankGridModel grid(rig.state, GridKind::Performance);
    // Only the current cell gets the highlight colours. Once the current cell moves to row 5, row
    // 4 goes back to the plain colours.
    grid.SetCurrentCell(grid.index(4, 1));
    QCOMPARE(grid.index(4, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 64, 0));
    QCOMPARE(grid.index(4, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));
    grid.SetCurrentCell(grid.index(5, 1));
    QCOMPARE(grid.index(4, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(grid.index(4, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 224, 192));
  }

  void commandLinePath_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    // A four-character text and an empty one give no path. A plain name is kept as it is, and
    // quotes around a path with blanks are removed.
    QTest::newRow("four characters") << "a.rb" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("plain") << "x.rbf" << "x.rbf";
    QTest::newRow("quoted with blanks") << "\"/tmp/My Sounds.rbf\"" << "/tmp/My Sounds.rbf";
  }
  void commandLinePath() {
    QFETCH(QString, text);
    QFETCH(QString, path);
    // value_or turns a missing path into an empty QString, so both kinds of result compare in one
    // column.
    QCOMPARE(CommandLinePath(text).value_or(QString()), path);
  }
};

QTEST_MAIN(BankSelectionTest)
#include "BankSelectionTest.moc"
