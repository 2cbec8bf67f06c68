// The drum map window: the three templates for the current kit, editing of sounds, levels,
// ports and channels, auditioning, and saving files that load back unchanged.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/AppState.h"
#include "core/BlockSizes.h"
#include "editors/DrumMapWindow.h"
#include "files/AtomicFile.h"
#include "files/PresetDrumKits.h"

using namespace patchora;
using test::RecordingOutput;
using Column = DrumMapWindow::Column;

namespace {

// Temporary kit 1 is GM kit P12 ("12 STANDART 1"); the keyboard plays part 3.
struct MapRig {
  MapRig() {
    state.SetOutput(&out);
    state.keyboardPart = [] { return 2; };
    const auto preset = PresetDrumKitRow(13);
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      state.model.StoreBlock({BlockKind::TempDrumBlock, 0, b}, preset->Blocks[static_cast<std::size_t>(b)], nullptr);
    window.choosePath = [this](const QString& proposed) {
      proposals << proposed;
      return dir.filePath(proposed + QStringLiteral(".drm"));
    };
  }
  QString Cell(int row, int column) const { return window.grid()->item(row, column)->text(); }
  DrumMapRecord& Record(int row) {
    return window.map().has_value()
               ? const_cast<DrumMap&>(*window.map()).Records[static_cast<std::size_t>(window.shownRecords()[row])]
               : dummy;
  }
  ByteString Saved() {
    if (!window.Save()) return {};
    return ReadWholeFile(dir.filePath(proposals.last() + QStringLiteral(".drm")).toStdString()).value_or(ByteString{});
  }
  AppState state;
  RecordingOutput out;
  QTemporaryDir dir;
  QStringList proposals;
  DrumMapWindow window{state};
  DrumMapRecord dummy{};
};

}  // namespace

class DrumMapEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void saveDoesNothingBeforeATemplate() {
    MapRig rig;
    QVERIFY(!rig.window.Save());
    QVERIFY(rig.proposals.isEmpty());
  }

  void theGm64TemplateShowsNotes35To98() {
    MapRig rig;
    rig.window.templateAction(DrumMapTemplate::Gm64)->trigger();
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
    QCOMPARE(file.size(), std::size_t{1630});
    QCOMPARE(ByteString(file.begin(), file.begin() + 10), (ByteString{'D', '1', '0', '1', 0, 64, 0, 0, 0, 24}));
  }

  void theGm88TemplateShows88RowsOf128Records() {
    MapRig rig;
    rig.window.BuildTemplate(DrumMapTemplate::Gm88);
    QCOMPARE(rig.window.grid()->rowCount(), 88);
    for (int row = 0; row < 88; ++row)
      QCOMPARE(rig.Record(row)[kDrumRecordOutputNote], std::uint8_t(21 + row));
    QCOMPARE(rig.Saved().size(), std::size_t{3230});
  }

  void typedSoundsAndLevelsAreCutAndClamped() {
    MapRig rig;
    rig.window.BuildTemplate(DrumMapTemplate::Gm64);
    rig.window.show();
    rig.window.EditSound(2);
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
      rig.window.EditLevel(4, Column::kLevel3);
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
    rig.window.BuildTemplate(DrumMapTemplate::Gm64);
    std::unique_ptr<QMenu> output(rig.window.BuildOutputMenu(4));
    const auto entries = output->actions();
    QCOMPARE(entries[0]->text(), QStringLiteral("(Depends on Cub Midi Setup)"));
    QCOMPARE(entries[4]->text(), QStringLiteral("Midi Port 3"));
    QCOMPARE(entries.last()->menu()->title(), QStringLiteral("Apply to All from 5 to 64"));
    entries[4]->trigger();
    QCOMPARE(rig.Cell(4, Column::kOutput), QStringLiteral("2"));
    QCOMPARE(rig.Record(4)[kDrumRecordPort], std::uint8_t(2));
    QCOMPARE(rig.Record(5)[kDrumRecordPort], std::uint8_t(0));

    std::unique_ptr<QMenu> channels(rig.window.BuildChannelMenu(4));
    QCOMPARE(channels->actions().last()->menu()->title(), QStringLiteral("Apply to All from 5 to 64"));
    channels->actions().last()->menu()->actions()[9]->trigger();  // "Chn 10" for rows 5-64
    for (int row = 0; row < 64; ++row)
      QCOMPARE(rig.Record(row)[kDrumRecordChannel], std::uint8_t(row < 4 ? 2 : 9));
    QCOMPARE(rig.Cell(63, Column::kChannel), QStringLiteral("10"));
  }

  void pressingANumberOrLevelCellAuditionsTheNote() {
    MapRig rig;
    rig.window.BuildTemplate(DrumMapTemplate::Gm64);
    const int row = 38 - 35;
    rig.window.ChooseChannel(row, 10, false);
    rig.window.PressCell(row, Column::kLevel2);
    rig.window.ReleaseCell();
    rig.window.PressCell(row, Column::kNumber);
    rig.window.ReleaseCell();
    rig.window.PressCell(row, Column::kSound);  // other columns send nothing
    rig.window.ReleaseCell();
    using Short = std::array<std::uint8_t, 3>;
    QCOMPARE(rig.out.shorts,
             (std::vector<Short>{{0x99, 38, 90}, {0x89, 38, 90}, {0x99, 38, 127}, {0x89, 38, 127}}));
  }

  void savedTemplatesLoadBackUnchanged() {
    for (DrumMapTemplate kind : {DrumMapTemplate::Gm64, DrumMapTemplate::Gm88, DrumMapTemplate::Expanded}) {
      MapRig rig;
      rig.window.BuildTemplate(kind);
      rig.window.ChooseChannel(1, 4, true);
      rig.window.ChoosePort(2, 7, false);
      const ByteString file = rig.Saved();
      QVERIFY(!file.empty());
      DrumMapWindow again(rig.state);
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
