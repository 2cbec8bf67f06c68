// The right-click menus of the user performance and tone grids: copy and paste of whole user
// records in memory, and sending a record to the edit buffer through the editing model.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/AppState.h"
#include "app/GridPanel.h"
#include "core/Names.h"
#include "editors/BankGridMenus.h"
#include "sim/SimMemory.h"

using namespace patchora;

namespace {

struct Rig {
  Rig() {
    state.SetOutput(&out);
    FillInitialMemory(state.instrument);
    for (int n = 0; n < kBankSize; ++n) {
      auto& tone = state.instrument.ToneBanks[0][static_cast<std::size_t>(n)];
      SetName(tone.Data, kToneNameOffset, "User " + std::to_string(n));
      tone.Name = NameAt(tone.Data, kToneNameOffset);
      auto& perf = state.instrument.PerformanceBanks[0][static_cast<std::size_t>(n)];
      SetName(perf.Common, kPerformanceNameOffset, "Perf " + std::to_string(n));
      perf.Name = NameAt(perf.Common, kPerformanceNameOffset);
    }
  }
  QStringList Actions(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) texts << a->text();
    return texts;
  }
  AppState state;
  test::RecordingOutput out;
  GridPanel grids{state};
  BankGridMenus menus{state, grids};
};

}  // namespace

class BankGridMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void menusOfTheUserBanksOnly() {
    Rig rig;
    std::unique_ptr<QMenu> tone(rig.menus.BuildMenu(GridKind::Tone, 3));
    QVERIFY(tone);
    QCOMPARE(rig.Actions(tone.get()),
             (QStringList{QStringLiteral("CATEGORY"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                          QStringLiteral("&Send To Buffer")}));
    QVERIFY(!tone->actions().at(2)->isEnabled());  // nothing to paste yet
    QCOMPARE(rig.state.instrument.Current.CurrentToneNumber, 0);  // a right click chooses nothing
    std::unique_ptr<QMenu> perf(rig.menus.BuildMenu(GridKind::Performance, 7));
    QVERIFY(perf);
    QCOMPARE(rig.Actions(perf.get()), (QStringList{QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                                   QStringLiteral("Send To Buffer")}));
    QCOMPARE(rig.state.instrument.Current.CurrentPerformanceNumber, 0);
    rig.state.instrument.Current.CurrentPerformanceBank = 1;
    QVERIFY(!rig.menus.BuildMenu(GridKind::Performance, 7));
  }

  void copiedTonesPasteFromTheRowOnAndStopAtTheBankEnd() {
    Rig rig;
    auto* view = rig.grids.view(GridKind::Tone);
    rig.grids.ShowGrid(GridKind::Tone);
    view->selectionModel()->select(QItemSelection(view->model()->index(2, 0), view->model()->index(4, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rig.menus.CopyTones(3);
    QCOMPARE(rig.state.clipboard.List(ClipKind::Tone).size(), std::size_t{3});
    view->clearSelection();
    rig.out.sysex.clear();
    rig.menus.PasteTones(126);
    QCOMPARE(QString::fromStdString(rig.state.instrument.ToneBanks[0][126].Name), QStringLiteral("User 2      "));
    QCOMPARE(QString::fromStdString(rig.state.instrument.ToneBanks[0][127].Name), QStringLiteral("User 3      "));
    QVERIFY(rig.out.sysex.empty());  // the bank in memory only
  }

  // In a filtered grid the selected rows stand for the records they show.
  void aFilteredSelectionCopiesItsOwnRecords() {
    Rig rig;
    rig.grids.ShowGrid(GridKind::Tone);
    rig.grids.filterBox(GridKind::Tone)->setText(QStringLiteral("user 12"));
    auto* view = rig.grids.view(GridKind::Tone);
    QCOMPARE(view->model()->rowCount(), 9);  // 12 and 120-127
    view->selectionModel()->select(QItemSelection(view->model()->index(1, 0), view->model()->index(2, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rig.menus.CopyTones(121);
    const auto& copied = rig.state.clipboard.List(ClipKind::Tone);
    QCOMPARE(copied.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(NameAt(copied[0], kToneNameOffset)), QStringLiteral("User 120    "));
    QCOMPARE(QString::fromStdString(NameAt(copied[1], kToneNameOffset)), QStringLiteral("User 121    "));
  }

  void sendingAPerformanceWithPartsIsOneStep() {
    Rig rig;
    rig.out.sysex.clear();
    rig.menus.SendPerformance(9, true);
    QCOMPARE(rig.out.sysex.size(), std::size_t{17});
    QCOMPARE(QString::fromStdString(NameAt(rig.state.instrument.Buffer.PerformanceCommon, 0)), QStringLiteral("Perf 9      "));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Select(Selection::CurrentPart, 2, nullptr);
    rig.menus.SendTone(11);
    QCOMPARE(QString::fromStdString(rig.state.instrument.Buffer.PartToneNames[2]), QStringLiteral("User 11     "));
  }
};

QTEST_MAIN(BankGridMenusTest)
#include "BankGridMenusTest.moc"
