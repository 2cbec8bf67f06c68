// The write window: the buffer's tone under a typed name into a user location, its bank file
// record rewritten and its message sent by the simple send window.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/library/WriteToLocationWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "kit/ClickableLabel.h"
#include "files/BankFileStore.h"
#include "sim/SimMemory.h"
#include "transfer/MidiSetupWindow.h"

using namespace patchora;

namespace input = test::input;

namespace {

// What a write to a user location asked and how it was answered.
struct Asked {
  bool shown = false;
  QString text;
};

// The tone editor's WRITE, "Dark Choir" typed, user location `location` chosen and Write
// clicked; a question that shows is answered with `answer` (a button of the box), after
// ticking "Don't ask again" when `dontAsk` says so. Returns the write window, or nullptr.
WriteToLocationWindow* WriteDarkChoir(test::ProgramRig& rig, int location, QMessageBox::ButtonRole answer, Asked& asked,
                                      bool dontAsk = false) {
  if (!rig.SelectPart(0)) return nullptr;
  QWidget* editor = rig.main().editorWindow(kToneEditor);
  if (editor == nullptr || !input::ClickButton(editor, QStringLiteral("WRITE"))) return nullptr;
  auto* window = qobject_cast<WriteToLocationWindow*>(QApplication::activeModalWidget());
  if (window == nullptr) return nullptr;
  input::ReplaceText(window->nameBox(), QStringLiteral("Dark Choir"));
  if (!input::ClickCellAfterWheel(window->locations(), window->locations()->model()->index(location, 0))) return nullptr;
  asked.shown = input::WithModal<QMessageBox>([&] { input::ClickButton(window, QStringLiteral("Write")); },
                                              [&](QMessageBox* box) {
                                                asked.text = box->text();
                                                if (dontAsk) input::ClickBox(box->checkBox());
                                                for (QAbstractButton* b : box->buttons())
                                                  if (box->buttonRole(b) == answer) {
                                                    input::Click(b);
                                                    break;
                                                  }
                                              });
  return window;
}

QString ToneName(test::ProgramRig& rig, int location) {
  return QString::fromStdString(rig.program().ToneBanks[0][static_cast<std::size_t>(location)].Name).trimmed();
}

}  // namespace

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

  // Over the whole program: a write over a named user tone asks once, naming both records
  // ("Replace U:005 ... with Dark Choir?"); Replace writes and says so in the status bar, Cancel
  // leaves the record and the window; the initial tone or a location never filled asks nothing.
  void replaceQuestion_data() {
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("held");  // "named", "initial", "empty"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("written");
    QTest::newRow("named tone, Replace") << 4 << "named" << int(QMessageBox::AcceptRole) << true << true;
    QTest::newRow("named tone, Cancel") << 4 << "named" << int(QMessageBox::RejectRole) << true << false;
    QTest::newRow("initial tone") << 5 << "initial" << int(QMessageBox::AcceptRole) << false << true;
    QTest::newRow("location never filled") << 6 << "empty" << int(QMessageBox::AcceptRole) << false << true;
  }
  void replaceQuestion() {
    QFETCH(int, location);
    QFETCH(QString, held);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, written);
    test::ProgramRig rig;
    ToneRecord& record = rig.program().ToneBanks[0][static_cast<std::size_t>(location)];
    if (held == QLatin1String("initial")) StoreToneData(record, InitialTone());
    if (held == QLatin1String("empty")) record = {};
    const ByteString before = record.Data;
    const QString oldName = ToneName(rig, location);
    QVERIFY(held != QLatin1String("named") || !oldName.isEmpty());

    Asked asked;
    WriteToLocationWindow* window = WriteDarkChoir(rig, location, QMessageBox::ButtonRole(answer), asked);
    QVERIFY(window != nullptr);
    QCOMPARE(asked.shown, asks);
    if (asks)
      QCOMPARE(asked.text, QStringLiteral("Replace U:%1 %2 with Dark Choir?").arg(location + 1, 3, 10, QLatin1Char('0')).arg(oldName));
    if (written) {
      QCOMPARE(ToneName(rig, location), QStringLiteral("Dark Choir"));
      QCOMPARE(rig.main().statusBar()->currentMessage(), QStringLiteral("Written to U:%1").arg(location + 1, 3, 10, QLatin1Char('0')));
      // The part keeps its tone reference: a write stores the tone, it does not move the part.
      const ByteString reference(rig.program().Buffer.Parts[0].begin(), rig.program().Buffer.Parts[0].begin() + 3);
      QVERIFY(reference != (ByteString{0, 0, static_cast<std::uint8_t>(location)}));
    } else {
      QCOMPARE(rig.program().ToneBanks[0][static_cast<std::size_t>(location)].Data, before);
      QVERIFY(window->isVisible());
      QVERIFY(rig.main().statusBar()->currentMessage().isEmpty());
      QVERIFY(input::ClickButton(window, QStringLiteral("Cancel")));
    }
  }

  // "Don't ask again" is kept in the settings file: after a restart a write over a named tone
  // asks nothing, until the MIDI setup window's box turns the question back on.
  void dontAskAgainIsKeptAcrossARestart() {
    test::ProgramRig rig;
    Asked asked;
    QVERIFY(WriteDarkChoir(rig, 4, QMessageBox::AcceptRole, asked, true) != nullptr);
    QVERIFY(asked.shown);
    QCOMPARE(ToneName(rig, 4), QStringLiteral("Dark Choir"));
    QVERIFY(rig.Exit());

    rig.Start();
    const QString named = ToneName(rig, 7);
    QVERIFY(!named.isEmpty() && named != QLatin1String("Dark Choir"));
    Asked again;
    QVERIFY(WriteDarkChoir(rig, 7, QMessageBox::RejectRole, again) != nullptr);
    QVERIFY(!again.shown);
    QCOMPARE(ToneName(rig, 7), QStringLiteral("Dark Choir"));

    MidiSetupWindow* setup = rig.app->midiSetup();
    QVERIFY(input::ClickBarEntry(&rig.main(), QStringLiteral("&Midi Setup ")));
    QVERIFY(setup->isVisible());
    QVERIFY(!setup->askReplaceBox()->isChecked());
    input::ClickBox(setup->askReplaceBox());
    QVERIFY(setup->askReplaceBox()->isChecked());
    setup->hide();
    Asked turnedOn;
    WriteToLocationWindow* window = WriteDarkChoir(rig, 9, QMessageBox::RejectRole, turnedOn);
    QVERIFY(window != nullptr);
    QVERIFY(turnedOn.shown);
    QVERIFY(input::ClickButton(window, QStringLiteral("Cancel")));
  }
};

QTEST_MAIN(WriteToLocationTest)
#include "WriteToLocationTest.moc"
