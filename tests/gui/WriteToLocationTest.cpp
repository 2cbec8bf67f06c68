// The write window: the buffer's tone under a typed name into a user location, its bank file
// record rewritten and its message sent by the simple send window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/library/WriteToLocationWindow.h"
#include "files/BankFileStore.h"
#include "sim/SimMemory.h"

using namespace patchora;

namespace input = test::input;

class WriteToLocationTest : public QObject {
  Q_OBJECT
 private slots:
  void aToneWrittenToLocationTen() {
    QTemporaryDir dir;
    AppState state;
    test::StringOutput out;
    ManualScheduler clock;
    state.SetOutput(&out);
    state.clock = &clock;
    FillInitialMemory(state.model.image());
    BankFileStore store(state.model.image(), dir.path().toStdString());
    QVERIFY(store.WriteUserBankFile(UserBank::Tones));
    state.files.writeUserRecord = [&store](UserLocationKind kind, int index) { return store.WriteUserRecord(kind, index); };
    state.model.Select(Selection::CurrentPart, 2, nullptr);
    const ByteString fileBefore = ReadWholeFile(store.PathOf(ToneBankFileName(0))).value();

    WriteToLocationWindow window(state, UserLocationKind::Tone);
    QCOMPARE(window.windowTitle(), QStringLiteral("Write Tone to RS"));
    QCOMPARE(window.locations()->count(), 128);
    QVERIFY(window.locations()->item(9)->text().startsWith(QStringLiteral("010 ")));
    // Without a location only the prompt turns bold.
    QVERIFY(input::ClickButton(&window, QStringLiteral("Write")));
    QVERIFY(window.prompt()->font().bold());
    QVERIFY(out.strings.empty());

    input::ReplaceText(window.nameBox(), QStringLiteral("Lead"));
    QVERIFY(input::ClickCellAfterWheel(window.locations(), window.locations()->model()->index(9, 0)));
    QVERIFY(input::ClickButton(&window, QStringLiteral("Write")));
    const ByteString& tone = state.model.image().Buffer.PartTones[2];
    QCOMPARE(QString::fromStdString(NameAt(tone, kToneNameOffset)), QStringLiteral("Lead        "));
    QCOMPARE(state.model.image().ToneBanks[0][9].Data, tone);
    const ByteString file = ReadWholeFile(store.PathOf(ToneBankFileName(0))).value();
    QCOMPARE(ByteString(file.begin() + 432, file.begin() + 480), tone);
    QCOMPARE(ByteString(file.begin(), file.begin() + 432), ByteString(fileBefore.begin(), fileBefore.begin() + 432));
    QCOMPARE(ByteString(file.begin() + 480, file.end()), ByteString(fileBefore.begin() + 480, fileBefore.end()));

    QVERIFY(clock.RunUntil([&] { return !out.strings.empty(); }, std::chrono::seconds(1)));
    clock.AdvanceBy(std::chrono::milliseconds(200));
    QCOMPARE(out.strings.size(), std::size_t{1});
    QCOMPARE(out.strings[0].size(), std::size_t{60});
    const Dt1Message sent = ParseDt1(out.strings[0]);
    QVERIFY(sent.ok());
    QCOMPARE(sent.address, (SysexAddress{0x05, 0x09, 0x00, 0x00}));
  }
};

QTEST_MAIN(WriteToLocationTest)
#include "WriteToLocationTest.moc"
