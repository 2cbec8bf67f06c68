// Every kind of the receive and transmit windows against the built-in simulated instrument,
// in process with a manual clock: the kind is ticked in the window, the transfer runs to its
// end, the window shows the kind's last status, and the program's memory of that kind equals
// the instrument's.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTimer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/TransferWindow.h"
#include "core/ManualScheduler.h"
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

bool Pump(const std::function<bool()>& done) {
  for (int i = 0; i < 100'000 && !done(); ++i) QCoreApplication::processEvents();
  return done();
}

struct Rig {
  Rig() {
    ProgramOptions o;
    o.dataDir = dir.path();
    o.noHardwareMidi = true;
    app = std::make_unique<Application>(o, &clock);
    app->RunStartUp();
    // The identity reply and the system block it asks for.
    QCoreApplication::processEvents();
  }
  Instrument& program() { return app->state().instrument; }
  Instrument& instrument() { return app->simulatedPort().Instrument().EditMemory(); }
  QTemporaryDir dir;
  ManualScheduler clock;
  std::unique_ptr<Application> app;
};

void AddKindRows() {
  QTest::addColumn<TransferKind>("kind");
  QTest::addColumn<QString>("received");
  QTest::addColumn<QString>("lastSending");
  QTest::newRow("buffer performance") << TransferKind::BufferPerformance
                                      << "PERFORMANCE + 16 PARTS BUFFER RECEIVED" << "Sending Performance...";
  QTest::newRow("all buffer data") << TransferKind::AllBuffer << "ALL RS BUFFER DATA RECEIVED!"
                                   << "Sending Buffer Data...";
  QTest::newRow("tone user bank") << TransferKind::ToneBank << "TONE USER BANK RECEIVED!" << "Sending Tone 128";
  QTest::newRow("performance user bank") << TransferKind::PerformanceBank << "PERFORMANCE USER BANK RECEIVED!"
                                         << "Sending Performance 128";
  QTest::newRow("user drum kits") << TransferKind::UserDrumKits << "ALL USER DRUM KITS DATA RECEIVED!"
                                  << "Sending Uset Drum Data ";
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

    // Opened on another kind; the kind is ticked in the window.
    const TransferKind other = kind == TransferKind::AllBuffer ? TransferKind::ToneBank : TransferKind::AllBuffer;
    TransferWindow* window = rig.app->OpenReceiveWindow(other, false, false);
    window->box(BoxIndex(kind))->click();
    QVERIFY(!window->box(BoxIndex(other))->isChecked());
    window->Start();
    QVERIFY(Pump([&] { return window->cancelCaption() == QLatin1String("Exit"); }));
    QCOMPARE(window->statusText(), received);
    QCOMPARE(window->progressValue(), window->progressMaximum());
    QVERIFY(Contents(rig.program(), kind) == Contents(rig.instrument(), kind));
    window->close();
  }

  // The View menu opens both windows modal, on "All Buffer Data"; a receive started there runs
  // to its end while the window is open.
  void viewMenuOpensTheModalWindows() {
    Rig rig;
    auto* receive = rig.app->mainWindow()->findChild<QAction*>(QStringLiteral("receiveAction"));
    auto* transmit = rig.app->mainWindow()->findChild<QAction*>(QStringLiteral("transmitAction"));
    QVERIFY(receive != nullptr && transmit != nullptr);
    QString title;
    QString status;
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TransferWindow*>(QApplication::activeModalWidget());
      if (window == nullptr) return;
      title = window->windowTitle();
      window->Start();
      Pump([&] { return window->cancelCaption() == QLatin1String("Exit"); });
      status = window->statusText();
      window->close();
    });
    receive->trigger();  // returns when the modal window has closed
    QCOMPARE(title, kReceiveCaption);
    QCOMPARE(status, QStringLiteral("ALL RS BUFFER DATA RECEIVED!"));

    title.clear();
    QTimer::singleShot(0, [&] {
      if (auto* window = qobject_cast<TransferWindow*>(QApplication::activeModalWidget())) {
        title = window->windowTitle();
        window->close();
      }
    });
    transmit->trigger();
    QCOMPARE(title, kTransmitCaption);
  }

  // The kinds are one choice; while a transfer runs the choice is locked, so the status keeps
  // naming what actually goes out.
  void kindChoiceIsLockedWhileATransferRuns() {
    Rig rig;
    TransferWindow* transmit = rig.app->OpenTransmitWindow(TransferKind::ToneBank, false);
    QButtonGroup* group = transmit->box(0)->group();
    QVERIFY(group != nullptr && group->exclusive());
    QCOMPARE(group->buttons().size(), int(kTransferKinds.size()));
    transmit->Start();
    for (std::size_t i = 0; i < kTransferKinds.size(); ++i) QVERIFY(!transmit->box(int(i))->isEnabled());
    rig.clock.AdvanceBy(kTick);
    transmit->box(BoxIndex(TransferKind::UserDrumKits))->click();
    rig.clock.AdvanceBy(kTick);
    QCOMPARE(transmit->kind(), TransferKind::ToneBank);
    QVERIFY(transmit->statusText().startsWith(QStringLiteral("Sending Tone ")));
    for (int tick = 0; tick < 2000 && transmit->cancelCaption() == QLatin1String("Stop"); ++tick)
      rig.clock.AdvanceBy(kTick);
    QVERIFY(transmit->box(BoxIndex(TransferKind::UserDrumKits))->isEnabled());
    transmit->close();

    TransferWindow* receive = rig.app->OpenReceiveWindow(TransferKind::BufferPerformance, false, false);
    QVERIFY(receive->box(0)->group()->exclusive());
    receive->Start();
    QVERIFY(!receive->box(BoxIndex(TransferKind::ToneBank))->isEnabled());
    QVERIFY(Pump([&] { return receive->cancelCaption() == QLatin1String("Exit"); }));
    QVERIFY(receive->box(BoxIndex(TransferKind::ToneBank))->isEnabled());
    receive->close();
  }

  void transmitEachKind_data() { AddKindRows(); }
  void transmitEachKind() {
    QFETCH(TransferKind, kind);
    QFETCH(QString, lastSending);
    Rig rig;
    Mark(rig.program(), kind);
    QVERIFY(Contents(rig.program(), kind) != Contents(rig.instrument(), kind));

    const TransferKind other = kind == TransferKind::AllBuffer ? TransferKind::ToneBank : TransferKind::AllBuffer;
    TransferWindow* window = rig.app->OpenTransmitWindow(other, false);
    window->box(BoxIndex(kind))->click();
    window->Start();
    QCOMPARE(window->cancelCaption(), QStringLiteral("Stop"));
    // One entry per tick at most; a long entry waits for the cable.
    for (int tick = 0; tick < 2000 && window->progressValue() < window->progressMaximum(); ++tick)
      rig.clock.AdvanceBy(kTick);
    QCOMPARE(window->statusText(), lastSending);
    // The window is done once the last entry has left the cable (a performance takes 258 ms).
    rig.clock.AdvanceBy(WireTime(807));
    QCOMPARE(window->cancelCaption(), QStringLiteral("Cancel"));
    QCOMPARE(window->statusText(), QString());
    QVERIFY(Contents(rig.program(), kind) == Contents(rig.instrument(), kind));
    window->close();
  }
};

QTEST_MAIN(TransferKindsTest)
#include "TransferKindsTest.moc"
