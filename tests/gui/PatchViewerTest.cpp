// The patch viewer: its listings and layout boxes, font and printing to a PDF file, and the
// two sequencer files written from it in the running program.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QFile>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/Application.h"
#include "app/DataFileWindow.h"
#include "app/MainWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "kit/Twips.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/viewer/PatchViewer.h"
#include "export/CakewalkInstruments.h"
#include "midi/SettingsFile.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

// Builds a tone record of kToneSize zero bytes, writes the name at kToneNameOffset and stores it
// in slot index of the first tone bank; index is cast to size_t, so it must be non-negative and
// inside the bank, as the 0, 1 and 127 used here are.
void NameUserTone(Instrument& inst, int index, std::string_view name) {
  ByteString tone(kToneSize, 0);
  SetName(tone, kToneNameOffset, name);
  StoreToneData(inst.ToneBanks[0][static_cast<std::size_t>(index)], tone);
}

// Splits on '\n' only, so a listing that ends with a newline gives a last empty entry, which
// displayViewListsTheRowsUnderTheTitle expects as its final QString().
QStringList Lines(const PatchViewer& viewer) { return viewer.text().split(QLatin1Char('\n')); }

// The viewer of a running program, opened as the musician opens it: File > Patch Viewer.
PatchViewer* OpenFromMenu(Application& app) {
  // The action is found by object name, not by menu text, and its own text is then used to walk
  // the File menu; a missing or disabled action gives null, which every caller checks with
  // QVERIFY.
  auto* action = app.mainWindow()->findChild<QAction*>(QStringLiteral("patchViewerAction"));
  if (action == nullptr || !action->isEnabled()) return nullptr;
  // The menu is operated as a user would operate it; if that fails, null is returned rather than
  // triggering the action directly.
  if (!input::ChooseMenu(app.mainWindow(), {QStringLiteral("&File"), action->text()})) return nullptr;
  // The viewer is looked up again after each opening, so exitHidesTheViewerAndTheMenuOpensItAgain
  // can compare it with the pointer it got the first time.
  return FindPatchViewer(*app.mainWindow());
}

}  // namespace

