// The drum map window: the three templates for the current kit, editing of sounds, levels,
// ports and channels, auditioning, and saving files that load back unchanged.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "core/BlockSizes.h"
#include "editors/drums/DrumMapWindow.h"
#include "files/AtomicFile.h"
#include "files/PresetDrumKits.h"

using namespace patchora;
using test::RecordingOutput;
using Column = DrumMapWindow::Column;

namespace {

namespace input = test::input;

// The default branch covers `Expanded`, the only other template used here.
const char* TemplateEntry(DrumMapTemplate kind) {
  switch (kind) {
    case DrumMapTemplate::Gm64: return "Drum Map GM 64 Note";
    case DrumMapTemplate::Gm88: return "Drum Map GM 88 Note";
    default: return "Drum Map Expanded";
  }
}

// Temporary kit 1 is GM kit P12 ("12 STANDART 1"); the keyboard plays part 3.
struct MapRig : test::FormRig {
  // Temporary kit 0 takes the preset's blocks, and the keyboard plays part 3, which the channel
  // column shows as 3 and stores as 2.
  MapRig() {
    state.keyboard.keyboardPart = [] { return 2; };
    const auto preset = PresetDrumKitRow(13);
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      state.model.StoreBlock({BlockKind::TempDrumBlock, 0, b}, preset->Blocks[static_cast<std::size_t>(b)], nullptr);
    // Every save records its proposed name and writes to that name plus ".drm" in the temporary
    // folder.
    window.choosePath = [this](const QString& proposed) {
      proposals << proposed;
      return dir.filePath(proposed + QStringLiteral(".drm"));
    };
  }
  QString Cell(int row, int column) const { return window.grid()->item(row, column)->text(); }
  // A template chosen from the "&Create Cubase Drum Map" menu, the window wide enough to show
  // every column.
  void Template(DrumMapTemplate kind) {
    // The grid is given the sum of all column widths plus a margin, so no column is cut off.
    int width = 0;
    for (int c = 0; c < DrumMapWindow::kColumnCount; ++c) width += window.grid()->columnWidth(c);
    window.resize(width + 80, 600);
    QVERIFY(input::ChooseMenu(&window, {"&Create Cubase Drum Map", TemplateEntry(kind)}));
  }
  // Where a person points at a cell of the grid, wheeled into sight first.
  QPoint At(int row, int column) {
    QTableWidget* grid = window.grid();
    const QModelIndex index = grid->model()->index(row, column);
    // An empty point is returned when the row cannot be wheeled into sight.
    if (!input::WheelUntilShown(grid, index)) return {};
    return input::CellCentre(grid, index);
  }
  QWidget* cells() const { return window.grid()->viewport(); }
  // A choice from the pop-up menu of a channel or output cell.
  bool Choose(int row, int column, const QStringList& path) { return input::ClickAndChoose(cells(), path, At(row, column)); }
  QString ToEnd(int row) const {
    // Rows are counted from 1 in the text; row 4 of 64 gives "Apply to All from 5 to 64".
    return QStringLiteral("Apply to All from %1 to %2").arg(row + 1).arg(window.grid()->rowCount());
  }
  // "&Save Cubase Drum Map As..." of the File menu.
  bool Save() { return input::ChooseMenu(&window, {"&File", "&Save Cubase Drum Map As..."}); }
  // Grid rows go through `shownRecords` to the record index, since GM 88 shows 88 of 128 records.
  // Without a map the zeroed `dummy` comes back, so checks fail without crashing.
  DrumMapRecord& Record(int row) {
    return window.map().has_value()
               ? const_cast<DrumMap&>(*window.map()).Records[static_cast<std::size_t>(window.shownRecords()[row])]
               : dummy;
  }
  ByteString Saved() {
    const qsizetype asked = proposals.size();
    // Empty when the save fails or proposes no new name, as before any template.
    if (!Save() || proposals.size() != asked + 1) return {};
    return ReadWholeFile(dir.filePath(proposals.last() + QStringLiteral(".drm")).toStdString()).value_or(ByteString{});
  }
  QTemporaryDir dir;
  QStringList proposals;
  DrumMapWindow window{state};
  DrumMapRecord dummy{};
  test::MessageCatcher catcher;  // answers the confirmation each save shows
};

}  // namespace

class DrumMapEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void saveDoesNothingBeforeATemplate() {
    MapRig rig;
    rig.Save();
    QVERIFY(rig.proposals.isEmpty());
    QVERIFY(QDir(rig.dir.path()).isEmpty());
  }

  // Row 0 is note 35 (B0) and row 63 note 98 (D6); sound names are padded to 11 characters.
  void theGm64TemplateShowsNotes35To98() {
    MapRig rig;
    rig.Template(DrumMapTemplate::Gm64);
    QVERIFY(rig.window.templateAction(DrumMapTemplate::Gm64)->isChecked());
    QCOMPARE(rig.window.grid()->rowCount(), 64);
    QCOMPARE(rig.Cell(0, Column::kInputNote), QStringLiteral("B0"));
    QCOMPARE(rig.Cell(0, Column::kSound), QStringLiteral("Mix Kick   "));
    QCOMPARE(rig.Cell(63, Column::kOutputNote), QStringLiteral("D6"));
    QCOMPARE(rig.Cell(0, Column::kChannel), QStringLiteral("3"));
    QCOMPARE(rig.Cell(0, Column::kLevel1), QStringLiteral("70"));
    // A name longer than 11 characters is cut.
    QCOMPARE(rig.Cell(42 - 35, Column::kSound), QStringLiteral("Close HiHat"));
    const ByteString file = rig.Saved();
    QCOMPARE(rig.proposals, QStringList{QStringLiteral("STANDARD 1")});
    QCOMPARE(rig.catcher.texts,
             QStringList{QStringLiteral("Cubase Drum Map File created in: \n") + rig.dir.filePath(QStringLiteral("STANDARD 1.drm"))});
    // A GM 64 file is 1630 bytes, beginning with "D101".
    QCOMPARE(file.size(), std::size_t{1630});
    QCOMPARE(ByteString(file.begin(), file.begin() + 10), (ByteString{'D', '1', '0', '1', 0, 64, 0, 0, 0, 24}));
  }

  void theGm88TemplateShows88RowsOf128Records() {
    MapRig rig;
    rig.Template(DrumMapTemplate::Gm88);
    QCOMPARE(rig.window.grid()->rowCount(), 88);
    for (int row = 0; row < 88; ++row)
      QCOMPARE(rig.Record(row)[kDrumRecordOutputNote], std::uint8_t(21 + row));
    QCOMPARE(rig.Saved().size(), std::size_t{3230});
  }

  void typedSoundsAndLevelsAreCutAndClamped() {
    MapRig rig;
    rig.Template(DrumMapTemplate::Gm64);
    // A press on a sound opens its box with the name selected.
    input::Click(rig.cells(), Qt::LeftButton, rig.At(2, Column::kSound));
    QVERIFY(rig.window.editBox()->isVisible());
    QVERIFY(rig.window.editBox()->hasSelectedText());
    QTest::keyClicks(rig.window.editBox(), QStringLiteral("Long Sound Name"));
    QCOMPARE(rig.Cell(2, Column::kSound), QStringLiteral("Long Sound "));
    QCOMPARE(DrumMapSoundName(rig.Record(2)), std::string("Long Sound "));

    const struct {
      const char* typed;
      const char* shown;
      std::uint8_t stored;
    } levels[] = {{"200", "127", 127}, {"-5", "0", 0}, {"64", "64", 64}, {"abc", "abc", 0}};
    for (const auto& l : levels) {
      input::DoubleClick(rig.cells(), rig.At(4, Column::kLevel3));
      QVERIFY(rig.window.editBox()->isVisible());
      QTest::keyClicks(rig.window.editBox(), QString::fromLatin1(l.typed));
      QCOMPARE(rig.window.editBox()->text(), QString::fromLatin1(l.shown));
      QCOMPARE(rig.Record(4)[kDrumRecordLevel3], l.stored);
      QCOMPARE(rig.Cell(4, Column::kLevel3), QString::number(l.stored));
    }
    QTest::keyClick(rig.window.editBox(), Qt::Key_Return);
    QVERIFY(!rig.window.editBox()->isVisible());
  }

  void portsAndChannelsFromTheirMenus() {
    MapRig rig;
    rig.Template(DrumMapTemplate::Gm64);
    // Row 4 is note 39; its last entry offers the rows from 5 to the end.
    const auto entries = input::PopupEntries(rig.cells(), Qt::LeftButton, rig.At(4, Column::kOutput));
    QVERIFY(entries.size() > 3);
    QCOMPARE(entries[0].first, QStringLiteral("(Depends on Cub Midi Setup)"));
    QCOMPARE(entries[3].first, QStringLiteral("Midi Port 3"));
    QCOMPARE(entries.last().first, QStringLiteral("Apply to All from 5 to 64"));
    QVERIFY(rig.Choose(4, Column::kOutput, {"Midi Port 3"}));
    // "Midi Port 3" stores and shows 2; row 5 keeps port 0.
    QCOMPARE(rig.Cell(4, Column::kOutput), QStringLiteral("2"));
    QCOMPARE(rig.Record(4)[kDrumRecordPort], std::uint8_t(2));
    QCOMPARE(rig.Record(5)[kDrumRecordPort], std::uint8_t(0));

    const auto channels = input::PopupEntries(rig.cells(), Qt::LeftButton, rig.At(4, Column::kChannel));
    QVERIFY(!channels.isEmpty());
    QCOMPARE(channels.last().first, QStringLiteral("Apply to All from 5 to 64"));
    // The submenu sets rows 4-63 to channel 10, stored 9; rows 0-3 keep 2.
    QVERIFY(rig.Choose(4, Column::kChannel, {"Apply to All from 5 to 64", "Chn 10"}));
    for (int row = 0; row < 64; ++row)
      QCOMPARE(rig.Record(row)[kDrumRecordChannel], std::uint8_t(row < 4 ? 2 : 9));
    QCOMPARE(rig.Cell(63, Column::kChannel), QStringLiteral("10"));
  }

  void pressingANumberOrLevelCellAuditionsTheNote() {
    MapRig rig;
    rig.Template(DrumMapTemplate::Gm64);
    // Row 3 is note 38; on channel 10 notes go out as 0x99 and end as 0x89.
    const int row = 38 - 35;
    QVERIFY(rig.Choose(row, Column::kChannel, {"Chn 10"}));
    // The press on the sound sends nothing; it leaves the sound's edit box open as the window
    // goes away at the end.
    for (int column : {int(Column::kLevel2), int(Column::kNumber), int(Column::kSound)})
      input::Click(rig.cells(), Qt::LeftButton, rig.At(row, column));
    QVERIFY(rig.window.editBox()->isVisible());
    using Short = std::array<std::uint8_t, 3>;
    QCOMPARE(rig.out.shorts,
             (std::vector<Short>{{0x99, 38, 90}, {0x89, 38, 90}, {0x99, 38, 127}, {0x89, 38, 127}}));
  }

  void savedTemplatesLoadBackUnchanged() {
    for (DrumMapTemplate kind : {DrumMapTemplate::Gm64, DrumMapTemplate::Gm88, DrumMapTemplate::Expanded}) {
      MapRig rig;
      rig.Template(kind);
      // Channel 4 from row 1 to the end and port 7 on row 2 make the saved file differ from the
      // template.
      QVERIFY(rig.Choose(1, Column::kChannel, {rig.ToEnd(1), "Chn 4"}));
      QVERIFY(rig.Choose(2, Column::kOutput, {"Midi Port 7"}));
      const ByteString file = rig.Saved();
      QVERIFY(!file.empty());
      DrumMapWindow again(rig.state);
      // A new window loads the saved bytes; every cell and a new serialization must match the
      // first.
      QVERIFY(again.LoadImage(file, kind));
      QCOMPARE(again.grid()->rowCount(), rig.window.grid()->rowCount());
      for (int row = 0; row < again.grid()->rowCount(); ++row)
        for (int c = 0; c < DrumMapWindow::kColumnCount; ++c)
          QCOMPARE(again.grid()->item(row, c)->text(), rig.Cell(row, c));
      QCOMPARE(SerializeDrumMap(*again.map()), file);
    }
  }
};

QTEST_MAIN(DrumMapEditorTest)
#include "DrumMapEditorTest.moc"
