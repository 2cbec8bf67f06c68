// File > Back Up Instrument... and Restore Instrument..., chosen on the tool bar and in the
// File menu, against the built-in simulated instrument on a manual clock: the backup file is
// the instrument's whole memory, and a restore puts all of it back.
#include <QAction>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "dialogs/MessageWindow.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "sim/SimMemory.h"
#include "sim/SimulatedPort.h"
#include "transfer/TransferWindow.h"

using namespace patchora;
namespace input = patchora::test::input;
using patchora::test::Pump;

namespace {

constexpr Micros kTick{42'000};
// A read-back request's time on the cable: the read-back asks for a block no faster.
constexpr Micros kReadBackStep{5'120};

struct Rig : patchora::test::ProgramRig {
  Rig() : ProgramRig({.fetchBuffer = false}) {
    app->fileDialogs().chooseFile = [this](DataFileAction action, const DataFileKind& kind, const QString& offered) {
      asked.push_back({action, QString::fromLatin1(kind.extension.data(), qsizetype(kind.extension.size()))});
      proposed << offered;
      return answer;
    };
  }
  QWidget* ToolButton(const char* action) {
    auto* bar = main().findChild<QToolBar*>(QStringLiteral("toolBar"));
    return bar->widgetForAction(main().findChild<QAction*>(QString::fromLatin1(action)));
  }
  ByteString InstrumentDump() { return BuildMemoryDump(instrument(), program().DeviceId); }
  // Runs the receive of a backup to its end in the window it opens and closes it.
  bool BackUp(const std::function<void()>& open, QString& status, int& maximum) {
    return input::WithModal<TransferWindow>(open, [&](TransferWindow* window) {
      maximum = window->progressMaximum();
      // Each reply comes as a posted event: rounds enough for every block of the memory.
      Pump([&] { return window->cancelCaption() == QLatin1String("Exit"); }, std::chrono::seconds(60));
      status = window->statusText();
      input::Click(window->cancelButton());  // "Exit" closes it; the file dialog follows
    });
  }

  // Answers the question before a restore: its text noted, whether Cancel is its default, then
  // the button `press`.
  void AnswerRestoreQuestion(QMessageBox::StandardButton press) {
    input::AnswerNextModal([this, press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      question = box->text();
      cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
      input::Click(box->button(press));
    });
  }

  QString answer;
  std::vector<std::pair<DataFileAction, QString>> asked;
  QStringList proposed;
  QString question;
  bool cancelIsDefault = false;
};

// Changes one byte in every area of the memory, so that only a whole transfer explains it.
void ChangeEveryArea(Instrument& inst) {
  auto bump = [](ByteString& block, std::size_t at) { block[at] = std::uint8_t((block[at] + 1) % 0x80); };
  bump(inst.SystemBlock, 1);
  bump(inst.Buffer.Parts[3], 5);
  bump(inst.Buffer.PartTones[9], 20);
  bump(inst.PerformanceBanks[0][64].Parts[15], 8);
  bump(inst.ToneBanks[0][127].Data, 30);
  bump(inst.DrumKits[1].Blocks[4], 100);
}

}  // namespace

class InstrumentBackupTest : public QObject {
  Q_OBJECT
 private slots:
  // The tool bar's Back Up receives everything under one bar and saves what the instrument
  // holds, byte for byte.
  void backUpSavesTheWholeInstrument() {
    Rig rig;
    ChangeEveryArea(rig.instrument());
    rig.answer = rig.dir.filePath(QStringLiteral("whole.syx"));
    QString status;
    int maximum = 0;
    QVERIFY(rig.BackUp([&] { input::Click(rig.ToolButton("backUpAction")); }, status, maximum));
    QCOMPARE(maximum, Receiver::ProgressMaximumOf(TransferKind::Everything));
    QCOMPARE(status, QStringLiteral("WHOLE INSTRUMENT RECEIVED!"));
    QCOMPARE(rig.asked.size(), std::size_t(1));
    QCOMPARE(rig.asked[0].first, DataFileAction::Save);
    QCOMPARE(rig.asked[0].second, QStringLiteral("syx"));
    // Asked before the receive, with a name for the day in the data folder.
    QCOMPARE(rig.proposed.value(0),
             QDir(rig.dir.path()).filePath(QStringLiteral("RS backup %1.syx").arg(QDate::currentDate().toString(Qt::ISODate))));
    const auto saved = ReadWholeFile(rig.answer.toStdString());
    QVERIFY(saved.has_value());
    QVERIFY(*saved == rig.InstrumentDump());
    QVERIFY(rig.main().statusBar()->currentMessage().contains(QStringLiteral("backed up to")));
  }

  // The file is asked for first: a cancelled dialog receives nothing. Before, the whole receive
  // ran first and the file was asked for after it.
  void aBackUpWithoutAFileReceivesNothing() {
    Rig rig;
    const std::size_t answered = rig.app->simulatedPort().Instrument().Counters().requestsAnswered;
    QString status;
    int maximum = 0;
    QVERIFY(!rig.BackUp([&] { QVERIFY(input::ChooseMenu(&rig.main(), {"&File", "&Back Up Instrument..."})); }, status,
                        maximum));
    QCOMPARE(rig.asked.size(), std::size_t(1));
    QCOMPARE(rig.app->simulatedPort().Instrument().Counters().requestsAnswered, answered);
  }

  // A whole backup chosen for a restore is named in a question first, Cancel its default:
  // Cancel loads and sends nothing. Before, the sending began at once.
  void restoreAsksBeforeItOverwritesTheInstrument() {
    Rig rig;
    Instrument changed = rig.instrument();
    ChangeEveryArea(changed);
    rig.answer = rig.dir.filePath(QStringLiteral("Saturday.syx"));
    QVERIFY(WriteFileAtomically(rig.answer.toStdString(), BuildFileImage(changed, "syx")));
    const ByteString instrument = rig.InstrumentDump();
    const ByteString program = BuildFileImage(rig.program(), "syx");
    rig.AnswerRestoreQuestion(QMessageBox::Cancel);
    QVERIFY(!input::WithModal<TransferWindow>(
        [&] { QVERIFY(input::ChooseMenu(&rig.main(), {"&File", "&Restore Instrument..."})); }, [](TransferWindow*) {}));
    QVERIFY2(rig.question.startsWith(QStringLiteral("Restore the instrument from Saturday.syx?")), qPrintable(rig.question));
    QVERIFY(rig.question.contains(QStringLiteral("Everything the instrument holds is replaced")));
    QVERIFY(rig.cancelIsDefault);
    QVERIFY(rig.InstrumentDump() == instrument);
    QVERIFY(BuildFileImage(rig.program(), "syx") == program);
  }

  // Restore loads a backup and sends all of it: the instrument then holds the file exactly.
  void restoreSendsTheWholeBackup() {
    Rig rig;
    Instrument changed = rig.instrument();
    ChangeEveryArea(changed);
    const ByteString backup = BuildFileImage(changed, "syx");
    QCOMPARE(backup.size(), kInstrumentBackupLength);
    rig.answer = rig.dir.filePath(QStringLiteral("restore.syx"));
    QVERIFY(WriteFileAtomically(rig.answer.toStdString(), backup));
    QVERIFY(rig.InstrumentDump() != backup);

    QString status;
    rig.AnswerRestoreQuestion(QMessageBox::Ok);
    QVERIFY(input::WithModal<TransferWindow>([&] { input::Click(rig.ToolButton("restoreAction")); },
                                             [&](TransferWindow* window) {
                                               // The send, then its read-back, whose answers come as posted events.
                                               for (int tick = 0; tick < 40000 && window->cancelCaption() != QLatin1String("Exit"); ++tick) {
                                                 rig.clock.AdvanceBy(kReadBackStep);
                                                 QCoreApplication::processEvents();
                                               }
                                               status = window->statusText();
                                               input::Click(window->cancelButton());
                                             }));
    QCOMPARE(status, QStringLiteral("WHOLE INSTRUMENT SENT! - VERIFIED"));
    QCOMPARE(rig.asked.size(), std::size_t(1));
    QCOMPARE(rig.asked[0].first, DataFileAction::Load);
    QVERIFY(rig.InstrumentDump() == backup);
    QVERIFY(rig.main().statusBar()->currentMessage().contains(QStringLiteral("restored from")));
  }

  // A file that is not a whole backup is not sent: the transmit window never opens.
  void restoreRefusesAnythingButAWholeBackup() {
    Rig rig;
    rig.answer = rig.dir.filePath(QStringLiteral("tones.syx"));
    QVERIFY(WriteFileAtomically(rig.answer.toStdString(), BuildFileImage(rig.program(), "rtb")));
    const ByteString before = rig.InstrumentDump();
    bool transmitOpened = false;
    QString message;
    QVERIFY(input::WithModal<QDialog>([&] { input::ChooseMenu(&rig.main(), {"&File", "&Restore Instrument..."}); },
                                      [&](QDialog* dialog) {
                                        transmitOpened = qobject_cast<TransferWindow*>(dialog) != nullptr;
                                        if (auto* shown = qobject_cast<MessageWindow*>(dialog)) message = shown->text();
                                      }));
    QVERIFY(!transmitOpened);
    QVERIFY(message.contains(QStringLiteral("not a whole instrument backup")));
    QVERIFY(rig.InstrumentDump() == before);
  }
};

QTEST_MAIN(InstrumentBackupTest)
#include "InstrumentBackupTest.moc"
