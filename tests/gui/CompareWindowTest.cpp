// The whole program against its simulated instrument, used with the mouse and keys: the
// compare window opened from the Edit menu sets the edit buffer's tone beside a user tone or a
// SysEx backup, marks the differing rows, keeps only those on request, and copies a value into
// the edit buffer, which reaches the instrument and is undone with Ctrl+Z.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <fstream>

#include "EditorRigs.h"
#include "BoxInput.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "core/SysexCodec.h"
#include "editors/compare/CompareSideBox.h"
#include "editors/compare/CompareWindow.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

const BlockRef kPartTone1{BlockKind::PartTone, 0};
constexpr int kUserTone = 4;  // user tone 5
constexpr int kCutoffDelta = 17;

using input::ChooseItem;
using input::TypeNumber;

void WriteFile(const QString& path, const ByteString& bytes) {
  std::ofstream f(path.toStdString(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Rig : test::ProgramRig {
  Rig() {
    input::Show(&main());
    // User tone 5 is the edit buffer's tone of part 1 but for its cutoff.
    stored = program().Buffer.PartTones[0];
    stored[kToneCutoffOffset] = static_cast<std::uint8_t>((stored[kToneCutoffOffset] + kCutoffDelta) & 0x7F);
    model().StoreBlock({BlockKind::UserTone, kUserTone}, stored, nullptr);
  }
  CompareWindow* Open() {
    if (!input::ChooseMenu(&main(), {QStringLiteral("&Edit"), QStringLiteral("Compare...")})) return nullptr;
    auto* window = qobject_cast<CompareWindow*>(main().editorWindow(kCompareEditor));
    return window != nullptr && window->isVisible() ? window : nullptr;
  }
  // The table's row showing `label` (after the filter), -1 when none does.
  static int RowOf(QTableView* table, const QString& label) {
    for (int r = 0; r < table->model()->rowCount(); ++r)
      if (table->model()->index(r, CompareTableModel::kParameterColumn).data().toString() == label) return r;
    return -1;
  }
  ByteString stored;
};

}  // namespace

class CompareWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void copiesOneValueIntoTheEditBufferAndUndoesIt() {
    Rig rig;
    QVERIFY(test::Pump([&] { return rig.Same(kPartTone1); }));
    const ByteString before = rig.program().Buffer.PartTones[0];
    CompareWindow* window = rig.Open();
    QVERIFY(window != nullptr);

    // A: the edit buffer's part 1; B: user tone 5.
    CompareSideBox* a = window->side(0);
    CompareSideBox* b = window->side(1);
    QVERIFY(ChooseItem(a->placeBox(), QStringLiteral("Edit buffer")));
    TypeNumber(a->numberBox(), 1);
    QVERIFY(ChooseItem(b->placeBox(), QStringLiteral("User")));
    TypeNumber(b->numberBox(), kUserTone + 1);
    QVERIFY2(b->titleLabel()->text().startsWith(QStringLiteral("User tone 5")), qPrintable(b->titleLabel()->text()));
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("1 difference"));

    // Every row shown, the differing one marked in its own column; then only that one.
    QTableView* table = window->table();
    const QString cutoff = QString::fromStdString(ParameterLabel(MapKind::Tone, kToneCutoffOffset));
    QVERIFY(table->model()->rowCount() > 20);
    const int row = Rig::RowOf(table, cutoff);
    QVERIFY(row >= 0);
    QCOMPARE(table->model()->index(row, CompareTableModel::kMarkColumn).data().toString(), CompareTableModel::kDiffersMark);
    QCOMPARE(table->model()->index(row, CompareTableModel::kMarkColumn).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("differs"));
    QVERIFY(table->model()->index(Rig::RowOf(table, QStringLiteral("Name")), CompareTableModel::kMarkColumn)
                .data().toString().isEmpty());
    input::ClickBox(window->onlyDifferencesBox());
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, CompareTableModel::kParameterColumn).data().toString(), cutoff);

    // Nothing copies into a user location; the selected value copies into the edit buffer.
    QPushButton* intoA = window->copyButton(0, CompareWindow::CopyScope::Selected);
    QPushButton* intoB = window->copyButton(1, CompareWindow::CopyScope::Selected);
    input::ClickCell(table, table->model()->index(0, CompareTableModel::kAColumn));
    QVERIFY(intoA->isEnabled());
    QVERIFY(!intoB->isEnabled());
    QVERIFY(!window->copyButton(1, CompareWindow::CopyScope::All)->isEnabled());
    rig.KeepSent();
    input::Click(intoA);
    QCOMPARE(int(rig.program().Buffer.PartTones[0][kToneCutoffOffset]), int(rig.stored[kToneCutoffOffset]));
    QCOMPARE(rig.program().Buffer.PartTones[0], rig.stored);
    QVERIFY(test::Pump([&] { return rig.instrument().Buffer.PartTones[0] == rig.stored; }));
    QCOMPARE(rig.tee.copy.sysex.size(), std::size_t{1});  // one parameter, one message
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("A and B are equal - 1 value copied"));
    QCOMPARE(table->model()->rowCount(), 0);

    // Ctrl+Z in the window: the old value back in the program and the instrument.
    input::Key(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.program().Buffer.PartTones[0], before);
    QVERIFY(test::Pump([&] { return rig.instrument().Buffer.PartTones[0] == before; }));
    QVERIFY(test::Pump([&] { return window->statusLabel()->text() == QStringLiteral("1 difference"); }));
  }

  // The user tone grid's row menu: that row beside the current part's tone.
  void aGridRowComparesWithTheEditBuffer() {
    Rig rig;
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&View"), QStringLiteral("Tone Banks")}));
    GridPanel* grids = rig.main().gridPanel();
    input::Click(grids->bankButtons(GridKind::Tone)[0]);  // the user bank
    BankGridView* view = grids->view(GridKind::Tone);
    const QModelIndex row = view->model()->index(kUserTone, BankGridModel::kNameColumn);
    QVERIFY(input::ChooseContextMenu(view->viewport(), {kCompareMenuText}, view->visualRect(row).center()));
    auto* window = qobject_cast<CompareWindow*>(rig.main().editorWindow(kCompareEditor));
    QVERIFY(window != nullptr && window->isVisible());
    QVERIFY2(window->side(0)->titleLabel()->text().startsWith(QStringLiteral("Edit buffer tone of part 1")),
             qPrintable(window->side(0)->titleLabel()->text()));
    QVERIFY2(window->side(1)->titleLabel()->text().startsWith(QStringLiteral("User tone 5")),
             qPrintable(window->side(1)->titleLabel()->text()));
    // Choosing the user bank loaded a tone into part 1: the two are compared row by row.
    QVERIFY(window->rows().rowCount() > 20);
  }

  void aSideFromASysexBackup() {
    Rig rig;
    CompareWindow* window = rig.Open();
    QVERIFY(window != nullptr);
    const QString path = rig.dir.filePath(QStringLiteral("backup.syx"));
    WriteFile(path, BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, 9}), rig.stored));
    CompareSideBox* b = window->side(1);
    b->chooseFile = [path] { return path; };
    QVERIFY(ChooseItem(b->sourceBox(), QStringLiteral("File (none chosen)")));
    QCOMPARE(b->sourceBox()->currentText(), QStringLiteral("File backup.syx"));
    QVERIFY(ChooseItem(b->placeBox(), QStringLiteral("User")));
    TypeNumber(b->numberBox(), 10);
    QVERIFY2(b->titleLabel()->text().startsWith(QStringLiteral("backup.syx: User tone 10")), qPrintable(b->titleLabel()->text()));
    QVERIFY(ChooseItem(window->side(0)->placeBox(), QStringLiteral("Edit buffer")));
    TypeNumber(window->side(0)->numberBox(), 1);
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("1 difference"));
    // A file is never written: only the edit buffer side takes values.
    QVERIFY(window->copyButton(0, CompareWindow::CopyScope::All)->isEnabled());
    QVERIFY(!window->copyButton(1, CompareWindow::CopyScope::All)->isEnabled());
    // A user tone the file does not hold.
    TypeNumber(b->numberBox(), 11);
    QVERIFY(window->statusLabel()->text().contains(QStringLiteral("differences")));
    QVERIFY(!window->copyButton(0, CompareWindow::CopyScope::All)->isEnabled());
  }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
