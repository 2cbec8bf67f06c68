// The write-buffers window: the performance, the ticked drum kits and the ticked part tones
// written in that order, a tone line sent to the user tone clicked for it, and no write at all
// without a performance location.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/library/WriteBuffersWindow.h"
#include "transfer/SimpleSendWindow.h"
#include "editors/library/WriteToLocationWindow.h"
#include "files/BankFileStore.h"
#include "sim/SimMemory.h"

using namespace patchora;

namespace {

namespace input = test::input;

// The tick box of tone line `line` or drum kit line `kit`, clicked.
bool TickToneLine(WriteBuffersWindow& window, int line) {
  // Column 0 of each tone line holds its tick box. The click goes to that cell through ClickCheck,
  // whose result the tests check with QVERIFY.
  return input::ClickCheck(window.toneLines(), window.toneLines()->model()->index(line, 0));
}
// This is the same click on the drum kit list. Row `kit` is the kit's 0-based line, so
// TickKit(window, 1) ticks the second kit.
bool TickKit(WriteBuffersWindow& window, int kit) {
  return input::ClickCheck(window.kitLines(), window.kitLines()->model()->index(kit, 0));
}

// Bytes 6 to 9 of a sent message are read as its four-byte address, so the message must be at
// least 10 bytes long. The test matches these addresses against the locations it expects, in send
// order.
SysexAddress AddressOf(const ByteString& message) { return {message[6], message[7], message[8], message[9]}; }

// Members are built in declaration order, and `store` is built from `dir` and `state`. Those two
// must therefore stay declared above it.
struct Rig {
  QTemporaryDir dir;
  AppState state;
  test::StringOutput out;
  ManualScheduler clock;
  BankFileStore store{state.model.image(), dir.path().toStdString()};
  // Each (kind, index) that the window asks the files to write is added here in call order, so the
  // order of writes can be compared as well as the set.
  std::vector<std::pair<UserLocationKind, int>> records;

  Rig() {
    state.SetOutput(&out);
    state.clock = &clock;
    // Memory is filled first, and the user bank files are then written from it. This gives later
    // single-record writes existing files to update.
    FillInitialMemory(state.model.image());
    for (UserBank bank : {UserBank::Performances, UserBank::Tones, UserBank::DrumKits}) store.WriteUserBankFile(bank);
    // The hook first notes the call and then passes it on to the store. The window's writes
    // therefore still reach the files, and the hook returns the store's result.
    state.files.writeUserRecord = [this](UserLocationKind kind, int index) {
      records.emplace_back(kind, index);
      return store.WriteUserRecord(kind, index);
    };
  }
  // Lets the simple send window send everything it was given.
  void SendAll() {
    // Sends wait on the manual clock, so time is moved on before pumping. Pumping then goes on
    // until no SimpleSendWindow is still visible.
    clock.AdvanceBy(std::chrono::seconds(2));
    test::Pump([] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<SimpleSendWindow*>(w) != nullptr && w->isVisible()) return false;
      return true;
    });
  }
};

}  // namespace

