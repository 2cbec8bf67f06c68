// The " Midi Setup " window over the whole program: a stand-in backend offers an instrument
// input, a keyboard-controller input and an output that records what it is sent, so notes
// can be played into the program and followed to the output.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <QComboBox>
#include <QToolButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>
#include <map>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "kit/PartTabs.h"
#include "core/ManualScheduler.h"
#include "midi/PortBackend.h"
#include "midi/PortRegistry.h"
#include "editors/EditorWindows.h"

using namespace patchora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Inputs "Test In" and "Test Keyboard", output "Test Out". Everything runs on the test's
// thread; the inputs' arrivals are still posted events, delivered by Pump.
class StandInBackend : public PortBackend {
 public:
  std::vector<std::string> InputNames() override { return {"Test In", "Test Keyboard"}; }
  std::vector<std::string> OutputNames() override { return {"Test Out"}; }
  std::unique_ptr<OutputConnection> OpenOutput(int, std::string&) override {
    return std::make_unique<Output>(sent);
  }
  std::unique_ptr<InputConnection> OpenInput(int port, InputSink& sink, std::string&) override {
    return std::make_unique<Input>(sinks, port, &sink);
  }
  // Plays bytes into an open input (0 "Test In", 1 "Test Keyboard").
  void Play(int port, Bytes bytes) { sinks.at(port)->ReceiveBytes(bytes); }
  std::vector<Bytes> ShortMessagesSent() const {
    std::vector<Bytes> out;
    for (const auto& m : sent)
      if (!m.empty() && m.front() != 0xF0) out.push_back(m);
    return out;
  }

  std::vector<Bytes> sent;
  std::map<int, InputSink*> sinks;

 private:
  struct Output : OutputConnection {
    explicit Output(std::vector<Bytes>& sent) : sent(sent) {}
    bool Send(std::span<const std::uint8_t> message, std::string&) override {
      sent.emplace_back(message.begin(), message.end());
      return true;
    }
    // Records on the window thread, where the test reads what was sent.
    bool SendsInPlace() const override { return true; }
    std::vector<Bytes>& sent;
  };
  struct Input : InputConnection {
    Input(std::map<int, InputSink*>& sinks, int port, InputSink* sink) : sinks(sinks), port(port) {
      sinks[port] = sink;
    }
    ~Input() override { sinks.erase(port); }
    std::map<int, InputSink*>& sinks;
    int port;
  };
};

// List indexes with the simulated instrument's port first: inputs 0 simulated, 1 "Test In",
// 2 "Test Keyboard"; outputs 0 default, 1 simulated, 2 "Test Out".
constexpr int kTestIn = 1;
constexpr int kTestKeyboard = 2;
constexpr int kTestOut = 2;

namespace input = patchora::test::input;

// The setup window, opened from its menu on the main window.
MidiSetupWindow* OpenSetup(Application& app) {
  input::ChooseMenu(app.mainWindow(), {QStringLiteral("&Midi Setup ")});
  return app.midiSetup();
}

using patchora::test::Pump;

// The settings file of a start on the stand-in ports: instrument input, output and keyboard
// controller chosen, keyboard thru as given.
QByteArray StandInSettings(bool keyboardThru) {
  std::ostringstream text;
  text << "[Editor]\n\n\n" << kTestIn << '\n' << kTestOut << '\n' << kTestKeyboard << "\n1\n" << (keyboardThru ? 1 : 0)
       << "\n\n";
  return QByteArray::fromStdString(text.str());
}

// The program started on the stand-in ports, which do not answer the identity request.
struct Rig : test::ProgramRig {
  explicit Rig(bool keyboardThru, std::shared_ptr<StandInBackend> ports = std::make_shared<StandInBackend>())
      : ProgramRig({.fetchBuffer = false,
                    .onLine = false,
                    .files = {{QStringLiteral("Patchora.ini"), StandInSettings(keyboardThru)}},
                    .ports = ports}),
        backend(std::move(ports)) {}
  std::shared_ptr<StandInBackend> backend;
};

}  // namespace

class MidiSetupWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void keyboardControllerNotesReachTheOutput_data() {
    QTest::addColumn<bool>("thru");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("panel");
    // The keyboard player plays on part 6 (channel index 5).
    QTest::newRow("thru keeps the channel") << true << QByteArray("\x93\x3C\x64", 3)
                                            << QStringLiteral(" Ext. Kbd Playing Chn: 4 Note: C4");
    QTest::newRow("no thru plays the keyboard part") << false << QByteArray("\x95\x3C\x64", 3)
                                                     << QStringLiteral(" Ext. Kbd Playing Chn: 6 Note: C4");
  }
  void keyboardControllerNotesReachTheOutput() {
    QFETCH(bool, thru);
    QFETCH(QByteArray, expected);
    QFETCH(QString, panel);
    Rig rig(thru);
    input::Click(rig.app->mainWindow()->partTabs()->tab(5));
    QVERIFY2(rig.backend->sinks.count(1), "the keyboard-controller input is open");
    QCOMPARE(rig.app->midiSetup()->outputList()->currentText(), QStringLiteral("Test Out"));
    QVERIFY(!rig.app->midiSetup()->playBox()->isChecked());  // passes whatever "Play" says

    rig.backend->Play(1, {0x93, 60, 100});
    const Bytes want(expected.begin(), expected.end());
    QVERIFY(Pump([&] { return !rig.backend->ShortMessagesSent().empty(); }));
    QCOMPARE(rig.backend->ShortMessagesSent(), std::vector<Bytes>{want});
    QCOMPARE(rig.app->mainWindow()->status(2), panel);

    // Its note off and pitch bend follow on the same channel, though Play is off: a held-back
    // note off would leave the note sounding.
    rig.backend->Play(1, {0x83, 60, 0});
    rig.backend->Play(1, {0xE3, 0, 70});
    QVERIFY(Pump([&] { return rig.backend->ShortMessagesSent().size() >= 3; }));
    const auto channel = static_cast<std::uint8_t>(want[0] & 0x0F);
    QCOMPARE(rig.backend->ShortMessagesSent(),
             (std::vector<Bytes>{want, {std::uint8_t(0x80 | channel), 60, 0}, {std::uint8_t(0xE0 | channel), 0, 70}}));
  }

  void playAndThruBoxesDriveTheInstrumentInput() {
    Rig rig(false);
    input::Click(rig.app->mainWindow()->partTabs()->tab(2));
    MidiSetupWindow* window = OpenSetup(*rig.app);
    QVERIFY(window->isVisible());

    // Play off: the note is only shown.
    rig.backend->Play(0, {0x94, 62, 90});
    QVERIFY(Pump([&] { return rig.app->mainWindow()->status(2) == QLatin1String("KBD Ch:5:D4"); }));
    QVERIFY(rig.backend->ShortMessagesSent().empty());

    input::ClickBox(window->playBox());
    QVERIFY(window->playBox()->isChecked());
    QVERIFY2(rig.backend->sinks.count(0), "Play re-opened the instrument input");
    rig.backend->Play(0, {0x94, 62, 90});
    rig.backend->Play(0, {0x84, 62, 0});  // notes off pass while playing through
    QVERIFY(Pump([&] { return rig.backend->ShortMessagesSent().size() >= 2; }));
    input::ClickBox(window->thruBox());
    rig.backend->Play(0, {0x94, 64, 90});
    QVERIFY(Pump([&] { return rig.backend->ShortMessagesSent().size() >= 3; }));
    QCOMPARE(rig.backend->ShortMessagesSent(),
             (std::vector<Bytes>{{0x92, 62, 90}, {0x82, 62, 0}, {0x94, 64, 90}}));

    // Play off again: notes are shown, not sent.
    input::ClickBox(window->playBox());
    rig.backend->Play(0, {0x94, 65, 90});
    QVERIFY(Pump([&] { return rig.app->mainWindow()->status(2) == QLatin1String("KBD Ch:5:F4"); }));
    QCOMPARE(rig.backend->ShortMessagesSent().size(), std::size_t(3));
  }

  void noteKeyReleasedWithShiftEndsItsNote() {
    Rig rig(false);
    MidiSetupWindow* window = OpenSetup(*rig.app);
    QVERIFY(window->isVisible());
    const auto noteOn = rig.backend->ShortMessagesSent().size();
    // "," plays offset 11 from the base note 48; Shift pressed meanwhile turns its release into "<".
    QTest::keyPress(window, Qt::Key_Comma);
    QTest::keyRelease(window, Qt::Key_Less, Qt::ShiftModifier);
    const auto sent = rig.backend->ShortMessagesSent();
    QCOMPARE(sent.size(), noteOn + 2);
    QCOMPARE(sent.back(), (Bytes{0x80, 59, 0}));
  }

  // Ctrl keeps a key from the player, but a key let go while Ctrl is held still ends its note.
  void noteKeyReleasedWithCtrlOnTheMainWindowEndsItsNote() {
    Rig rig(false);
    QWidget* tabs = rig.app->mainWindow()->partTabs();
    input::Show(tabs);
    const auto before = rig.backend->ShortMessagesSent().size();
    QTest::keyPress(tabs, Qt::Key_Comma);
    QTest::keyRelease(tabs, Qt::Key_Comma, Qt::ControlModifier);
    const auto sent = rig.backend->ShortMessagesSent();
    QCOMPARE(sent.size(), before + 2);
    QCOMPARE(sent.back(), (Bytes{0x80, 59, 0}));
  }

  void exitKeepsPortsCloseBoxReleasesThem() {
    Rig rig(false);
    MidiSetupWindow* window = rig.app->midiSetup();
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    const auto requests = [&] { return std::count(rig.backend->sent.begin(), rig.backend->sent.end(), identityRequest); };
    const auto opened = [&] { return rig.backend->sinks.size(); };

    QVERIFY(OpenSetup(*rig.app)->isVisible());
    QPushButton* exit = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Exit")) exit = b;
    QVERIFY(exit != nullptr);
    input::Click(exit);
    QVERIFY(window->isHidden());
    QCOMPARE(opened(), std::size_t(2));  // instrument input and keyboard controller stay open

    QVERIFY(OpenSetup(*rig.app)->isVisible());
    const auto before = requests();
    input::CloseBox(window);
    QVERIFY(window->isHidden());
    QCOMPARE(opened(), std::size_t(0));
    // Shown again, the window opens the ports and asks for the instrument as on loading.
    QVERIFY(OpenSetup(*rig.app)->isVisible());
    QCOMPARE(opened(), std::size_t(2));
    QVERIFY(requests() > before);
    QCOMPARE(window->inputList()->currentIndex(), kTestIn);
  }

  void fallbackAndSettingsAtEnable() {
    test::ProgramRig rig({.fetchBuffer = false,
                          .onLine = false,
                          .files = {{QStringLiteral("Patchora.ini"), QByteArray("[Editor]\nkeep 1\nkeep 2\n5\n9\n0\n0\n0\n\n")}},
                          .catchMessages = true});
    Application& app = *rig.app;
    // The message window shows the line break as a new line.
    QCOMPARE(rig.Messages(),
             (QStringList{QStringLiteral("MIDI IN - Sysex\nMidi IN Interface not set! Default to Simulated RS-9 (built in)"),
                          QStringLiteral("MIDI OUT -  Sysex\nMidi OUT Interface not set! Default to Default output "
                                         "(Simulated RS-9 (built in))")}));
    MidiSetupWindow* window = OpenSetup(app);
    QVERIFY(window->isVisible());
    QCOMPARE(window->inputList()->currentIndex(), 0);
    QCOMPARE(window->outputList()->currentIndex(), 0);
    input::Key(window->outputList(), Qt::Key_Down);  // the next output in the list
    QCOMPARE(window->outputList()->currentIndex(), 1);
    // The ports are open: Disable, then Enable takes the new choice.
    input::Click(window->disableButton());
    QVERIFY(window->enableButton()->isEnabled());
    input::Click(window->enableButton());
    QFile ini(rig.DataFile(QStringLiteral("Patchora.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), QByteArray("[Editor]\nkeep 1\nkeep 2\n0\n1\n0\n0\n0\n\n"));
  }
};

QTEST_MAIN(MidiSetupWindowTest)
#include "MidiSetupWindowTest.moc"
