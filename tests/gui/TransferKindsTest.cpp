// Every kind of the receive and transmit windows against the built-in simulated instrument,
// in process with a manual clock: the kind is ticked in the window, the transfer runs to its
// end, the window shows the kind's last status, and the program's memory of that kind equals
// the instrument's.
#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <condition_variable>
#include <mutex>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/EditorTable.h"
#include "editors/performance/PartWindow.h"
#include "transfer/QueueSendWindow.h"
#include "transfer/SimpleSendWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "transfer/TransferWindow.h"
#include "core/ManualScheduler.h"
#include "midi/PortBackend.h"
#include "sim/SimulatedPort.h"

using namespace patchora;

Q_DECLARE_METATYPE(TransferKind)

namespace {

constexpr Micros kTick{42'000};

// The blocks a transfer kind moves, in one order for the program and the instrument.
std::vector<ByteString*> Blocks(Instrument& inst, TransferKind kind) {
  std::vector<ByteString*> blocks;
  RsBuffer& buffer = inst.Buffer;
  switch (kind) {
    case TransferKind::BufferPerformance:
    case TransferKind::AllBuffer:
      blocks.push_back(&buffer.PerformanceCommon);
      for (auto& part : buffer.Parts) blocks.push_back(&part);
      if (kind == TransferKind::BufferPerformance) break;
      for (auto& tone : buffer.PartTones) blocks.push_back(&tone);
      for (auto& block : buffer.DrumKitBlocks) blocks.push_back(&block);
      break;
    case TransferKind::ToneBank:
      for (auto& record : inst.ToneBanks[0]) blocks.push_back(&record.Data);
      break;
    case TransferKind::PerformanceBank:
      for (auto& record : inst.PerformanceBanks[0]) {
        blocks.push_back(&record.Common);
        for (auto& part : record.Parts) blocks.push_back(&part);
      }
      break;
    case TransferKind::UserDrumKits:
      for (int kit = 0; kit < kUserDrumKits; ++kit)
        for (auto& block : inst.DrumKits[std::size_t(kit)].Blocks) blocks.push_back(&block);
      break;
    case TransferKind::Everything:
      blocks.push_back(&inst.SystemBlock);
      for (TransferKind stage : kEverythingStages)
        for (ByteString* block : Blocks(inst, stage)) blocks.push_back(block);
      break;
  }
  return blocks;
}

std::vector<ByteString> Contents(Instrument& inst, TransferKind kind) {
  std::vector<ByteString> out;
  for (ByteString* block : Blocks(inst, kind)) out.push_back(*block);
  return out;
}

// Changes the last byte of every block of the kind, so that both sides differ before the
// transfer and equal contents afterwards mean the transfer moved every block.
void Mark(Instrument& inst, TransferKind kind) {
  for (ByteString* block : Blocks(inst, kind))
    if (!block->empty()) block->back() = static_cast<std::uint8_t>((block->back() + 1) % 0x80);
}

int BoxIndex(TransferKind kind) {
  return static_cast<int>(std::find(kTransferKinds.begin(), kTransferKinds.end(), kind) - kTransferKinds.begin());
}

using patchora::test::Pump;

namespace input = patchora::test::input;

// The program as started, which asks for the identity reply and the system block.
struct Rig : patchora::test::ProgramRig {
  explicit Rig(patchora::test::ProgramStart start = {.fetchBuffer = false}) : ProgramRig(std::move(start)) {}
  // Opens the receive or transmit window from the View menu and runs `act` on it while it is
  // open (the window is modal: the menu returns once it has closed).
  bool FromViewMenu(const QString& entry, const std::function<void(TransferWindow*)>& act) {
    return input::WithModal<TransferWindow>([&] { Menu({QStringLiteral("&View"), entry}); }, act);
  }
  bool Receive(const std::function<void(TransferWindow*)>& act) { return FromViewMenu(QStringLiteral("Receive RS Data"), act); }
  bool Transmit(const std::function<void(TransferWindow*)>& act) {
    return FromViewMenu(QStringLiteral("Transmit RS Data"), act);
  }
};

// Beside the built-in instrument: inputs "Frozen In" and "Frozen Keyboard" that receive nothing,
// and an output "Frozen Out" whose sends block, on the port's thread, while the gate is shut
// (a frozen MIDI server).
class FrozenBackend : public PortBackend {
 public:
  std::vector<std::string> InputNames() override { return {"Frozen In", "Frozen Keyboard"}; }
  std::vector<std::string> OutputNames() override { return {"Frozen Out"}; }
  std::unique_ptr<OutputConnection> OpenOutput(int, std::string&) override { return std::make_unique<Output>(m_gate); }
  std::unique_ptr<InputConnection> OpenInput(int, InputSink&, std::string&) override {
    return std::make_unique<InputConnection>();
  }
  void Shut(bool shut) {
    std::lock_guard lock(m_gate->mutex);
    m_gate->shut = shut;
    m_gate->changed.notify_all();
  }
  bool Holding() const {
    std::lock_guard lock(m_gate->mutex);
    return m_gate->holding;
  }

 private:
  struct Gate {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool shut = false;
    bool holding = false;
  };
  struct Output : OutputConnection {
    explicit Output(std::shared_ptr<Gate> gate) : gate(std::move(gate)) {}
    bool Send(std::span<const std::uint8_t>, std::string&) override {
      std::unique_lock lock(gate->mutex);
      gate->holding = true;
      gate->changed.wait(lock, [&] { return !gate->shut; });
      gate->holding = false;
      return true;
    }
    std::shared_ptr<Gate> gate;
  };
  std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

// The program sending to "Frozen Out" (output 2: the default, the built-in instrument, then
// the stand-in's), reading "Frozen In" and "Frozen Keyboard" (inputs 1 and 2).
struct FrozenRig : Rig {
  explicit FrozenRig(std::shared_ptr<FrozenBackend> ports = std::make_shared<FrozenBackend>())
      : Rig({.fetchBuffer = false,
             .onLine = false,
             .files = {{QStringLiteral("Patchora.ini"), QByteArray("[Editor]\n\n\n1\n2\n2\n1\n0\n\n")}},
             .ports = ports}),
        backend(std::move(ports)) {}
  ~FrozenRig() { backend->Shut(false); }
  std::shared_ptr<FrozenBackend> backend;
};

void AddKindRows() {
  QTest::addColumn<TransferKind>("kind");
  QTest::addColumn<QString>("received");
  QTest::addColumn<QString>("lastSending");
  QTest::addColumn<QString>("sent");
  QTest::newRow("buffer performance") << TransferKind::BufferPerformance << "PERFORMANCE + 16 PARTS BUFFER RECEIVED"
                                      << "Sending Performance..." << "PERFORMANCE + 16 PARTS BUFFER SENT - VERIFIED";
  QTest::newRow("all buffer data") << TransferKind::AllBuffer << "ALL RS BUFFER DATA RECEIVED!"
                                   << "Sending Buffer Data..." << "ALL RS BUFFER DATA SENT! - VERIFIED";
  QTest::newRow("tone user bank") << TransferKind::ToneBank << "TONE USER BANK RECEIVED!" << "Sending Tone 128"
                                  << "TONE USER BANK SENT! - VERIFIED";
  QTest::newRow("performance user bank") << TransferKind::PerformanceBank << "PERFORMANCE USER BANK RECEIVED!"
                                         << "Sending Performance 128" << "PERFORMANCE USER BANK SENT! - VERIFIED";
  QTest::newRow("user drum kits") << TransferKind::UserDrumKits << "ALL USER DRUM KITS DATA RECEIVED!"
                                  << "Sending Uset Drum Data " << "ALL USER DRUM KITS DATA SENT! - VERIFIED";
  QTest::newRow("everything") << TransferKind::Everything << "WHOLE INSTRUMENT RECEIVED!"
                              << "Sending Instrument Data 302 of 302" << "WHOLE INSTRUMENT SENT! - VERIFIED";
}

// Ticks `kind` in the window after another kind, so the click is what chose it.
void TickKind(TransferWindow* window, TransferKind kind) {
  const TransferKind other = kind == TransferKind::AllBuffer ? TransferKind::ToneBank : TransferKind::AllBuffer;
  input::ClickBox(window->box(BoxIndex(other)));
  input::ClickBox(window->box(BoxIndex(kind)));
  QVERIFY(window->box(BoxIndex(kind))->isChecked());
  QVERIFY(!window->box(BoxIndex(other))->isChecked());
}

}  // namespace

class TransferKindsTest : public QObject {
  Q_OBJECT
 private slots:
  void receiveEachKind_data() { AddKindRows(); }
  void receiveEachKind() {
    QFETCH(TransferKind, kind);
    QFETCH(QString, received);
    Rig rig;
    Mark(rig.instrument(), kind);
    QVERIFY(Contents(rig.program(), kind) != Contents(rig.instrument(), kind));

    QString status, caption;
    bool full = false;
    QVERIFY(rig.Receive([&](TransferWindow* window) {
      TickKind(window, kind);
      input::Click(window->startButton());
      Pump([&] { return window->cancelCaption() == QLatin1String("Exit"); });
      status = window->statusText();
      caption = window->cancelCaption();
      full = window->progressValue() == window->progressMaximum();
      input::Click(window->cancelButton());  // "Exit" closes it
    }));
    QCOMPARE(caption, QStringLiteral("Exit"));
    QCOMPARE(status, received);
    QVERIFY(full);
    QVERIFY(Contents(rig.program(), kind) == Contents(rig.instrument(), kind));
  }

  // The View menu opens both windows modal, on "All Buffer Data"; a receive started there runs
  // to its end while the window is open, and its Exit button closes it.
  void viewMenuOpensTheModalWindows() {
    Rig rig;
    QString title, status;
    bool allBuffer = false, closed = false;
    QVERIFY(rig.Receive([&](TransferWindow* window) {
      title = window->windowTitle();
      allBuffer = window->kind() == TransferKind::AllBuffer;
      input::Click(window->startButton());
      Pump([&] { return window->cancelCaption() == QLatin1String("Exit"); });
      status = window->statusText();
      input::Click(window->cancelButton());
      closed = !window->isVisible();
    }));
    QCOMPARE(title, kReceiveCaption);
    QVERIFY(allBuffer);
    QCOMPARE(status, QStringLiteral("ALL RS BUFFER DATA RECEIVED!"));
    QVERIFY(closed);

    title.clear();
    allBuffer = closed = false;
    QVERIFY(rig.Transmit([&](TransferWindow* window) {
      title = window->windowTitle();
      allBuffer = window->kind() == TransferKind::AllBuffer;
      input::Click(window->cancelButton());  // "Cancel" before any start closes it
      closed = !window->isVisible();
    }));
    QCOMPARE(title, kTransmitCaption);
    QVERIFY(allBuffer);
    QVERIFY(closed);
  }

  // The kinds are one choice; while a transfer runs the choice is locked, so the status keeps
  // naming what actually goes out.
  void kindChoiceIsLockedWhileATransferRuns() {
    Rig rig;
    QVERIFY(rig.Transmit([&](TransferWindow* transmit) {
      QButtonGroup* group = transmit->box(0)->group();
      QVERIFY(group != nullptr && group->exclusive());
      QCOMPARE(group->buttons().size(), int(kTransferKinds.size()));
      input::ClickBox(transmit->box(BoxIndex(TransferKind::ToneBank)));
      input::Click(transmit->startButton());
      for (std::size_t i = 0; i < kTransferKinds.size(); ++i) QVERIFY(!transmit->box(int(i))->isEnabled());
      rig.clock.AdvanceBy(kTick);
      input::ClickBox(transmit->box(BoxIndex(TransferKind::UserDrumKits)));
      rig.clock.AdvanceBy(kTick);
      QCOMPARE(transmit->kind(), TransferKind::ToneBank);
      QVERIFY(transmit->statusText().startsWith(QStringLiteral("Sending Tone ")));
      for (int tick = 0; tick < 2000 && transmit->cancelCaption() == QLatin1String("Stop"); ++tick)
        rig.clock.AdvanceBy(kTick);
      QVERIFY(transmit->box(BoxIndex(TransferKind::UserDrumKits))->isEnabled());
      input::Click(transmit->cancelButton());
    }));

    QVERIFY(rig.Receive([&](TransferWindow* receive) {
      QVERIFY(receive->box(0)->group()->exclusive());
      input::ClickBox(receive->box(BoxIndex(TransferKind::BufferPerformance)));
      // Looked at right after the click, before the instrument's answers are taken in.
      input::Show(receive->startButton());
      QTest::mouseClick(receive->startButton(), Qt::LeftButton);
      QVERIFY(!receive->box(BoxIndex(TransferKind::ToneBank))->isEnabled());
      QVERIFY(Pump([&] { return receive->cancelCaption() == QLatin1String("Exit"); }));
      QVERIFY(receive->box(BoxIndex(TransferKind::ToneBank))->isEnabled());
      input::Click(receive->cancelButton());
    }));
  }

  // Each kind goes out to its end: the window then says what was sent, the bar is full and the
  // button reads "Exit" and closes it; the instrument holds what the program holds.
  void transmitEachKind_data() { AddKindRows(); }
  void transmitEachKind() {
    QFETCH(TransferKind, kind);
    QFETCH(QString, lastSending);
    QFETCH(QString, sent);
    Rig rig;
    Mark(rig.program(), kind);
    QVERIFY(Contents(rig.program(), kind) != Contents(rig.instrument(), kind));

    QString stop, last, verifying, status, caption;
    bool full = false, closed = false;
    QVERIFY(rig.Transmit([&](TransferWindow* window) {
      TickKind(window, kind);
      input::Click(window->startButton());
      stop = window->cancelCaption();
      // One entry per tick at most; a long entry waits for the cable.
      for (int tick = 0; tick < 2000 && window->progressValue() < window->progressMaximum(); ++tick)
        rig.clock.AdvanceBy(kTick);
      last = window->statusText();
      // The last entry leaves the cable (a performance takes 258 ms), then every block sent is
      // read back, the answers coming as posted events.
      rig.clock.AdvanceBy(WireTime(807));
      verifying = window->statusText();
      for (int step = 0; step < 40000 && window->cancelCaption() == QLatin1String("Stop"); ++step) {
        rig.clock.AdvanceBy(WireTime(16));
        QCoreApplication::processEvents();
      }
      status = window->statusText();
      caption = window->cancelCaption();
      full = window->progressValue() == window->progressMaximum();
      input::Click(window->cancelButton());
      closed = !window->isVisible();
    }));
    QCOMPARE(stop, QStringLiteral("Stop"));
    QCOMPARE(last, lastSending);
    QCOMPARE(verifying, QString(sent).replace(QStringLiteral(" - VERIFIED"), QStringLiteral(" - VERIFYING...")));
    QCOMPARE(status, sent);
    QCOMPARE(caption, QStringLiteral("Exit"));
    QVERIFY(full);
    QVERIFY(closed);
    QVERIFY(Contents(rig.program(), kind) == Contents(rig.instrument(), kind));
  }

  // "Verify sends" in the MIDI setup, unticked by a click, is kept in Patchora.ini: the
  // transmit window then ends at its "... SENT!" and asks the instrument for nothing.
  void verificationTurnedOffInTheMidiSetupIsKeptAndReadsNothingBack() {
    Rig rig;
    MidiSetupWindow* setup = rig.app->midiSetup();
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup));
    QVERIFY(setup->verifyBox()->isChecked());
    input::ClickBox(setup->verifyBox());
    QVERIFY(!setup->verifyBox()->isChecked());
    QFile ini(rig.DataFile(QStringLiteral("Patchora.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().split('\n');
    QVERIFY(lines.size() > 10);
    QCOMPARE(lines[10], QByteArray("0"));
    setup->hide();

    const auto answered = [&] { return rig.app->simulatedPort().Instrument().Counters().requestsAnswered; };
    const std::size_t before = answered();
    QString status;
    QVERIFY(rig.Transmit([&](TransferWindow* window) {
      input::ClickBox(window->box(BoxIndex(TransferKind::UserDrumKits)));
      input::Click(window->startButton());
      for (int tick = 0; tick < 200 && window->cancelCaption() == QLatin1String("Stop"); ++tick) {
        rig.clock.AdvanceBy(kTick);
        QCoreApplication::processEvents();
      }
      status = window->statusText();
      input::Click(window->cancelButton());
    }));
    QCOMPARE(status, QStringLiteral("ALL USER DRUM KITS DATA SENT!"));
    QCOMPARE(answered(), before);
  }

  // Stopped half way, the window neither claims the kind was sent nor closes: the button
  // reads "Cancel" and a second click closes it.
  void stoppedTransmitSaysNothingWasSent() {
    Rig rig;
    QString status, caption;
    int sentBeforeStop = 0;
    bool openAfterStop = false, closed = false;
    const auto stored = [&] { return int(rig.app->simulatedPort().Instrument().Counters().dataStored); };
    const int before = stored();
    QVERIFY(rig.Transmit([&](TransferWindow* window) {
      input::ClickBox(window->box(BoxIndex(TransferKind::ToneBank)));
      input::Click(window->startButton());
      for (int tick = 0; tick < 5; ++tick) rig.clock.AdvanceBy(kTick);
      input::Click(window->cancelButton());  // "Stop"
      rig.clock.AdvanceBy(kTick);
      sentBeforeStop = stored() - before;
      rig.clock.AdvanceBy(kTick * 10);
      status = window->statusText();
      caption = window->cancelCaption();
      openAfterStop = window->isVisible();
      input::Click(window->cancelButton());
      closed = !window->isVisible();
    }));
    QVERIFY(sentBeforeStop > 0 && sentBeforeStop < kBankSize);
    QCOMPARE(stored() - before, sentBeforeStop);
    QCOMPARE(status, QString());
    QCOMPARE(caption, QStringLiteral("Cancel"));
    QVERIFY(openAfterStop);
    QVERIFY(closed);
  }

  // The output's backend stops taking messages during a transmission: the window goes on
  // answering, says "MIDI OUT stalled", and Stop ends the transfer saying nothing was sent.
  void aStalledOutputLeavesTheWindowAnsweringAndStopEndsTheTransmit() {
    FrozenRig rig;
    QString stalled, stopped, caption;
    bool answered = false, changedAfterStop = true;
    QVERIFY(rig.Transmit([&](TransferWindow* window) {
      input::ClickBox(window->box(BoxIndex(TransferKind::ToneBank)));
      rig.backend->Shut(true);
      input::Click(window->startButton());
      // The window thread keeps turning while the backend holds the first tone: the manual
      // clock's ticks run and a posted call arrives.
      QVERIFY(Pump([&] {
        rig.clock.AdvanceBy(kTick);
        return rig.backend->Holding();
      }));
      QTimer::singleShot(0, window, [&] { answered = true; });
      QVERIFY(Pump([&] {
        rig.clock.AdvanceBy(kTick);
        return window->statusText() == QLatin1String("MIDI OUT stalled");
      }, std::chrono::seconds(10)));
      stalled = window->statusText();
      input::Click(window->cancelButton());  // "Stop"
      stopped = window->statusText();
      caption = window->cancelCaption();
      rig.clock.AdvanceBy(kTick * 10);
      changedAfterStop = window->statusText() != stopped;
      rig.backend->Shut(false);
      input::Click(window->cancelButton());
    }));
    QVERIFY(answered);
    QCOMPARE(stalled, QStringLiteral("MIDI OUT stalled"));
    QCOMPARE(stopped, QStringLiteral("MIDI OUT stalled: 0 of 128 entries sent, the rest not sent"));
    QCOMPARE(caption, QStringLiteral("Cancel"));
    QVERIFY(!changedAfterStop);
  }

  // The simple send window (the part editor's Send All) and the quick send window (a library's
  // send) on an output whose backend stops taking messages: each goes on answering, says
  // "MIDI OUT stalled", and Stop ends the send saying nothing was sent; the window stays
  // with "Cancel", which closes it, and the quick send's follow-up never runs.
  void theSendWindowsReportAStalledOutputAndStopEndsTheSend() {
    for (const bool quick : {false, true}) {
      FrozenRig rig;
      rig.backend->Shut(true);
      bool followedUp = false;
      QueueSendWindow* window = nullptr;
      int entries = 0;
      if (quick) {
        SendQueue queue;
        for (int n = 0; n < 4; ++n) queue.Push(BuildBufferDump(rig.program(), "part", n));
        entries = 4;
        window = OpenQuickSendWindow(std::move(queue), *rig.state().clock, rig.state().Output(), &rig.main(),
                                     [&] { followedUp = true; });
      } else {
        rig.Show();
        PartWindow& parts = rig.Editor<PartWindow>(kPartEditor);
        QVERIFY(input::ClickBarEntry(&parts, QStringLiteral("Send All")));
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* simple = qobject_cast<SimpleSendWindow*>(w); simple != nullptr && simple->isVisible()) window = simple;
        entries = kPartCount;
      }
      QVERIFY(window != nullptr);
      const QPointer<QueueSendWindow> alive(window);
      QCOMPARE(window->cancelButton()->text(), QStringLiteral("Stop"));
      QVERIFY(Pump([&] {
        rig.clock.AdvanceBy(kTick);
        return rig.backend->Holding();
      }));
      bool answered = false;
      QTimer::singleShot(0, window, [&] { answered = true; });
      QVERIFY(Pump([&] {
        rig.clock.AdvanceBy(kTick);
        return window->statusText() == QLatin1String("MIDI OUT stalled");
      }, std::chrono::seconds(10)));
      QVERIFY(answered);
      input::Click(window->cancelButton());  // "Stop"
      QCOMPARE(window->statusText(), QStringLiteral("MIDI OUT stalled: 0 of %1 entries sent, the rest not sent").arg(entries));
      QCOMPARE(window->cancelButton()->text(), QStringLiteral("Cancel"));
      const QString stopped = window->statusText();
      rig.backend->Shut(false);
      rig.clock.AdvanceBy(kTick * 10);
      QCOMPARE(window->statusText(), stopped);
      QCOMPARE(window->progressValue(), 1);
      QVERIFY(window->isVisible());
      input::Click(window->cancelButton());  // "Cancel"
      QVERIFY(Pump([&] { return alive.isNull() || !alive->isVisible(); }));
      QVERIFY(!followedUp);
    }
  }
};

QTEST_MAIN(TransferKindsTest)
#include "TransferKindsTest.moc"
