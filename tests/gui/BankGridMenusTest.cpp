// The right-click menus of the user performance and tone grids: copy and paste of whole user
// records in memory, and sending a record to the edit buffer through the editing model.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/GridPanel.h"
#include "core/Names.h"
#include "editors/library/BankGridMenus.h"
#include "sim/SimMemory.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

struct Rig : test::FormRig {
  Rig() : FormRig(Memory::Whole) {
    for (int n = 0; n < kBankSize; ++n) {
      // Only bank 0 is named, as "User n" for tones and "Perf n" for performances, so that a name
      // later shows which record was copied, pasted or sent.
      auto& tone = state.model.image().ToneBanks[0][static_cast<std::size_t>(n)];
      SetName(tone.Data, kToneNameOffset, "User " + std::to_string(n));
      // The cached Name is read back from the data bytes, so it carries the padding NameAt gives:
      // "User 2" reads back as "User 2" followed by six blanks, as the paste test expects.
      tone.Name = NameAt(tone.Data, kToneNameOffset);
      auto& perf = state.model.image().PerformanceBanks[0][static_cast<std::size_t>(n)];
      SetName(perf.Common, kPerformanceNameOffset, "Perf " + std::to_string(n));
      perf.Name = NameAt(perf.Common, kPerformanceNameOffset);
    }
    // At 320 by 480 only part of a 128-row bank fits, so Row must scroll to reach rows such as
    // 126.
    grids.resize(320, 480);
  }
  // Collects the visible texts of a context menu so that a whole menu can be checked with one
  // QCOMPARE.
  static QStringList Texts(const QList<input::MenuEntry>& entries) {
    QStringList texts;
    for (const input::MenuEntry& e : entries) texts << e.text;
    return texts;
  }
  BankGridView* Show(GridKind kind) {
    grids.ShowGrid(kind);
    input::Show(&grids);
    return grids.view(kind);
  }
  // The centre of the name cell of grid row `row`, scrolled into sight by wheel turns.
  QPoint Row(GridKind kind, int row) {
    // Gives up after 100 wheel turns. A turn of 120 scrolls up when the row lies above the
    // viewport, and a turn of -120 scrolls down otherwise.
    BankGridView* view = grids.view(kind);
    const QModelIndex index = view->model()->index(row, BankGridModel::kNameColumn);
    for (int turns = 0; turns < 100 && !view->viewport()->rect().contains(view->visualRect(index)); ++turns)
      input::Wheel(view->viewport(), view->visualRect(index).top() < 0 ? 120 : -120);
    return view->visualRect(index).center();
  }
  // Members are built in declaration order, so grids exists before menus takes a reference to it.
  GridPanel grids{state};
  BankGridMenus menus{state, grids};
};

}  // namespace

