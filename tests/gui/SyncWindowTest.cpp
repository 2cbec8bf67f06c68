// The whole program against its simulated instrument: File > Sync with Instrument... beside a
// tone bank file, after two tones changed on the instrument. Compare lists exactly those two,
// each cell named for a screen reader; their arrows are turned with the mouse and with the
// keys; Apply sends only their blocks, reads them back, and Edit > Undo puts the instrument's
// tones back in one step.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <fstream>

#include "BoxInput.h"
#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "core/SysexCodec.h"
#include "editors/sync/SyncTableModel.h"
#include "editors/sync/SyncWindow.h"
#include "files/DataFiles.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

void WriteFile(const QString& path, const ByteString& bytes) {
  std::ofstream f(path.toStdString(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

test::ProgramStart SyncStart() {
  test::ProgramStart start;
  start.keepSent = true;
  start.shown = true;
  return start;
}

struct Rig : test::ProgramRig {
  Rig() : ProgramRig(SyncStart()) {}
  // Lets events run and the program's clock go on (the paced send ticks on it) until `done`.
  bool Wait(const std::function<bool()>& done) {
    return test::Pump([&] {
      clock.AdvanceBy(std::chrono::milliseconds(20));
      return done();
    }, std::chrono::seconds(20));
  }
  SyncWindow* Open() {
    if (!Menu({QStringLiteral("&File"), QStringLiteral("S&ync with Instrument...")})) return nullptr;
    auto* window = qobject_cast<SyncWindow*>(main().editorWindow(kSyncEditor));
    return window != nullptr && window->isVisible() ? window : nullptr;
  }
  // Whether the instrument's user tone `n` is `bytes`.
  bool Holds(int n, const ByteString& bytes) { return instrument().ToneBanks[0][static_cast<std::size_t>(n)].Data == bytes; }
};

QString Cell(QTableView* table, int row, int column, int role = Qt::DisplayRole) {
  return table->model()->index(row, column).data(role).toString();
}

}  // namespace

class SyncWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void listsTheTwoChangedTonesAndAppliesOnlyThemUndoably() {
    Rig rig;
    const Instrument file = rig.instrument();
    const QString path = rig.dir.filePath(QStringLiteral("tones.rtb"));
    WriteFile(path, BuildFileImage(file, "rtb"));
    // Two tones change on the instrument, as edited on its panel.
    ByteString changed4 = file.ToneBanks[0][4].Data;
    changed4[20] ^= 1;
    ByteString changed9 = file.ToneBanks[0][9].Data;
    changed9[kToneNameOffset] = changed9[kToneNameOffset] == 'Q' ? 'R' : 'Q';
    rig.instrument().ToneBanks[0][4].Data = changed4;
    rig.instrument().ToneBanks[0][9].Data = changed9;

    SyncWindow* window = rig.Open();
    QVERIFY(window != nullptr);
    window->chooseFile = [&] { return path; };
    QVERIFY2(!window->compareButton()->isEnabled(), "no file yet");
    QVERIFY(input::ClickButton(window, QStringLiteral("Choose &File...")));
    QVERIFY(window->compareButton()->isEnabled());
    QVERIFY(input::ChooseItem(window->area(), QStringLiteral("User tones")));
    rig.ClearSent();
    input::Click(window->compareButton());
    QVERIFY(rig.Wait([&] { return window->status()->text() == QLatin1String("2 of 128 slots differ."); }));
    QVERIFY2(rig.Sent().empty(), "comparing sent a data set");

    QTableView* table = window->table();
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(Cell(table, 0, SyncTableModel::kLocationColumn), QStringLiteral("U:005"));
    QCOMPARE(Cell(table, 1, SyncTableModel::kLocationColumn), QStringLiteral("U:010"));
    QCOMPARE(Cell(table, 1, SyncTableModel::kInstrumentColumn),
             QString::fromLatin1(reinterpret_cast<const char*>(changed9.data()) + kToneNameOffset, kNameLength).trimmed());
    QCOMPARE(Cell(table, 1, SyncTableModel::kTargetColumn), QString::fromStdString(file.ToneBanks[0][9].Name).trimmed());
    // What a screen reader says: each column's name, the state in words, the arrow as a direction.
    QCOMPARE(table->model()->headerData(SyncTableModel::kArrowColumn, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Direction"));
    QCOMPARE(Cell(table, 0, SyncTableModel::kStateColumn, Qt::AccessibleTextRole),
             QStringLiteral("differs (no last known state) (1 byte)"));
    QCOMPARE(Cell(table, 0, SyncTableModel::kArrowColumn, Qt::AccessibleTextRole), QStringLiteral("skip"));

    // Row 1's arrow by the mouse, row 2's from the keyboard (Right onto the arrow, then Left).
    input::ClickCell(table, table->model()->index(0, SyncTableModel::kArrowColumn));
    QCOMPARE(Cell(table, 0, SyncTableModel::kArrowColumn, Qt::AccessibleTextRole), QStringLiteral("to the instrument"));
    QCOMPARE(Cell(table, 0, SyncTableModel::kArrowColumn), QStringLiteral("<-"));
    input::ClickCell(table, table->model()->index(1, SyncTableModel::kInstrumentColumn));
    input::Key(table, Qt::Key_Right);
    QCOMPARE(table->currentIndex().column(), int(SyncTableModel::kArrowColumn));
    input::Key(table, Qt::Key_Right);
    QCOMPARE(Cell(table, 1, SyncTableModel::kArrowColumn, Qt::AccessibleTextRole), QStringLiteral("to the file"));
    input::Key(table, Qt::Key_Left);
    QCOMPARE(Cell(table, 1, SyncTableModel::kArrowColumn, Qt::AccessibleTextRole), QStringLiteral("to the instrument"));

    rig.ClearSent();
    input::Click(window->applyButton());
    QVERIFY(rig.Wait([&] { return window->status()->text().endsWith(QLatin1String("verified.")); }));
    QCOMPARE(window->status()->text(), QStringLiteral("2 slots sent to the instrument and verified."));
    const auto sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{2});
    QCOMPARE(sent[0].first, AddressOf({BlockKind::UserTone, 4, 0}));
    QCOMPARE(sent[1].first, AddressOf({BlockKind::UserTone, 9, 0}));
    QVERIFY(rig.Holds(4, file.ToneBanks[0][4].Data));
    QVERIFY(rig.Holds(9, file.ToneBanks[0][9].Data));
    QCOMPARE(ReadWholeFile(path.toStdString()), std::optional<ByteString>(BuildFileImage(file, "rtb")));

    // One step undoes the sync: the instrument holds its own tones again.
    QVERIFY(rig.Undo(QStringLiteral("Sync with Instrument")));
    QVERIFY(rig.Wait([&] { return rig.Holds(4, changed4) && rig.Holds(9, changed9); }));
  }

  void aToneGoingToTheFileIsWrittenThereAndNothingIsSent() {
    Rig rig;
    Instrument file = rig.instrument();
    file.ToneBanks[0][7].Data[33] ^= 1;
    const QString path = rig.dir.filePath(QStringLiteral("mine.rtb"));
    WriteFile(path, BuildFileImage(file, "rtb"));
    SyncWindow* window = rig.Open();
    QVERIFY(window != nullptr);
    QVERIFY(window->SetTarget(path));
    input::Click(window->compareButton());
    QVERIFY(rig.Wait([&] { return window->status()->text().startsWith(QLatin1String("1 of ")); }));
    QTableView* table = window->table();
    QCOMPARE(table->model()->rowCount(), 1);
    input::ClickCell(table, table->model()->index(0, SyncTableModel::kArrowColumn));
    input::Key(table, Qt::Key_Space);
    QCOMPARE(Cell(table, 0, SyncTableModel::kArrowColumn, Qt::AccessibleTextRole), QStringLiteral("to the file"));
    rig.ClearSent();
    input::Click(window->applyButton());
    QVERIFY(rig.Wait([&] { return window->status()->text().contains(QLatin1String("written to")); }));
    QVERIFY(rig.Sent().empty());
    Instrument expected = file;
    expected.ToneBanks[0][7] = rig.instrument().ToneBanks[0][7];
    QCOMPARE(ReadWholeFile(path.toStdString()), std::optional<ByteString>(BuildFileImage(expected, "rtb")));
    QCOMPARE(table->model()->rowCount(), 0);  // the file now equals the instrument
  }
};

QTEST_MAIN(SyncWindowTest)
#include "SyncWindowTest.moc"
