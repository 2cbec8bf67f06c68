// The whole program in process: start-up in a temporary data folder with the built-in
// simulated instrument, the command line, dropped files, transfers, shutdown and the
// single-instance rule.
#include <QCoreApplication>
#include <QDockWidget>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <fstream>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/DataFileWindow.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "dialogs/IntroWindow.h"
#include "app/MainWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "kit/PartTabs.h"
#include "kit/Theme.h"
#include "transfer/TransferWindow.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "files/DataFiles.h"
#include "core/ManualScheduler.h"
#include "sim/SimulatedPort.h"
#include "editors/EditorWindows.h"

using namespace patchora;

namespace {

using patchora::test::ProgramRig;
using patchora::test::ProgramStart;
using patchora::test::Pump;

// The program started on a fresh data folder as a user first starts it: no buffer fetched,
// the test drives the rest.
ProgramStart Fresh() { return {.fetchBuffer = false}; }

void WriteBytes(const QString& path, const ByteString& bytes) {
  std::ofstream f(path.toStdString(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace input = patchora::test::input;

// Opens `grid` from the View menu (when it is not shown yet) and clicks bank button `bank`.
void ChooseBank(MainWindow* main, const QString& viewEntry, GridKind grid, int bank) {
  if (main->gridDock()->isHidden() || main->gridPanel()->shownGrid() != grid)
    QVERIFY(input::ChooseMenu(main, {QStringLiteral("&View"), viewEntry}));
  QVERIFY(main->gridPanel()->view(grid)->isVisible());
  input::Click(main->gridPanel()->bankButtons(grid).at(std::size_t(bank)));
}

// Clicks the number cell of `record` in the shown grid.
void ClickRecord(MainWindow* main, GridKind grid, int record) {
  BankGridModel* model = main->gridPanel()->model(grid);
  input::ClickCell(main->gridPanel()->view(grid), model->index(model->RowOf(record), 0));
}

// The setup window from its menu, and a click on its Disable button.
void DisableMidi(Application& app) {
  QVERIFY(input::ChooseMenu(app.mainWindow(), {QStringLiteral("&Midi Setup ")}));
  QVERIFY(app.midiSetup()->isVisible());
  input::Click(app.midiSetup()->disableButton());
}

// Runs `act` on the modal receive or transmit window the View menu opens.
bool FromViewMenu(Application& app, const QString& entry, const std::function<void(TransferWindow*)>& act) {
  return input::WithModal<TransferWindow>(
      [&] { input::ChooseMenu(app.mainWindow(), {QStringLiteral("&View"), entry}); }, act);
}

int BoxIndex(TransferKind kind) {
  return static_cast<int>(std::find(kTransferKinds.begin(), kTransferKinds.end(), kind) - kTransferKinds.begin());
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT
 private slots:
  // The MIDI setup window says once which MIDI system the hardware ports use, or why none
  // could be used; without hardware ports the line is not shown.
  void midiSetupNamesTheMidiSystem_data() {
    QTest::addColumn<bool>("hardware");
#ifdef PATCHORA_HAVE_RTMIDI
    QTest::newRow("hardware ports") << true;
#endif
    QTest::newRow("built-in instrument only") << false;
  }
  void midiSetupNamesTheMidiSystem() {
    QFETCH(bool, hardware);
    ProgramRig rig({.fetchBuffer = false, .onLine = !hardware, .acquire = true, .hardwareMidi = hardware});
    QVERIFY(rig.acquired);
    QLabel* line = rig.app->midiSetup()->systemStatusLabel();
    QCOMPARE(line->isHidden(), !hardware);
    if (hardware) {
      QVERIFY(line->text().contains(QStringLiteral("MIDI system")));
      QCOMPARE(line->accessibleName(), QStringLiteral("MIDI system"));
    }
  }

  // The intro shows the version from the start until the main window appears.
  void introShowsTheVersionUntilTheMainWindowAppears() {
    ProgramRig rig({.run = ProgramStart::Run::Later, .fetchBuffer = false, .acquire = true, .ownClock = true});
    Application& app = *rig.app;
    QVERIFY(rig.acquired);
    QVERIFY(app.introWindow() != nullptr);
    QVERIFY(app.introWindow()->isVisible());
    QCOMPARE(app.introWindow()->versionText(), QStringLiteral(" Ver. ") + QStringLiteral(PATCHORA_VERSION));
    QTRY_VERIFY(app.mainWindow() != nullptr && app.mainWindow()->isVisible());
    QVERIFY(!app.introWindow()->isVisible());
  }

  void startUpFillsGridsAndGoesOnLine() {
    ProgramRig rig({.fetchBuffer = false, .onLine = false, .acquire = true});
    Application& app = *rig.app;
    QVERIFY(rig.acquired);
    MainWindow* main = app.mainWindow();

    const Instrument& inst = app.state().model.image();
    QVERIFY(!inst.PerformanceBanks[1][0].Name.empty());
    ChooseBank(main, QStringLiteral("Performance Bank"), GridKind::Performance, 1);
    BankGridModel* perf = main->gridPanel()->model(GridKind::Performance);
    QCOMPARE(perf->index(0, 1).data().toString(), QString::fromStdString(inst.PerformanceBanks[1][0].Name));
    QCOMPARE(perf->index(127, 0).data().toString(), QStringLiteral("128"));
    ChooseBank(main, QStringLiteral("Tone Banks"), GridKind::Tone, 2);
    BankGridModel* tones = main->gridPanel()->model(GridKind::Tone);
    QCOMPARE(tones->index(0, 1).data().toString(), QString::fromStdString(inst.ToneBanks[2][0].Name));
    QVERIFY(!tones->index(0, 1).data().toString().trimmed().isEmpty());
    BankGridModel* drums = main->gridPanel()->model(GridKind::Drum);
    QVERIFY(!drums->index(21, 1).data().toString().trimmed().isEmpty());

    // The identity reply of the built-in instrument arrives as a posted event; the status bar
    // names the instrument found by its port.
    QVERIFY(Pump([&] { return main->status(1).startsWith(QLatin1String("ON-LINE")); }));
    QCOMPARE(main->status(1), QStringLiteral("ON-LINE: Simulated RS-9 (built in)"));
    QCOMPARE(app.midiSetup()->windowTitle(), QStringLiteral("MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 16"));
    QVERIFY(!app.midiSetup()->enableButton()->isEnabled());
    QVERIFY(app.midiSetup()->disableButton()->isEnabled());
    DisableMidi(app);
    QVERIFY(app.midiSetup()->enableButton()->isEnabled());
    QVERIFY(!app.midiSetup()->disableButton()->isEnabled());
    QCOMPARE(main->status(1), QStringLiteral("OFF-LINE"));
  }

  // The MIDI setup caption (connection, instrument, version, device ID) is long: the window is
  // wide enough for it in a bold title bar with its buttons, and shows it inside as well.
  void midiSetupShowsItsWholeCaption() {
    ProgramRig rig({.fetchBuffer = false, .onLine = false});
    Application& app = *rig.app;
    MidiSetupWindow* window = app.midiSetup();
    QVERIFY(Pump([&] { return window->windowTitle().startsWith(QLatin1String("MIDI OK")); }));
    QCOMPARE(window->captionLabel()->text(), window->windowTitle());
    QVERIFY(!window->captionLabel()->accessibleName().isEmpty());
    QVERIFY(input::ChooseMenu(app.mainWindow(), {QStringLiteral("&Midi Setup ")}));
    QVERIFY(window->isVisible());
    QFont bold = window->font();
    bold.setBold(true);
    QVERIFY(window->width() >= QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 100);
    input::CloseBox(window);
    QVERIFY(window->isHidden());
  }

  // The empty editor area tells a new user where to begin until an editor window shows.
  void emptyEditorAreaShowsWhereToBegin() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    QMdiArea* area = app.mainWindow()->editorArea();
    auto* hint = area->findChild<QLabel*>(QStringLiteral("emptyAreaHint"));
    QVERIFY(hint != nullptr);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Choose a part, open an editor from the View menu, or receive data from the "
                                          "instrument (View > Receive RS Data)."));
    QVERIFY(!hint->accessibleName().isEmpty());
    // An editor opened from the View menu covers it; closed again with Ctrl+F4, the hint is back.
    QVERIFY(input::ChooseMenu(app.mainWindow(), {QStringLiteral("&View"), QStringLiteral("System")}));
    QWidget* system = app.mainWindow()->editorWindow(kSystemEditor);
    QVERIFY(system != nullptr);
    QPointer<QMdiSubWindow> editor = qobject_cast<QMdiSubWindow*>(system->parentWidget());
    QVERIFY(editor != nullptr && editor->isVisible());
    QVERIFY(!hint->isVisible());
    input::Key(editor, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(editor.isNull() || !editor->isVisible());
    QVERIFY(hint->isVisible());
  }

  void missingPresetFileIsReported() {
    ProgramRig rig({.fetchBuffer = false, .missingFiles = {QStringLiteral("tonebn2.dat")}, .catchMessages = true});
    QVERIFY(!QFile::exists(rig.DataFile(QStringLiteral("tonebn2.dat"))));
    QCOMPARE(rig.app->startUpMessages().size(), 1);
    QVERIFY(rig.app->startUpMessages().first().startsWith(QStringLiteral("Missing Tone Preset Data File")));
    QCOMPARE(rig.Messages().size(), 1);
  }

  // The command line's file argument: a buffer image named with blanks in quotes loads and
  // is named in the status bar; a name that is no file loads nothing.
  void commandLine_data() {
    QTest::addColumn<bool>("known");
    QTest::newRow("quoted path of a buffer image") << true;
    QTest::newRow("no such file") << false;
  }
  void commandLine() {
    QFETCH(bool, known);
    QTemporaryDir dir;
    // A buffer image whose performance has a name of its own.
    Instrument source;
    EnsurePerformanceCommon(source.Buffer);
    SetName(source.Buffer.PerformanceCommon, 0, "From Command");
    for (int p = 0; p < kPartCount; ++p) {
      EnsurePart(source.Buffer, p);
      EnsurePartTone(source.Buffer, p);
    }
    for (auto& block : source.Buffer.DrumKitBlocks) block.clear();
    for (int k = 0; k < kTemporaryDrumKits; ++k)
      for (int b = 0; b < kDrumBlocksPerKit; ++b)
        source.Buffer.DrumKitBlocks[std::size_t(DrumKitBlockIndex(k, b))] = ByteString(DrumBlockSize(b), 0);
    const QString path = dir.filePath(QStringLiteral("My Buffer.rbf"));
    WriteBytes(path, BuildFileImage(source, "rbf"));
    ProgramStart start = Fresh();
    start.arguments = known ? QLatin1Char('"') + path + QLatin1Char('"') : QStringLiteral("a.rb");
    ProgramRig rig(start);
    if (known) {
      QCOMPARE(NameAt(rig.program().Buffer.PerformanceCommon, 0), std::string("From Command"));
      QCOMPARE(rig.main().status(4), path);
    } else {
      QCOMPARE(rig.main().status(4), QString());
    }
  }

  void droppedFiles() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    const QString unknown = rig.DataFile(QStringLiteral("notes.txt"));
    WriteBytes(unknown, ByteString(10, 0x41));
    QVERIFY(input::DropFiles(app.mainWindow(), {unknown}));
    QCOMPARE(app.mainWindow()->status(4), unknown + QStringLiteral(" Not Loaded."));
    // A buffer image loads whatever its extension.
    const QString syx = rig.DataFile(QStringLiteral("buffer.syx"));
    WriteBytes(syx, BuildFileImage(app.state().model.image(), "rbf"));
    QVERIFY(input::DropFiles(app.mainWindow(), {syx}));
    QCOMPARE(app.mainWindow()->status(4), syx + QStringLiteral(" Loaded."));
  }

  // A file with an unsound message loads the rest and says how many were passed over, both
  // when dropped and through the file dialog.
  void partlyLoadedFileTellsWhatWasPassedOver() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    ByteString image = BuildFileImage(app.state().model.image(), "rbf");
    const auto firstEnd = std::find(image.begin(), image.end(), std::uint8_t(0xF7));
    *(firstEnd - 1) ^= 0x01;  // the first message's checksum no longer fits
    const QString path = rig.DataFile(QStringLiteral("damaged.rbf"));
    WriteBytes(path, image);
    QVERIFY(input::DropFiles(app.mainWindow(), {path}));
    QCOMPARE(app.mainWindow()->status(4), path + QStringLiteral(" Loaded; 1 message passed over as unsound."));

    // File > Load, the buffer kind ticked, OK; the file chooser (a stand-in) answers the path.
    test::MessageCatcher catcher;
    QString offeredKind;
    app.fileDialogs().chooseFile = [&](DataFileAction, const DataFileKind& kind, const QString&) {
      offeredKind = QString::fromStdString(std::string(kind.extension));
      return path;
    };
    QVERIFY(input::WithModal<DataFileWindow>(
        [&] { input::ChooseMenu(app.mainWindow(), {QStringLiteral("&File"), QStringLiteral("&Load  RS Data File")}); },
        [&](DataFileWindow* window) {
          for (std::size_t i = 0; i < kDataFileChoiceCount; ++i)
            if (DataFileChoices()[i].extension == std::string_view("rbf")) input::ClickBox(window->box(int(i)));
          for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) input::Click(b);
        }));
    QCOMPARE(offeredKind, QStringLiteral("rbf"));
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("File Loaded\n1 message passed over as unsound")});
  }

  void partTabsFollowChosenPerformance() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    Instrument& inst = app.state().model.image();
    PerformanceRecord& record = inst.PerformanceBanks[1][6];
    for (int p = 0; p < kPartCount; ++p) {
      ByteString part = InitialPart();
      part[32] = (p == 9 || p == 3) ? 1 : 0;
      record.Parts[std::size_t(p)] = part;
    }
    MainWindow* main = app.mainWindow();
    ChooseBank(main, QStringLiteral("Performance Bank"), GridKind::Performance, 1);
    ClickRecord(main, GridKind::Performance, 6);
    QCOMPARE(inst.Current.CurrentPerformanceNumber, 6);
    for (int p = 0; p < kPartCount; ++p)
      QCOMPARE(test::ShownBackground(main->partTabs()->tab(p)),
               ThemeColourOf((p == 9 || p == 3) ? ThemeColour::DrumPartTab : ThemeColour::TonePartTab));
    input::Click(main->partTabs()->tab(9));
    QCOMPARE(test::ShownText(main->partTabs()->tab(9)), ThemeColourOf(ThemeColour::SelectedTabText));
    QCOMPARE(test::ShownText(main->partTabs()->tab(0)), ThemeColourOf(ThemeColour::OtherTabText));
    QCOMPARE(inst.Current.CurrentDrumKit, 0);
  }

  // The program's built-in instrument starts with varied sounds: once its edit buffer is
  // received, the 16 part tabs name 16 different tones. Before, every part played "RS Choir".
  void theBuiltInInstrumentStartsWithVariedSounds() {
    ProgramStart start = Fresh();
    start.variedSimMemory = true;
    ProgramRig rig(start);
    Application& app = *rig.app;
    QVERIFY(FromViewMenu(app, QStringLiteral("Receive RS Data"), [&](TransferWindow* window) {
      input::Click(window->startButton());
      QVERIFY(Pump([&] { return window->statusText() == QLatin1String("ALL RS BUFFER DATA RECEIVED!"); }));
      input::Click(window->cancelButton());
    }));
    QSet<QString> tones;
    for (int p = 0; p < kPartCount; ++p) {
      const QString tab = app.mainWindow()->partTabs()->tab(p)->toolTip();  // "3 Warm Str"
      tones << tab.mid(tab.indexOf(QLatin1Char(' ')) + 1).trimmed();
    }
    QCOMPARE(tones.size(), kPartCount);
    QVERIFY(!tones.contains(QStringLiteral("RS Choir")));
  }

  void receiveAllBufferDataFromInstrument() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    // The instrument's edit buffer differs from the program's.
    Instrument& sim = app.simulatedPort().Instrument().EditMemory();
    SetName(sim.Buffer.PerformanceCommon, 0, "Sim Perform ");
    QString caption;
    bool full = false, closed = false;
    QVERIFY(FromViewMenu(app, QStringLiteral("Receive RS Data"), [&](TransferWindow* window) {
      QVERIFY(window->box(BoxIndex(TransferKind::AllBuffer))->isChecked());
      input::Click(window->startButton());
      QVERIFY(Pump([&] { return window->statusText() == QLatin1String("ALL RS BUFFER DATA RECEIVED!"); }));
      caption = window->cancelCaption();
      full = window->progressValue() == window->progressMaximum();
      input::Click(window->cancelButton());
      closed = !window->isVisible();
    }));
    QCOMPARE(caption, QStringLiteral("Exit"));
    QVERIFY(full);
    QVERIFY(closed);
    QCOMPARE(BuildFileImage(app.state().model.image(), "rbf"), BuildFileImage(sim, "rbf"));
  }

  // A receive the instrument does not answer says so, and names the button as it reads.
  void noAnswerNamesTheStopButton() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    DisableMidi(app);  // nothing reaches the instrument
    QString caption, status;
    QVERIFY(FromViewMenu(app, QStringLiteral("Receive RS Data"), [&](TransferWindow* window) {
      input::ClickBox(window->box(BoxIndex(TransferKind::ToneBank)));
      input::Click(window->startButton());
      rig.clock.AdvanceBy(Micros(3'100'000));
      caption = window->cancelCaption();
      status = window->statusText();
      input::Click(window->cancelButton());  // "Stop" ends the tone bank receive
      input::Click(window->cancelButton());  // "Cancel" closes
    }));
    QCOMPARE(caption, QStringLiteral("Stop"));
    QCOMPARE(status, QStringLiteral("No answer from the RS - press Stop to stop the transfer."));
    QVERIFY(!app.receiver().Counters().AnyActive());
  }

  void transmitLeavesInstrumentEqual() {
    ProgramRig rig(Fresh());
    Application& app = *rig.app;
    Instrument& inst = app.state().model.image();
    for (int i = 0; i < kBankSize; ++i) {
      ToneRecord& tone = inst.ToneBanks[0][std::size_t(i)];
      StoreToneData(tone, inst.ToneBanks[1][std::size_t(i)].Data);
      SetName(tone.Data, kToneNameOffset, "Sent " + std::to_string(i));
      StoreToneData(tone, tone.Data);
    }
    QString running, caption, status;
    QVERIFY(FromViewMenu(app, QStringLiteral("Transmit RS Data"), [&](TransferWindow* window) {
      input::ClickBox(window->box(BoxIndex(TransferKind::ToneBank)));
      input::Click(window->startButton());
      running = window->cancelCaption();
      // The send, then its read-back, whose answers come as posted events.
      for (int tick = 0; tick < 4000 && window->cancelCaption() == QLatin1String("Stop"); ++tick) {
        rig.clock.AdvanceBy(Micros(5'120));
        QCoreApplication::processEvents();
      }
      caption = window->cancelCaption();
      status = window->statusText();
      input::Click(window->cancelButton());
    }));
    QCOMPARE(running, QStringLiteral("Stop"));
    QCOMPARE(caption, QStringLiteral("Exit"));
    QCOMPARE(status, QStringLiteral("TONE USER BANK SENT! - VERIFIED"));
    const Instrument& sim = app.simulatedPort().Instrument().Memory();
    for (int i = 0; i < kBankSize; ++i) QCOMPARE(sim.ToneBanks[0][std::size_t(i)].Data, inst.ToneBanks[0][std::size_t(i)].Data);
  }

  void shutdownWritesBufferThatNextStartLoads() {
    ProgramRig rig({.fetchBuffer = false, .acquire = true});
    QVERIFY(rig.acquired);
    Instrument& inst = rig.program();
    EnsurePerformanceCommon(inst.Buffer);
    SetName(inst.Buffer.PerformanceCommon, 0, "Kept Between");
    QVERIFY(rig.Menu({QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!rig.main().isVisible());
    QCOMPARE(QFileInfo(rig.DataFile(QStringLiteral("buffer.dat"))).size(), qint64(2985));
    QVERIFY(QFileInfo::exists(rig.DataFile(QStringLiteral("Patchora.ini"))));
    // The next start on the same data folder.
    rig.Start();
    QVERIFY(rig.acquired);
    QCOMPARE(NameAt(rig.program().Buffer.PerformanceCommon, 0), std::string("Kept Between"));
  }

  void secondInstanceIsRefused() {
    ProgramRig first({.run = ProgramStart::Run::Built, .acquire = true, .ownClock = true});
    QVERIFY(first.acquired);
    std::unique_ptr<Application> second = first.Another();
    test::MessageCatcher catcher;
    QVERIFY(!second->Acquire());
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("PATCHORA IS ALREADY RUNNING!")});
  }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