class BankGridMenusTest : public QObject {
  Q_OBJECT
 private slots:
  // Each tone and performance row of the user bank gets a menu, while a preset bank row gets none.
  void menusOfTheUserBanksOnly() {
    Rig rig;
    QWidget* tones = rig.Show(GridKind::Tone)->viewport();
    const auto tone = input::ContextMenuEntries(tones, rig.Row(GridKind::Tone, 3));
    QCOMPARE(Rig::Texts(tone), (QStringList{QStringLiteral("CATEGORY"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                            QStringLiteral("&Send To Buffer"), QStringLiteral("Compare..."),
                                            QStringLiteral("Favourite in Catalogue"), QStringLiteral("Tag in Catalogue...")}));
    // Entry 2 is "&Paste", and it stays disabled while the tone clipboard is empty.
    QVERIFY(!tone.at(2).enabled);  // nothing to paste yet
    QCOMPARE(rig.state.model.image().Current.CurrentToneNumber, 0);  // a right click chooses nothing
    QWidget* performances = rig.Show(GridKind::Performance)->viewport();
    const auto perf = input::ContextMenuEntries(performances, rig.Row(GridKind::Performance, 7));
    // Here "Send To Buffer" has no accelerator; in the performance grid it opens a submenu, as the
    // send test shows.
    QCOMPARE(Rig::Texts(perf), (QStringList{QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("Send To Buffer"),
                                            QStringLiteral("Compare..."), QStringLiteral("Favourite in Catalogue"),
                                            QStringLiteral("Tag in Catalogue...")}));
    QCOMPARE(rig.state.model.image().Current.CurrentPerformanceNumber, 0);
    // Button 1 switches the performance grid to the preset bank, which the next check confirms.
    input::Click(rig.grids.bankButtons(GridKind::Performance)[1]);  // the preset bank
    QCOMPARE(rig.state.model.image().Current.CurrentPerformanceBank, 1);
    // An empty entry list means the right click opened no menu at all.
    QVERIFY(input::ContextMenuEntries(performances, rig.Row(GridKind::Performance, 7)).isEmpty());
  }

  // Three copied tones pasted at row 126 reach only rows 126 and 127. The third one, "User 4",
  // falls past the end of the 128-row bank and is dropped.
  void copiedTonesPasteFromTheRowOnAndStopAtTheBankEnd() {
    Rig rig;
    QWidget* tones = rig.Show(GridKind::Tone)->viewport();
    // Rows 2-4 selected by a click and a shift-click, copied from a right click on row 3.
    input::Click(tones, Qt::LeftButton, rig.Row(GridKind::Tone, 2));
    input::Click(tones, Qt::LeftButton, rig.Row(GridKind::Tone, 4), Qt::ShiftModifier);
    QVERIFY(input::ChooseContextMenu(tones, {QStringLiteral("&Copy")}, rig.Row(GridKind::Tone, 3)));
    // The clipboard holds one record per selected row, whichever row took the right click.
    QCOMPARE(rig.state.clipboard.List(ClipKind::Tone).size(), std::size_t{3});
    // A click on row 126 alone selects it; the paste goes from there on.
    input::Click(tones, Qt::LeftButton, rig.Row(GridKind::Tone, 126));
    // The sysex log is cleared here, so the next check sees only what the paste sends.
    rig.out.sysex.clear();
    QVERIFY(input::ChooseContextMenu(tones, {QStringLiteral("&Paste")}, rig.Row(GridKind::Tone, 126)));
    QCOMPARE(QString::fromStdString(rig.state.model.image().ToneBanks[0][126].Name), QStringLiteral("User 2      "));
    QCOMPARE(QString::fromStdString(rig.state.model.image().ToneBanks[0][127].Name), QStringLiteral("User 3      "));
    QVERIFY(rig.out.sysex.empty());  // the bank in memory only
  }

  // In a filtered grid the selected rows stand for the records they show.
  void aFilteredSelectionCopiesItsOwnRecords() {
    Rig rig;
    BankGridView* view = rig.Show(GridKind::Tone);
    input::Click(rig.grids.filterBox(GridKind::Tone));
    input::Type(rig.grids.filterBox(GridKind::Tone), QStringLiteral("user 12"));
    // The filter text "user 12" keeps 9 of the 128 rows.
    QCOMPARE(view->model()->rowCount(), 9);  // 12 and 120-127
    // In the filtered view, rows 1 and 2 are User 120 and User 121, not the bank rows 1 and 2.
    input::Click(view->viewport(), Qt::LeftButton, rig.Row(GridKind::Tone, 1));
    input::Click(view->viewport(), Qt::LeftButton, rig.Row(GridKind::Tone, 2), Qt::ShiftModifier);
    QVERIFY(input::ChooseContextMenu(view->viewport(), {QStringLiteral("&Copy")}, rig.Row(GridKind::Tone, 2)));
    const auto& copied = rig.state.clipboard.List(ClipKind::Tone);
    QCOMPARE(copied.size(), std::size_t{2});
    // The clipboard entries are raw tone data, so their names are read at the tone name offset.
    QCOMPARE(QString::fromStdString(NameAt(copied[0], kToneNameOffset)), QStringLiteral("User 120    "));
    QCOMPARE(QString::fromStdString(NameAt(copied[1], kToneNameOffset)), QStringLiteral("User 121    "));
  }

  // Sending a performance with its parts puts out 17 messages, the common and 16 parts, and leaves
  // a single undo step.
  void sendingAPerformanceWithPartsIsOneStep() {
    Rig rig;
    QWidget* performances = rig.Show(GridKind::Performance)->viewport();
    rig.out.sysex.clear();
    // The entry list is a path: the submenu first, then its item.
    QVERIFY(input::ChooseContextMenu(performances, {QStringLiteral("Send To Buffer"), QStringLiteral("Pe&rformance + 16 Parts")},
                                         rig.Row(GridKind::Performance, 9)));
    QCOMPARE(rig.out.sysex.size(), std::size_t{17});
    QCOMPARE(QString::fromStdString(NameAt(rig.state.model.image().Buffer.PerformanceCommon, 0)), QStringLiteral("Perf 9      "));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    // Part 2 is made the current part, so the tone sent next lands in part 2 of the buffer.
    rig.state.model.Select(Selection::CurrentPart, 2, nullptr);
    QWidget* tones = rig.Show(GridKind::Tone)->viewport();
    QVERIFY(input::ChooseContextMenu(tones, {QStringLiteral("&Send To Buffer")}, rig.Row(GridKind::Tone, 11)));
    QCOMPARE(QString::fromStdString(rig.state.model.image().Buffer.PartToneNames[2]), QStringLiteral("User 11     "));
  }
};

QTEST_MAIN(BankGridMenusTest)
#include "BankGridMenusTest.moc"