class WriteBuffersTest : public QObject {
  Q_OBJECT
 private slots:
  void withoutPerformanceLocationNothingIsWritten() {
    Rig rig;
    const Instrument before = rig.state.model.image();
    WriteBuffersWindow window(rig.state);
    QCOMPARE(window.windowTitle(), QStringLiteral("Write Buffers to RS"));
    // Every control says what it is.
    for (QWidget* control : window.findChildren<QWidget*>()) {
      // Line edits, check boxes and item views each need an accessible name. Header views are left
      // out, although they are item views too.
      if (qobject_cast<QLineEdit*>(control) || (qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QHeaderView*>(control)) || qobject_cast<QCheckBox*>(control))
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
    // All 16 tone lines are checked for accessible text on their tick cell.
    for (int p = 0; p < 16; ++p) QVERIFY(!window.toneLines()->item(p, 0)->data(Qt::AccessibleTextRole).toString().isEmpty());
    QVERIFY(TickToneLine(window, 0));
    QVERIFY(TickKit(window, 0));
    QCOMPARE(window.toneLines()->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(window.kitLines()->item(0, 0)->checkState(), Qt::Checked);
    test::MessageCatcher catcher;
    QVERIFY(input::ClickButton(&window, QStringLiteral("Write")));
    // QTRY_COMPARE is used because the message box may only appear once the event loop runs after
    // the click.
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Select new Performance location!")});
    rig.SendAll();
    // With no performance location chosen, nothing is sent and no record is written. The tone and
    // performance images are also left as they were.
    QVERIFY(rig.out.strings.empty());
    QVERIFY(rig.records.empty());
    QCOMPARE(rig.state.model.image().ToneBanks[0][0].Data, before.ToneBanks[0][0].Data);
    QCOMPARE(rig.state.model.image().PerformanceBanks[0][0].Common, before.PerformanceBanks[0][0].Common);
  }

  void performanceThenKitsThenTonesToTheirLocations() {
    Rig rig;
    const Instrument before = rig.state.model.image();
    WriteBuffersWindow window(rig.state);
    // The performance list offers 128 user locations.
    QCOMPARE(window.performanceBank()->count(), 128);
    QCOMPARE(window.performanceBank()->toolTip(), QStringLiteral("Performance User Bank"));
    QCOMPARE(window.toneBank()->toolTip(), QStringLiteral("Tone User Bank"));
    QCOMPARE(window.toneLines()->rowCount(), 16);
    // Column 1 shows a line's tone target, counted from 1 in three digits, so row 3 shows "004".
    QCOMPARE(window.toneLines()->item(3, 1)->text(), QStringLiteral("004"));
    const QString partToneName = QString::fromStdString(NameAt(rig.state.model.image().Buffer.PartTones[3], kToneNameOffset)).trimmed();
    QCOMPARE(window.toneLines()->item(3, 2)->text(), partToneName);

    QVERIFY(input::ClickCellAfterWheel(window.performanceBank(), window.performanceBank()->model()->index(5, 0)));
    input::ReplaceText(window.performanceName(), QStringLiteral("Song"));
    QVERIFY(TickKit(window, 1));
    QVERIFY(input::ClickCellAfterWheel(window.kitLines(), window.kitLines()->model()->index(1, 2)));
    QTest::keyClick(window.kitName(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window.kitName(), QStringLiteral("Kit Two"));
    // Line 4 (part 4) goes to the user tone clicked in the list, under a typed name.
    QVERIFY(TickToneLine(window, 3));
    QTest::mouseClick(window.toneLines()->viewport(), Qt::LeftButton, {},
                      window.toneLines()->visualItemRect(window.toneLines()->item(3, 2)).center());
    QCOMPARE(window.toneName()->text(), partToneName);
    // Clicking bank row 39 makes it the target of the selected line. ToneTarget gives 39, and the
    // line shows it plus one as "040".
    QVERIFY(input::ClickCellAfterWheel(window.toneBank(), window.toneBank()->model()->index(39, 0)));
    QCOMPARE(window.ToneTarget(3), 39);
    QCOMPARE(window.toneLines()->item(3, 1)->text(), QStringLiteral("040"));
    QTest::keyClick(window.toneName(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window.toneName(), QStringLiteral("Lead"));
    QCOMPARE(window.toneLines()->item(3, 2)->text(), QStringLiteral("Lead"));
    QVERIFY(TickToneLine(window, 7));  // part 8 stays on user tone 8

    QVERIFY(input::ClickButton(&window, QStringLiteral("Write")));
    rig.SendAll();

    // Order: performance, drum kit 2 (five blocks), the tones in part order.
    const std::vector<std::pair<UserLocationKind, int>> records{{UserLocationKind::Performance, 5},
                                                                 {UserLocationKind::DrumKit, 1},
                                                                 {UserLocationKind::Tone, 39},
                                                                 {UserLocationKind::Tone, 7}};
    QCOMPARE(rig.records, records);
    // Each address pairs with a record in order. Performance 5 shows as 0x05 in its second byte,
    // and tone 39 as 0x27. The kit's five blocks differ only in the third byte, 0 to 4.
    const std::vector<SysexAddress> sent{{0x04, 0x05, 0x00, 0x00}, {0x06, 0x01, 0x00, 0x00}, {0x06, 0x01, 0x01, 0x00},
                                         {0x06, 0x01, 0x02, 0x00}, {0x06, 0x01, 0x03, 0x00}, {0x06, 0x01, 0x04, 0x00},
                                         {0x05, 0x27, 0x00, 0x00}, {0x05, 0x07, 0x00, 0x00}};
    QCOMPARE(rig.out.strings.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) QCOMPARE(AddressOf(rig.out.strings[i]), sent[i]);
    // The performance message is 87 + 16 × 45 = 807 bytes.
    QCOMPARE(rig.out.strings[0].size(), std::size_t{87 + 16 * 45});

    const Instrument& inst = rig.state.model.image();
    // Typed names are padded with spaces to 12 characters, so "Song" is stored with 8 trailing
    // spaces.
    QCOMPARE(inst.PerformanceBanks[0][5].Name, std::string("Song        "));
    QCOMPARE(inst.PerformanceBanks[0][5].Parts[15], inst.Buffer.Parts[15]);
    QCOMPARE(inst.DrumKits[1].Name(), std::string("Kit Two     "));
    QCOMPARE(inst.DrumKits[0].Name(), before.DrumKits[0].Name());
    QCOMPARE(QString::fromStdString(NameAt(inst.Buffer.PartTones[3], kToneNameOffset)), QStringLiteral("Lead        "));
    QCOMPARE(inst.ToneBanks[0][39].Data, inst.Buffer.PartTones[3]);
    QCOMPARE(inst.ToneBanks[0][7].Data, inst.Buffer.PartTones[7]);
    // The line's first target, user tone 4, is untouched.
    QCOMPARE(inst.ToneBanks[0][3].Data, before.ToneBanks[0][3].Data);
    // In the tone bank file each record takes 48 bytes, so record 39 lies at bytes 1872 to 1919.
    const ByteString toneFile = ReadWholeFile(rig.store.PathOf(ToneBankFileName(0))).value();
    QCOMPARE(ByteString(toneFile.begin() + 39 * 48, toneFile.begin() + 40 * 48), inst.Buffer.PartTones[3]);
  }

  void theWriteWindowsSecondButtonOpensIt() {
    Rig rig;
    QWidget parent;
    auto* window = WriteToLocation(rig.state, UserLocationKind::Tone, &parent);
    // The QPointer goes null when the window is deleted. This lets QTRY_VERIFY wait until the
    // click has closed and removed it.
    QPointer<WriteToLocationWindow> guard(window);
    QPushButton* buffers = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Write Buffers")) buffers = b;
    QVERIFY(buffers != nullptr && buffers->isEnabled());
    input::Click(buffers);
    QTRY_VERIFY(guard.isNull());
    // The buffers window is looked for under the same parent that the closed write window had.
    auto* opened = parent.findChild<WriteBuffersWindow*>();
    QVERIFY(opened != nullptr && opened->isVisible());
  }
};

QTEST_MAIN(WriteBuffersTest)
#include "WriteBuffersTest.moc"