// Some tests build a PatchViewer on a bare AppState with no running program; others start a
// test::ProgramRig and reach the viewer through the main window's menu.
class PatchViewerTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row is a three-digit slot number, two blanks and a twelve-character name: "002  Bass 1
  // " is 5 + 6 + 6 characters, and an empty name still pads the row to seventeen.
  void userBankListsNumbersAndTwelveCharacterNames() {
    AppState state;
    NameUserTone(state.model.image(), 0, "");
    NameUserTone(state.model.image(), 1, "Bass 1");
    PatchViewer viewer(state);
    input::Click(viewer.toneUserBankButton());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Patch View - Tone User Bank"));
    QCOMPARE(viewer.title(), QStringLiteral("Tone User Bank"));
    const QStringList lines = Lines(viewer);
    // lines[0] is the heading indented by five blanks, so lines[n] is slot n, and lines[128] is
    // the last of the 128 slots.
    QCOMPARE(lines[0], QStringLiteral("     Tone User Bank"));
    QCOMPARE(lines[1], QStringLiteral("001") + QString(14, QLatin1Char(' ')));
    QCOMPARE(lines[2], QStringLiteral("002  Bass 1      "));
    QCOMPARE(lines[128], QStringLiteral("128  ") + QString(12, QLatin1Char(' ')));

    // Switching bank rewrites both the window title and the heading of the listing.
    input::Click(viewer.performanceUserBankButton());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Patch View - Performance User Bank"));
    QCOMPARE(Lines(viewer)[0], QStringLiteral("     Performance User Bank"));
  }

  void displayViewListsTheRowsUnderTheTitle() {
    AppState state;
    PatchViewer viewer(state);
    // The second name is built with an explicit length of 4 so that it holds an embedded NUL; the
    // listing shows that byte as a blank ("Tw o") and keeps the other names' trailing blanks
    // untrimmed.
    viewer.DisplayView(QStringLiteral("Live Set"),
                       {{"1", "Perf One    "}, {"2", std::string("Tw\0o", 4)}, {"3", "Third       "}});
    // DisplayView shows the viewer by itself; show() is never called in this test.
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Patch View - Live Set"));
    // A blank line follows the title and the text ends with a newline, hence the empty second
    // entry and the empty last entry.
    QCOMPARE(Lines(viewer), (QStringList{QStringLiteral("     Live Set"), QString(), QStringLiteral("1  Perf One    "),
                                         QStringLiteral("2  Tw o"), QStringLiteral("3  Third       "), QString()}));
  }

  // When checked, the two layout boxes exclude each other, but unchecking the current box leaves
  // both boxes unchecked while scriptLayout keeps its last value.
  void layoutBoxesAreExclusiveAndUncheckingKeepsTheLayout() {
    AppState state;
    PatchViewer viewer(state);
    QVERIFY(viewer.toneBanksBox()->isChecked());
    QCOMPARE(viewer.scriptLayout(), ScriptLayout::ToneBanks);
    input::Click(viewer.toneInstrumentsBox());
    QVERIFY(!viewer.toneBanksBox()->isChecked());
    QCOMPARE(viewer.scriptLayout(), ScriptLayout::ToneInstruments);
    input::Click(viewer.toneBanksBox());
    QVERIFY(viewer.toneBanksBox()->isChecked());
    QVERIFY(!viewer.toneInstrumentsBox()->isChecked());
    QCOMPARE(viewer.scriptLayout(), ScriptLayout::ToneBanks);
    input::Click(viewer.toneBanksBox());
    QVERIFY(!viewer.toneBanksBox()->isChecked());
    QVERIFY(!viewer.toneInstrumentsBox()->isChecked());
    QCOMPARE(viewer.scriptLayout(), ScriptLayout::ToneBanks);
  }

  void controlsAreNamedAndTheTextBoxFollowsTheWindowSize() {
    AppState state;
    PatchViewer viewer(state);
    QCOMPARE(viewer.toneUserBankButton()->accessibleName(), QStringLiteral("Tone User Bank"));
    QCOMPARE(viewer.performanceUserBankButton()->accessibleName(), QStringLiteral("Performance User Bank"));
    QCOMPARE(viewer.toneBanksBox()->accessibleName(), QStringLiteral("Tone Banks"));
    QCOMPARE(viewer.toneInstrumentsBox()->accessibleName(), QStringLiteral("Tone Instruments"));
    QCOMPARE(viewer.cubaseButton()->accessibleName(), QStringLiteral("Create Cubase Script"));
    QCOMPARE(viewer.cakewalkButton()->accessibleName(), QStringLiteral("Create Cakewalk Instrument Definition File"));
    QVERIFY(!viewer.textBox()->accessibleName().isEmpty());

    viewer.show();
    // Two sizes are used, so the margins must follow each resize and not just hold for one fixed
    // size.
    for (const QSize size : {QSize(600, 500), QSize(900, 700)}) {
      viewer.resize(size);
      // Polls until the layout has caught up with the resize; geometry().right() is inclusive,
      // hence the + 1 before the 120-twip margin is added.
      test::Pump([&] { return viewer.textBox()->geometry().right() + 1 + TwipsToPixels(&viewer, 120) == viewer.width(); });
      const QRect box = viewer.textBox()->geometry();
      QCOMPARE(viewer.width() - box.right() - 1, TwipsToPixels(&viewer, 120));
      // The bottom margin is the same 120 twips as the right margin.
      QCOMPARE(viewer.height() - box.bottom() - 1, TwipsToPixels(&viewer, 120));
    }
  }

  // The font dialog offers the font and a colour; OK applies both to the listing, Cancel
  // nothing.
  void theFontDialogSetsFontAndColourOnOkOnly() {
    AppState state;
    PatchViewer viewer(state);
    const QFont initial = viewer.textBox()->font();
    const QColor initialColour = viewer.textBox()->palette().color(QPalette::Text);
    // The default listing font is Arial at 8.25 points, checked so that the Cancel pass below has
    // a known value to keep.
    QCOMPARE(initial.family(), QStringLiteral("Arial"));
    QCOMPARE(initial.pointSizeF(), 8.25);
    // Gives null when the dialog has no QDialogButtonBox.
    const auto button = [](QWidget* dialog, QDialogButtonBox::StandardButton which) {
      auto* box = dialog->findChild<QDialogButtonBox*>();
      return box ? box->button(which) : nullptr;
    };
    // Finds the first exact match in column 0, scrolls it into view and clicks the centre of its
    // cell, as a user would; returns false when the text is not listed, so picked becomes false
    // instead of the test failing inside the modal handler.
    const auto clickRow = [](QAbstractItemView* view, const QString& text) {
      const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                         Qt::MatchExactly);
      if (found.isEmpty()) return false;
      view->scrollTo(found[0]);
      input::Click(view->viewport(), Qt::LeftButton, view->visualRect(found[0]).center());
      return true;
    };
    bool offered = false;
    {
      // The handler is armed before ChooseMenu, because the font dialog is modal and has to be
      // answered while the menu call is still running.
      input::AnswerNextModal([&](QWidget* dialog) {
        auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colourList"));
        // This first pass only checks that Navy is offered and then cancels; font and colour must
        // come back unchanged.
        offered = colours != nullptr && colours->findText(QStringLiteral("Navy")) >= 0;
        input::Click(button(dialog, QDialogButtonBox::Cancel));
      });
      QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), QStringLiteral("Fo&nt")}));
    }
    QVERIFY(offered);
    QCOMPARE(viewer.textBox()->font(), initial);
    QCOMPARE(viewer.textBox()->palette().color(QPalette::Text), initialColour);

    bool picked = false;
    {
      input::AnswerNextModal([&](QWidget* dialog) {
        // Family, style and size lists in that order, the effects boxes, the colour list.
        const QList<QListView*> lists = dialog->findChildren<QListView*>();
        QCheckBox* strikeout = nullptr;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
          if (box->text().remove(QLatin1Char('&')) == QStringLiteral("Strikeout")) strikeout = box;
        auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colourList"));
        // The && chain stops at the first missing control or row, so a font that is not installed
        // leaves picked false.
        picked = lists.size() >= 3 && strikeout != nullptr && colours != nullptr &&
                 clickRow(lists[0], QStringLiteral("DejaVu Sans Mono")) && clickRow(lists[1], QStringLiteral("Oblique")) &&
                 clickRow(lists[2], QStringLiteral("11"));
        if (picked) {
          input::ClickBox(strikeout);
          // The list opens on a click; typing the name's first letter and Enter choose it.
          input::Click(colours);
          input::Key(colours->view(), Qt::Key_N);
          input::Key(colours->view(), Qt::Key_Return);
          picked = colours->currentText() == QStringLiteral("Navy");
        }
        // OK is clicked even when picking failed, so the modal dialog always closes and
        // QVERIFY(picked) reports the failure.
        input::Click(button(dialog, QDialogButtonBox::Ok));
      });
      QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), QStringLiteral("Fo&nt")}));
    }
    QVERIFY(picked);
    const QFont chosen = viewer.textBox()->font();
    QCOMPARE(chosen.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(chosen.pointSize(), 11);
    // The "Oblique" style shows up in the resulting font as italic().
    QVERIFY(chosen.italic());
    QVERIFY(chosen.strikeOut());
    QVERIFY(!chosen.underline());
    // Navy is read back as RGB 0, 0, 128.
    QCOMPARE(viewer.textBox()->palette().color(QPalette::Text), QColor(0, 0, 128));
  }

  void printingToPdfWritesTheListing() {
    AppState state;
    NameUserTone(state.model.image(), 0, "Printed One");
    NameUserTone(state.model.image(), 127, "Last Sound");
    PatchViewer viewer(state);
    input::Click(viewer.toneUserBankButton());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    // A PDF format with a file name gives the printer a destination, which is the case where Print
    // must not open the setup.
    viewer.printer().setOutputFormat(QPrinter::PdfFormat);
    viewer.printer().setOutputFileName(pdf);
    bool setupOpened = false;
    // The assignment sets the flag and yields true, so a call would both be noticed and let
    // printing go on.
    viewer.setUpPrinter = [&](QPrinter&) { return setupOpened = true; };
    QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), QStringLiteral("&Print")}));
    QVERIFY(!setupOpened);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every PDF file begins with the five bytes "%PDF-".
    QVERIFY(file.read(5) == "%PDF-");

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The skip comes after the file check, so the PDF itself is still tested on machines without
    // the tool.
    if (tool.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not read back");
    QProcess process;
    // "-layout" keeps the printed columns in place and "-" sends the text to standard output; the
    // process gets up to 30 seconds.
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Tone User Bank")), qPrintable(printed.left(300)));
    // The text tool measures blanks from the glyphs' places, so the gap may read as one blank.
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("001\\s+Printed One"))), qPrintable(printed.left(400)));
    // The whole text is one job: the last line of the listing is printed too.
    QVERIFY(printed.contains(QRegularExpression(QStringLiteral("128\\s+Last Sound"))));
  }

  void printWithoutADestinationOpensTheSetupFirst() {
    AppState state;
    PatchViewer viewer(state);
    viewer.printer().setOutputFormat(QPrinter::PdfFormat);
    // An empty output file name leaves the printer with no destination.
    viewer.printer().setOutputFileName({});
    int setups = 0;
    viewer.setUpPrinter = [&](QPrinter&) {
      ++setups;
      // Returning false stands for a cancelled setup, so Print must stop without writing anything.
      return false;  // cancelled
    };
    QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), QStringLiteral("&Print")}));
    QCOMPARE(setups, 1);
    QVERIFY(viewer.printer().outputFileName().isEmpty());  // nothing printed
  }

  void scriptIsWrittenShownAndItsPathRememberedAcrossARestart() {
    // The rig's temporary folder also holds Patchora.ini, which is read back once the program has
    // ended.
    test::ProgramRig rig({.fetchBuffer = false, .acquire = true});
    const QTemporaryDir& dir = rig.dir;
    const QString script = dir.filePath(QStringLiteral("rs-names.txt"));
    SaveDialogRequest asked;
    {
      Application& app = *rig.app;
      QVERIFY(rig.acquired);
      PatchViewer* viewer = OpenFromMenu(app);
      QVERIFY(viewer != nullptr);
      QVERIFY(viewer->isVisible());
      // Replaces the save dialog: it records the request and answers with the script path.
      viewer->chooseSaveFile = [&](const SaveDialogRequest& request) {
        asked = request;
        return script;
      };
      // The script is written in the Tone Instruments layout, and the Harmonica group line checked
      // below is looked for in that layout.
      input::Click(viewer->toneInstrumentsBox());
      test::MessageCatcher catcher;
      input::Click(viewer->cubaseButton());
      QVERIFY(test::Pump([&] { return !catcher.texts.isEmpty(); }));
      // The message puts a newline between its text and the path.
      QCOMPARE(catcher.texts, QStringList{QStringLiteral("Cubase Patchname File created in: \n") + script});
      QCOMPARE(asked.title, QStringLiteral("Create Cubase Patchname File"));
      QCOMPARE(asked.filter, QStringLiteral("Cubase Patchname File (*.txt)"));
      QCOMPARE(asked.defaultSuffix, QStringLiteral("txt"));
      QFile file(script);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QByteArray written = file.readAll();
      // The file uses CRLF line ends, while the viewer's copy of the script uses '\n'.
      QVERIFY(written.startsWith("[cubase parse file]\r\n[parser version 0001]\r\n"));
      QVERIFY(written.contains("[g2]        Harmonica\r\n[p3, 22, 121, 0] P308  Harmonica"));
      QVERIFY(viewer->text().startsWith(QStringLiteral("[cubase parse file]\n")));
      QVERIFY(viewer->text().contains(QStringLiteral("[g2]        Harmonica")));
      // Loading the MIDI setup again reads the settings file again: the path is kept there.
      app.midiSetup()->Load();
      QCOMPARE(app.state().files.scriptPath(), script);
      app.mainWindow()->close();
    }
    rig.app.reset();  // the program ends
    // ReadIni reads the file straight from the rig's folder, with no running program involved.
    const auto settings = ReadIni(std::filesystem::path(dir.filePath(QStringLiteral("Patchora.ini")).toStdString()));
    QVERIFY(settings.has_value());
    QCOMPARE(QString::fromStdString(settings->ScriptPath), script);

    // Start reuses rig.dir, so the new program reads the same Patchora.ini.
    rig.Start();  // and starts again on the same folder
    QVERIFY(rig.acquired);
    PatchViewer* viewer = OpenFromMenu(*rig.app);
    QVERIFY(viewer != nullptr);
    // asked is cleared so that initialPath can only come from the restarted program.
    asked = {};
    viewer->chooseSaveFile = [&](const SaveDialogRequest& request) {
      asked = request;
      return QString();  // cancelled: nothing else happens
    };
    const QString before = viewer->text();
    QVERIFY(input::ChooseMenu(viewer, {QStringLiteral("&File"), kCreateCubaseScriptMenuText}));
    QCOMPARE(asked.initialPath, script);
    // A cancelled save leaves the listing exactly as it was.
    QCOMPARE(viewer->text(), before);
  }

  void instrumentFileProposesTheDefaultNameAndConfirms() {
    test::ProgramRig rig({.fetchBuffer = false, .acquire = true});
    const QTemporaryDir& dir = rig.dir;
    Application& app = *rig.app;
    QVERIFY(rig.acquired);
    PatchViewer* viewer = OpenFromMenu(app);
    QVERIFY(viewer != nullptr);
    QStringList proposed;
    SaveDialogRequest asked;
    QString answer = dir.filePath(QStringLiteral("rs.ins"));
    // Each proposed initialPath is appended in order: entry 0 comes from the button, entry 1 from
    // the menu later on.
    viewer->chooseSaveFile = [&](const SaveDialogRequest& request) {
      proposed << request.initialPath;
      asked = request;
      return answer;
    };
    test::MessageCatcher catcher;
    input::Click(viewer->cakewalkButton());
    QCOMPARE(asked.title, QStringLiteral("Create Cakewalk/Sonar Instrument Definition File"));
    QCOMPARE(asked.filter, QStringLiteral("Cakewalk Instrument File (*.ins)"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("ins"));
    // Only the file name of the first proposal is checked; its folder is not.
    QVERIFY(proposed.value(0).endsWith(QStringLiteral("/Roland RS-5~9.ins")));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Cakewalk Instrument File created in: \n") + answer});
    QFile file(answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string expected = BuildInstrumentText(app.state().model.image());
    // The file must match BuildInstrumentText for the model image byte for byte.
    QCOMPARE(file.readAll().toStdString(), expected);
    // The viewer shows CutForViewer of the same text, with CRLF turned into '\n'.
    QCOMPARE(viewer->text(), QString::fromStdString(CutForViewer(expected)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A folder that does not exist: nothing is written, and the message says so.
    const QString first = answer;
    // The parent folder "missing" is never created, so the write must fail.
    answer = dir.filePath(QStringLiteral("missing/rs.ins"));
    catcher.texts.clear();
    QVERIFY(input::ChooseMenu(viewer, {QStringLiteral("&File"), kCreateCakewalkMenuText}));
    // The second proposal is the path chosen the first time, not the default name.
    QCOMPARE(proposed.value(1), first);  // the path chosen last time
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Invalid Path\nUse DevazEzuz's File Menu to set new path to Cakewalk INS")});
    // No file appears at the failed path.
    QVERIFY(!QFile::exists(answer));
  }

  void saveDialogsHoldBackIncomingMidiWhileOpen() {
    AppState state;
    DataFileDialogs dialogs;
    QList<bool> delivery;
    // Every change of input delivery is recorded in order, so the test can see both holding back
    // and resuming.
    dialogs.setInputDelivery = [&](bool enabled) { delivery << enabled; };
    state.fileDialogs = &dialogs;
    PatchViewer viewer(state);
    QList<bool> whileOpen;
    viewer.chooseSaveFile = [&](const SaveDialogRequest&) {
      // This snapshot taken while the save dialog is open shows that delivery was turned off
      // before the dialog appeared.
      whileOpen = delivery;
      return QString();
    };
    QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), kCreateCubaseScriptMenuText}));
    QCOMPARE(whileOpen, QList<bool>{false});
    // A cancelled dialog still turns delivery back on once it closes.
    QCOMPARE(delivery, (QList<bool>{false, true}));
    delivery.clear();
    QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), kCreateCakewalkMenuText}));
    QCOMPARE(whileOpen, QList<bool>{false});
    // The instrument-file entry has to hold back and resume delivery in the same way.
    QCOMPARE(delivery, (QList<bool>{false, true}));
  }

  void exitHidesTheViewerAndTheMenuOpensItAgain() {
    test::ProgramRig rig({.fetchBuffer = false, .acquire = true});
    Application& app = *rig.app;
    QVERIFY(rig.acquired);
    PatchViewer* viewer = OpenFromMenu(app);
    QVERIFY(viewer != nullptr);
    input::Click(viewer->toneUserBankButton());
    // The viewer's menu entry carries the Shift+F1 shortcut.
    QCOMPARE(app.mainWindow()->findChild<QAction*>(QStringLiteral("patchViewerAction"))->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::Key_F1));
    QVERIFY(input::ChooseMenu(viewer, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    QVERIFY(!viewer->isVisible());
    // Exit hides the viewer's parent widget too, not just the viewer.
    QVERIFY(!viewer->parentWidget()->isVisible());
    // Reopening gives back the same object, not a new one.
    QCOMPARE(OpenFromMenu(app), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(Lines(*viewer)[0], QStringLiteral("     Tone User Bank"));  // the text is kept
    QVERIFY(input::ChooseMenu(viewer, {QStringLiteral("&File"), QStringLiteral("E&xit")}));
    // OpenPatchViewer is the entry point used by other windows; it must show both the viewer and
    // its parent again.
    QCOMPARE(OpenPatchViewer(*app.mainWindow()), viewer);  // another window's entry
    QVERIFY(viewer->isVisible() && viewer->parentWidget()->isVisible());
    // DisplayInPatchView goes through the main window to this same viewer and retitles it.
    DisplayInPatchView(*app.mainWindow(), QStringLiteral("Library"), {{"1", "One"}});
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Patch View - Library"));
  }
};

// QTEST_MAIN creates the application object and runs every private slot; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PatchViewerTest)
#include "PatchViewerTest.moc"
