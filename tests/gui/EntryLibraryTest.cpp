// The "Performance Library" and "Tone Library" windows used as a person uses them: rows
// clicked, names double-clicked, menus chosen, keys pressed and files dropped on the shown
// window. Libraries listed on top, the filter box, paste positions, drops by length, saving in
// the chosen format, sending entries into the edit buffer, and a library whose file went away.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "FileDialogAnswer.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/EditorTable.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "editors/library/EntryLibraryModel.h"
#include "editors/library/EntryLibraryWindow.h"
#include "editors/library/GridRenameBox.h"
#include "editors/viewer/PatchViewer.h"
#include "sim/SimMemory.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

ByteString Entry(EntryKind kind, const std::string& name, std::uint8_t fill) {
  ByteString entry = InitialEntry(kind);
  for (std::size_t i = 20; i < entry.size(); i += 7) entry[i] = fill;
  RenameEntry(kind, entry, name);
  return entry;
}

void Write(const QString& path, const ByteString& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

QPoint Cell(QAbstractItemView* grid, int row, int column) {
  return grid->visualRect(grid->model()->index(row, column)).center();
}

// A click on the header of a column, where a person aims at its caption.
void ClickHeader(QTableView* grid, int column) {
  QHeaderView* header = grid->horizontalHeader();
  input::Click(header->viewport(), Qt::LeftButton,
               QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// A tone whose bytes 0-2 name its source: bank 1 number 0 is an acoustic piano, 0/0/0 (a user
// tone) gives no category.
ByteString SourcedTone(const std::string& name, std::uint8_t group, std::uint8_t bank, std::uint8_t number) {
  ByteString tone = Entry(EntryKind::Tone, name, 1);
  tone[0] = group;
  tone[1] = bank;
  tone[2] = number;
  return tone;
}

// A click on a row of a grid, on its name unless told otherwise.
void ClickRow(QAbstractItemView* grid, int row, int column = EntryLibraryModel::kName,
              Qt::KeyboardModifiers mods = {}) {
  input::Click(grid->viewport(), Qt::LeftButton, Cell(grid, row, column), mods);
}

struct Rig : test::FormRig {
  explicit Rig(EntryKind kind) : FormRig(Memory::Whole) {
    state.dataFolder = dir.path();
    window = std::make_unique<EntryLibraryWindow>(state, kind);
    window->dropStatus = [this](const QString& text) { status = text; };
    window->resize(320, 520);
    input::Show(window.get());
  }
  // The program's clipboard filled elsewhere, then Ctrl+V in the entry grid.
  void PasteWithKeys(ClipKind kind, const std::vector<ByteString>& entries) {
    state.clipboard.Replace(kind, entries);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { input::Key(window->entryGrid(), key, mods); }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < window->model()->rowCount(); ++r)
      names << window->model()->index(r, EntryLibraryModel::kName).data().toString().trimmed();
    return names;
  }
  QTemporaryDir dir;
  std::unique_ptr<EntryLibraryWindow> window;
  QString status;
};

// The performance library as a person opens it: F5 shows the performance editor, whose
// "LIBRARIAN" entry opens the library.
EntryLibraryWindow* OpenPerformanceLibrary(test::ProgramRig& rig) {
  rig.main().resize(1280, 720);
  input::Key(&rig.main(), Qt::Key_F5);
  QWidget* editor = rig.main().editorWindow(kPerformanceEditor);
  if (editor == nullptr || !editor->isVisible() || !input::ClickBarEntry(editor, QStringLiteral("LIBRARIAN")))
    return nullptr;
  auto* window = qobject_cast<EntryLibraryWindow*>(rig.main().builtEditorWindow(kPerformanceLibrary));
  return window != nullptr && window->isVisible() ? window : nullptr;
}

}  // namespace

class EntryLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void displayInPatchViewListsTheEntriesShown() {
    test::ProgramRig rig;
    rig.main().show();
    auto* window = &rig.Editor<EntryLibraryWindow>(kToneLibrary);
    rig.state().clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2),
                                                 Entry(EntryKind::Tone, "Warm Pad", 3)});
    input::Key(window->entryGrid(), Qt::Key_V, Qt::ControlModifier);
    input::Type(window->filterBox(), QStringLiteral("pad"));
    QVERIFY(input::ChooseMenu(window, {QStringLiteral("&File"), QStringLiteral("Display in Patch View")}));
    PatchViewer* viewer = FindPatchViewer(rig.main());
    QVERIFY(viewer != nullptr && viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Patch View - Tone Library - New Tone Library"));
    // The rows the grid shows: the filtered ones, with their own numbers.
    const QStringList lines = viewer->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(0, 5), (QStringList{QStringLiteral("     Tone Library - New Tone Library"), QString(),
                                           QStringLiteral("1  Pad         "), QStringLiteral("3  Warm Pad    "), QString()}));

    // Opened again while minimised, the library comes back.
    QWidget* frame = window->parentWidget();
    QVERIFY(frame != nullptr);
    frame->showMinimized();
    QVERIFY(frame->isMinimized());
    rig.main().ShowEditorWindow(kToneLibrary);
    QVERIFY(!frame->isMinimized());
  }

  // A double click on a name opens the rename box; while it is open the list's commands wait,
  // and Enter commits the name.
  void theListWaitsWhileTheRenameBoxIsOpen() {
    Rig rig(EntryKind::Tone);
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2)});
    QTableView* grid = rig.window->entryGrid();
    input::DoubleClick(grid->viewport(), Cell(grid, 0, EntryLibraryModel::kName));
    auto* box = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(box != nullptr && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Pad"));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("&Delete")}));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("&Paste")}));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&New")}));
    QVERIFY(RenameBoxOpen(grid));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Bass")}));
    QCOMPARE(rig.window->libraryGrid()->rowCount(), 1);
    // Enter commits the name and closes the box; the list takes commands again.
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, QStringLiteral("Warm Pad"));
    input::Key(box, Qt::Key_Return);
    QTRY_VERIFY(!RenameBoxOpen(grid));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Warm Pad"), QStringLiteral("Bass")}));
    ClickRow(grid, 0);
    rig.Key(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(rig.Names(), QStringList{QStringLiteral("Bass")});
  }

  void aNewWindowStartsWithANamedLibrary() {
    Rig tones(EntryKind::Tone);
    QCOMPARE(tones.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("New Tone Library"));
    Rig performances(EntryKind::Performance);
    QCOMPARE(performances.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("New Performance Library"));
  }

  // Paste and delete in a library undo and redo with the keys until it is saved; the edit
  // buffer's history is left alone.
  void entryEditsUndoUntilSaved() {
    Rig rig(EntryKind::Performance);
    const ByteString one = Entry(EntryKind::Performance, "One", 1);
    const ByteString two = Entry(EntryKind::Performance, "Two", 2);
    rig.PasteWithKeys(ClipKind::PerformanceParts, {one, two});
    ClickRow(rig.window->entryGrid(), 0);
    rig.Key(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(rig.Names(), QStringList{QStringLiteral("Two")});
    auto* undo = rig.window->findChild<QAction*>(QStringLiteral("libraryUndo"));
    QVERIFY(undo);
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    rig.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.window->list().CurrentLibrary()->entries, (std::vector<ByteString>{one, two}));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    QCOMPARE(rig.window->model()->rowCount(), 0);
    rig.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{0});

    rig.window->chooseSavePath = [&](const QString&, const QString&, const QString&) {
      return std::make_pair(rig.dir.filePath(QStringLiteral("Two.rpl")), 1);
    };
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&Save Performance Library File")}));
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("Two.rpl"))).size(), qint64(2 * 603));
    rig.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
  }

  // The bank filter of the system's save dialog (whose texts it gives back with single
  // blanks) writes the bank file; before, such a save wrote nothing and said nothing.
  void pasteFilterAndSaveAsBank() {
    Rig rig(EntryKind::Tone);
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2),
                                       Entry(EntryKind::Tone, "Warm Pad", 3)});
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Bass"), QStringLiteral("Warm Pad")}));
    ClickRow(rig.window->entryGrid(), 2);
    input::Type(rig.window->filterBox(), QStringLiteral("pad"));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Warm Pad")}));
    QCOMPARE(rig.window->model()->index(1, EntryLibraryModel::kNumber).data().toString(), QStringLiteral("3"));
    QCOMPARE(rig.window->SelectedEntry(), 2);
    input::Key(rig.window->filterBox(), Qt::Key_A, Qt::ControlModifier);
    input::Key(rig.window->filterBox(), Qt::Key_Backspace);
    QCOMPARE(rig.Names().size(), 3);
    QCOMPARE(rig.window->SelectedEntry(), 2);

    test::MessageCatcher messages;
    const auto seen = test::AnswerFileDialog(rig.dir.filePath(QStringLiteral("MyPads.rtb")), 1);
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&Save Tone Library File")}));
    QTRY_VERIFY(seen->opened);
    QCOMPARE(seen->title, QStringLiteral("Save RS Tone File"));
    QCOMPARE(QFileInfo(seen->files.value(0)).completeBaseName(), QStringLiteral("New Tone Library"));
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("MyPads.rtb"))).size(), qint64(7680));
    QCOMPARE(rig.window->model()->rowCount(), 128);
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("MyPads"));
    QVERIFY(messages.texts.isEmpty());
  }

  // A name typed without extension takes the extension of the file type chosen: the bank type
  // writes mylib.rtb and leaves the library file mylib.rtl alone, asking nothing. Before, the
  // dialog offered to replace mylib.rtl with the bank.
  void aTypedNameTakesTheExtensionOfTheChosenType() {
    Rig rig(EntryKind::Tone);
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2)});
    const QString library = rig.dir.filePath(QStringLiteral("mylib.rtl"));
    Write(library, Entry(EntryKind::Tone, "Kept", 4));
    test::MessageCatcher messages;
    const auto seen = test::TypeFileName(QStringLiteral("mylib"), 1);
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&Save Tone Library File")}));
    QTRY_VERIFY(seen->opened);
    QVERIFY2(seen->questions.isEmpty(), qPrintable(seen->questions.join(QLatin1Char('|'))));
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("mylib.rtb"))).size(), qint64(7680));
    QCOMPARE(QFileInfo(library).size(), qint64(48));
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("mylib"));
  }

  // A save that cannot happen says what was not saved and why; a cancelled dialog stays quiet.
  void everyFailedSaveIsTold() {
    Rig rig(EntryKind::Performance);
    rig.PasteWithKeys(ClipKind::PerformanceParts, {Entry(EntryKind::Performance, "One", 1)});
    test::MessageCatcher messages;
    const QString save = QStringLiteral("&Save Performance Library File");
    const QString unwritable = rig.dir.filePath(QStringLiteral("no such folder/One.rpl"));
    const struct {
      int filter;
      QString path;
      QString why;  // empty: nothing is said
    } cases[] = {{1, unwritable, QStringLiteral("could not be written")},
                 {0, rig.dir.filePath(QStringLiteral("One.rpl")), QStringLiteral("file type")},
                 {1, QString(), QString()}};
    for (const auto& c : cases) {
      messages.texts.clear();
      rig.window->chooseSavePath = [&c](const QString&, const QString&, const QString&) {
        return std::make_pair(c.path, c.filter);
      };
      QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), save}));
      if (c.why.isEmpty()) {
        test::Pump([&] { return !messages.texts.isEmpty(); }, std::chrono::milliseconds(200));
        QVERIFY(messages.texts.isEmpty());
        continue;
      }
      QTRY_COMPARE(messages.texts.size(), 1);
      const QStringList lines = messages.texts[0].split(QLatin1Char('\n'));
      QCOMPARE(lines.value(0).trimmed(), QStringLiteral("File not Saved"));
      QCOMPARE(lines.value(1).trimmed(), c.path);
      QVERIFY2(lines.value(2).contains(c.why), qPrintable(messages.texts[0]));
      QVERIFY(!QFile::exists(c.path));
    }
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("New Performance Library"));
  }

  // The load dialog offers every kind the library reads, all together first; a file loaded
  // again is not listed twice: its row is chosen and the status line says so.
  void loadOffersEveryReadableKindAndSelectsAFileAlreadyListed() {
    Rig rig(EntryKind::Tone);
    ByteString two = Entry(EntryKind::Tone, "One", 1);
    const ByteString second = Entry(EntryKind::Tone, "Two", 2);
    two.insert(two.end(), second.begin(), second.end());
    Write(rig.dir.filePath(QStringLiteral("two.rtl")), two);
    QStringList filters;
    rig.window->chooseLoadPath = [&](const QString&, const QString& filter) {
      filters << filter;
      return rig.dir.filePath(QStringLiteral("two.rtl"));
    };
    const QStringList load{"&File", "&Load Tone Library File"};
    QVERIFY(input::ChooseMenu(rig.window.get(), load));
    const QStringList offered = filters.value(0).split(QStringLiteral(";;"));
    QCOMPARE(offered.value(0), QStringLiteral("All readable files (*.rtl *.rtb *.syx *.dat)"));
    for (const char* kind : {"(*.rtl)", "(*.rtb)", "(*.syx)", "(*.dat)"})
      QVERIFY2(std::any_of(offered.begin(), offered.end(), [&](const QString& f) { return f.endsWith(QLatin1String(kind)); }), kind);
    QCOMPARE(rig.window->libraryGrid()->rowCount(), 2);  // the new library and "two"

    input::Click(rig.window->libraryGrid()->viewport(),
                 Qt::LeftButton, rig.window->libraryGrid()->visualItemRect(rig.window->libraryGrid()->item(1, 1)).center());
    QCOMPARE(rig.window->libraryGrid()->item(1, 1)->text(), QStringLiteral("New Tone Library"));
    QVERIFY(input::ChooseMenu(rig.window.get(), load));
    QCOMPARE(rig.window->libraryGrid()->rowCount(), 2);
    QCOMPARE(rig.window->libraryGrid()->currentRow(), 0);
    QCOMPARE(rig.window->model()->rowCount(), 2);
    QVERIFY(rig.window->statusLine()->text().startsWith(QStringLiteral("Already listed: ")));
  }

  // Files that are no library, chosen in the load dialog: each is refused whole, and the
  // message window says which file and why; the list of libraries stays as it was.
  void filesThatAreNoLibraryAreRefusedWithTheirReason() {
    Rig rig(EntryKind::Tone);
    const QString noise = rig.dir.filePath(QStringLiteral("noise.rtl"));
    ByteString random(4800);
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    Write(noise, random);
    const QString zeros = rig.dir.filePath(QStringLiteral("zeros.rtl"));
    Write(zeros, ByteString(48 * 1000, 0));
    const QString huge = rig.dir.filePath(QStringLiteral("huge.rtl"));
    Write(huge, {});
    QVERIFY(QFile::resize(huge, qint64{1} << 30));  // sparse: no room on disk
    struct Case {
      QString path;
      QString reason;
    };
    for (const Case& c : {Case{noise, QStringLiteral("Entry 1's name holds a character the instrument does not have")},
                          Case{zeros, QStringLiteral("Every entry in it is empty.")},
                          Case{huge, QStringLiteral("It is longer than any library (1073741824 bytes")}}) {
      rig.window->chooseLoadPath = [&](const QString&, const QString&) { return c.path; };
      test::MessageCatcher messages;
      QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&Load Tone Library File")}));
      QTRY_COMPARE(messages.texts.size(), 1);
      const QString text = messages.texts.front();
      QVERIFY2(text.startsWith(QStringLiteral("File not Loaded\n") + c.path + QStringLiteral("\n") + c.reason), qPrintable(text));
      QCOMPARE(rig.window->libraryGrid()->rowCount(), 1);  // only the new library it opened with
      QCOMPARE(rig.window->model()->rowCount(), 0);
    }
  }

  void dropsAreTakenByLengthAndTheListIsRemembered() {
    Rig rig(EntryKind::Tone);
    Write(rig.dir.filePath(QStringLiteral("perf.rpb")), ByteString(103296, 0));
    QVERIFY(input::DropFiles(rig.window.get(), {rig.dir.filePath(QStringLiteral("perf.rpb"))}));
    QCOMPARE(rig.status, rig.dir.filePath(QStringLiteral("perf.rpb")) + QStringLiteral(" Not Loaded."));
    QCOMPARE(rig.window->libraryGrid()->rowCount(), 1);
    ByteString two = Entry(EntryKind::Tone, "One", 1);
    const ByteString second = Entry(EntryKind::Tone, "Two", 2);
    two.insert(two.end(), second.begin(), second.end());
    Write(rig.dir.filePath(QStringLiteral("two.rtl")), two);
    QVERIFY(input::DropFiles(rig.window.get(), {rig.dir.filePath(QStringLiteral("two.rtl"))}));
    QCOMPARE(rig.status, rig.dir.filePath(QStringLiteral("two.rtl")) + QStringLiteral(" Loaded."));
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("two"));
    QCOMPARE(rig.window->model()->rowCount(), 2);
    rig.window.reset();  // the program ends: tn_lib.ini keeps the path
    AppState again;
    again.dataFolder = rig.dir.path();
    EntryLibraryWindow reopened(again, EntryKind::Tone);
    QCOMPARE(reopened.libraryGrid()->rowCount(), 1);
    QCOMPARE(reopened.libraryGrid()->item(0, 1)->text(), QStringLiteral("two"));
    QCOMPARE(reopened.model()->rowCount(), 2);
  }

  // Libraries clicked in the list show their own entries; a right click on a name offers the
  // Edit menu, whose copy and paste work between libraries as Ctrl+C and Ctrl+V do.
  void rowsContextMenuAndKeysCopyBetweenLibraries() {
    Rig rig(EntryKind::Tone);
    Write(rig.dir.filePath(QStringLiteral("Keys.rtl")),
          [] {
            ByteString both = Entry(EntryKind::Tone, "Piano", 1);
            const ByteString organ = Entry(EntryKind::Tone, "Organ", 2);
            both.insert(both.end(), organ.begin(), organ.end());
            return both;
          }());
    QVERIFY(input::DropFiles(rig.window.get(), {rig.dir.filePath(QStringLiteral("Keys.rtl"))}));
    QTableWidget* libraries = rig.window->libraryGrid();
    QTableView* grid = rig.window->entryGrid();
    QCOMPARE(libraries->rowCount(), 2);
    // The right-click menu copies the clicked entry; the other library takes it with Ctrl+V.
    ClickRow(grid, 1);
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Copy"), Cell(grid, 1, EntryLibraryModel::kName)));
    ClickRow(libraries, 1, 1);
    QCOMPARE(rig.window->model()->rowCount(), 0);
    rig.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rig.Names(), QStringList{QStringLiteral("Organ")});
    // Ctrl+C of both rows (a shift click spans them) and a paste from the menu on the first
    // row of the library clicked back.
    ClickRow(libraries, 0, 1);
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Organ")}));
    ClickRow(grid, 0);
    ClickRow(grid, 1, EntryLibraryModel::kName, Qt::ShiftModifier);
    rig.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(rig.state.clipboard.List(ClipKind::Tone).size(), std::size_t{2});
    ClickRow(grid, 0);
    QVERIFY(input::ChooseContextMenu(grid->viewport(), QStringLiteral("&Paste"), Cell(grid, 0, EntryLibraryModel::kName)));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Organ"), QStringLiteral("Piano"),
                                       QStringLiteral("Organ")}));
    QCOMPARE(rig.window->statusLine()->text(), rig.dir.filePath(QStringLiteral("Keys.rtl")));
  }

  void sendingAPerformanceWithItsPartsIsOneUndoStep() {
    Rig rig(EntryKind::Performance);
    rig.PasteWithKeys(ClipKind::PerformanceParts, {Entry(EntryKind::Performance, "Big Stack", 9)});
    QTableView* grid = rig.window->entryGrid();
    ClickRow(grid, 0);
    const ByteString before = rig.state.model.image().Buffer.PerformanceCommon;
    rig.out.sysex.clear();
    QVERIFY(input::ChooseClickMenu(grid->viewport(), QStringLiteral("Perforrmance + 16 Parts"),
                               Cell(grid, 0, EntryLibraryModel::kSend)));
    QCOMPARE(rig.out.sysex.size(), std::size_t{17});
    QCOMPARE(QString::fromStdString(NameAt(rig.state.model.image().Buffer.PerformanceCommon, 0)), QStringLiteral("Big Stack   "));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Undo();
    QCOMPARE(rig.state.model.image().Buffer.PerformanceCommon, before);
  }

  void sendingAToneGoesToTheCurrentPart() {
    Rig rig(EntryKind::Tone);
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Lead", 4)});
    rig.out.sysex.clear();
    ClickRow(rig.window->entryGrid(), 0, EntryLibraryModel::kSend);
    QCOMPARE(QString::fromStdString(rig.state.model.image().Buffer.PartToneNames[5]), QStringLiteral("Lead        "));
    QCOMPARE(rig.out.sysex.size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets().front().first, (SysexAddress{0x02, 0x05, 0x00, 0x00}));
  }

  // A library listed at the last end whose file was renamed away since: clicking its row after
  // the restart says it cannot be found, the grid shows it empty, and the program carries on
  // with the other library whole. It used to end the program while the message was drawn.
  void aLibraryWhoseFileWentAwaySaysSoAfterARestart() {
    test::ProgramRig rig;
    const QString kept = rig.dir.filePath(QStringLiteral("Kept.rpl"));
    const QString gone = rig.dir.filePath(QStringLiteral("Gone.rpl"));
    ByteString two = Entry(EntryKind::Performance, "One", 1);
    const ByteString second = Entry(EntryKind::Performance, "Two", 2);
    two.insert(two.end(), second.begin(), second.end());
    Write(kept, two);
    Write(gone, Entry(EntryKind::Performance, "Lost", 3));
    EntryLibraryWindow* window = OpenPerformanceLibrary(rig);
    QVERIFY(window != nullptr);
    for (const QString& path : {kept, gone}) {
      const auto seen = test::AnswerFileDialog(path);
      QVERIFY(input::ChooseMenu(window, {QStringLiteral("&File"), QStringLiteral("&Load Performance Library File")}));
      QTRY_VERIFY(seen->opened);
    }
    QCOMPARE(window->libraryGrid()->rowCount(), 3);
    // The program ends (pf_lib.ini then lists Gone, then Kept), Gone.rpl is renamed, and the
    // program starts again.
    rig.app.reset();
    QVERIFY(QFile::rename(gone, rig.dir.filePath(QStringLiteral("Renamed.rpl"))));
    rig.Start();  // the program started again on the same data folder
    window = OpenPerformanceLibrary(rig);
    QVERIFY(window != nullptr);
    QTableWidget* libraries = window->libraryGrid();
    QCOMPARE(libraries->rowCount(), 2);
    QCOMPARE(libraries->item(0, 1)->text(), QStringLiteral("Gone"));
    ClickRow(libraries, 1, 1);
    QCOMPARE(window->model()->rowCount(), 2);

    test::MessageCatcher messages;
    ClickRow(libraries, 0, 1);
    QTRY_COMPARE(messages.texts, QStringList{QStringLiteral("Can't find \n") + gone});
    QCOMPARE(window->model()->rowCount(), 0);
    ClickRow(libraries, 1, 1);
    QCOMPARE(window->model()->rowCount(), 2);
    QCOMPARE(window->model()->index(1, EntryLibraryModel::kName).data().toString().trimmed(), QStringLiteral("Two"));
  }

  // A click on a column's header orders the entries by it and a second click turns the order
  // round; Edit > Sort By chooses the same. Each order is a step the window's Undo takes back,
  // and the order in force is where the window starts the next time.
  void headersAndSortMenuOrderTheEntriesAsUndoableSteps() {
    Rig rig(EntryKind::Tone);
    rig.window->resize(640, 520);
    rig.PasteWithKeys(ClipKind::Tone, {SourcedTone("Pad", 0, 0, 0), SourcedTone("Bass", 0, 0, 0),
                                       SourcedTone("Zither", 1, 0, 0)});
    QTableView* grid = rig.window->entryGrid();
    QHeaderView* header = grid->horizontalHeader();
    QVERIFY(header->isVisible());
    QStringList captions;
    for (int c = 0; c < EntryLibraryModel::kColumns; ++c)
      captions << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(captions, (QStringList{QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Send"),
                                    QStringLiteral("Category"), QStringLiteral("Date Added")}));
    QCOMPARE(rig.window->model()->index(2, EntryLibraryModel::kCategory).data().toString(), QStringLiteral("Acoustic Piano"));
    QVERIFY(!rig.window->model()->index(0, EntryLibraryModel::kAdded).data().toString().isEmpty());

    const auto names = [](std::initializer_list<const char*> list) {
      QStringList out;
      for (const char* n : list) out << QString::fromLatin1(n);
      return out;
    };
    struct Click {
      int column;
      QStringList shown;
      Qt::SortOrder order;
    };
    const Click clicks[] = {
        {EntryLibraryModel::kName, names({"Bass", "Pad", "Zither"}), Qt::AscendingOrder},
        {EntryLibraryModel::kName, names({"Zither", "Pad", "Bass"}), Qt::DescendingOrder},
        // The piano first, tones without a category after it in their number order.
        {EntryLibraryModel::kCategory, names({"Zither", "Pad", "Bass"}), Qt::AscendingOrder},
        {EntryLibraryModel::kSend, names({"Zither", "Pad", "Bass"}), Qt::AscendingOrder},  // no order of its own
    };
    for (const Click& click : clicks) {
      ClickHeader(grid, click.column);
      QCOMPARE(rig.Names(), click.shown);
      QCOMPARE(header->sortIndicatorOrder(), click.order);
    }
    QCOMPARE(header->sortIndicatorSection(), int(EntryLibraryModel::kCategory));
    // Undone in turn: category, name turned round, name, back to the numbers.
    for (const QStringList& shown : {names({"Zither", "Pad", "Bass"}), names({"Bass", "Pad", "Zither"}),
                                     names({"Pad", "Bass", "Zither"})}) {
      rig.Key(Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(rig.Names(), shown);
    }
    QCOMPARE(header->sortIndicatorSection(), int(EntryLibraryModel::kNumber));
    // The next undo takes back the paste.
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("Sort &By"), QStringLiteral("&Date Added")}));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("Sort &By"), QStringLiteral("D&escending")}));
    QCOMPARE(rig.window->list().Sort(), (EntrySort{EntrySortKey::DateAdded, true}));
    QCOMPARE(header->sortIndicatorSection(), int(EntryLibraryModel::kAdded));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    QCOMPARE(rig.window->list().Sort(), (EntrySort{EntrySortKey::DateAdded, false}));
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&Edit"), QStringLiteral("Sort &By"), QStringLiteral("N&ame")}));
    QCOMPARE(rig.Names(), names({"Bass", "Pad", "Zither"}));

    // The window built again (the next start) shows the entries by name, and has no step to undo.
    rig.window = std::make_unique<EntryLibraryWindow>(rig.state, EntryKind::Tone);
    input::Show(rig.window.get());
    QCOMPARE(rig.window->list().Sort(), (EntrySort{EntrySortKey::Name, false}));
    QCOMPARE(rig.window->entryGrid()->horizontalHeader()->sortIndicatorSection(), int(EntryLibraryModel::kName));
    QVERIFY(!rig.window->list().CanUndo());
    QMenu* edit = input::OpenMenu(rig.window.get(), QStringLiteral("&Edit"));
    QVERIFY(edit != nullptr);
    QAction* sortBy = input::Entry(edit, QStringLiteral("Sort &By"));
    QVERIFY(sortBy != nullptr && sortBy->menu() != nullptr);
    QAction* byName = input::Entry(sortBy->menu(), QStringLiteral("N&ame"));
    QVERIFY(byName != nullptr && byName->isChecked());
    input::CloseMenus();
  }

  // The current entry stays current, in sight and selected, whatever the order and the filter.
  void sortAndFilterKeepTheCurrentEntry() {
    Rig rig(EntryKind::Tone);
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2),
                                       Entry(EntryKind::Tone, "Warm Pad", 3), Entry(EntryKind::Tone, "Organ", 4)});
    QTableView* grid = rig.window->entryGrid();
    ClickRow(grid, 2);
    QCOMPARE(rig.window->SelectedEntry(), 2);
    const auto currentName = [&] {
      return rig.window->model()->index(grid->currentIndex().row(), EntryLibraryModel::kName).data().toString().trimmed();
    };
    input::Type(rig.window->filterBox(), QStringLiteral("pad"));
    ClickHeader(grid, EntryLibraryModel::kName);
    ClickHeader(grid, EntryLibraryModel::kName);
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Warm Pad"), QStringLiteral("Pad")}));
    QCOMPARE(rig.window->SelectedEntry(), 2);
    QCOMPARE(currentName(), QStringLiteral("Warm Pad"));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    input::Key(rig.window->filterBox(), Qt::Key_A, Qt::ControlModifier);
    input::Key(rig.window->filterBox(), Qt::Key_Backspace);
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Warm Pad"), QStringLiteral("Pad"), QStringLiteral("Organ"),
                                       QStringLiteral("Bass")}));
    QCOMPARE(currentName(), QStringLiteral("Warm Pad"));
    rig.Key(Qt::Key_Z, Qt::ControlModifier);  // the order turned round again
    rig.Key(Qt::Key_Z, Qt::ControlModifier);  // the library's own order
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Bass"), QStringLiteral("Warm Pad"),
                                       QStringLiteral("Organ")}));
    QCOMPARE(currentName(), QStringLiteral("Warm Pad"));
    QCOMPARE(rig.window->SelectedEntry(), 2);
  }

  // The file line names the current library's file and says when it holds unsaved changes;
  // the list of libraries marks each unsaved one.
  void theFileLineAndTheListShowUnsavedChanges() {
    Rig rig(EntryKind::Tone);
    QCOMPARE(rig.window->fileLine()->text(), QStringLiteral("File: none yet"));
    rig.PasteWithKeys(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1)});
    QCOMPARE(rig.window->fileLine()->text(), QStringLiteral("File: none yet  (unsaved changes)"));
    QCOMPARE(rig.window->libraryGrid()->item(0, 2)->text(), QStringLiteral("*"));
    const QString path = rig.dir.filePath(QStringLiteral("Pads.rtl"));
    const auto seen = test::AnswerFileDialog(path);
    QVERIFY(input::ChooseMenu(rig.window.get(), {QStringLiteral("&File"), QStringLiteral("&Save Tone Library File")}));
    QTRY_VERIFY(seen->opened);
    QCOMPARE(rig.window->fileLine()->text(), QStringLiteral("File: Pads.rtl"));
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("Pads"));
    QCOMPARE(rig.window->libraryGrid()->item(0, 2)->text(), QString());
    QCOMPARE(rig.window->UnsavedItems(), QStringList());
    // A rename in the grid is a change too.
    input::DoubleClick(rig.window->entryGrid()->viewport(), Cell(rig.window->entryGrid(), 0, EntryLibraryModel::kName));
    auto* box = rig.window->entryGrid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(box != nullptr);
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, QStringLiteral("Soft Pad"));
    input::Key(box, Qt::Key_Return);
    QTRY_COMPARE(rig.window->fileLine()->text(), QStringLiteral("File: Pads.rtl  (unsaved changes)"));
    QCOMPARE(rig.window->UnsavedItems(), QStringList{QStringLiteral("Tone Library: Pads (%1)").arg(QDir::toNativeSeparators(path))});
  }

  // Quitting with unsaved library changes asks once, naming each changed library and its file:
  // Cancel keeps the program running with the changes; Save All saves them and the program ends.
  void quittingAsksAboutUnsavedLibraries() {
    test::ProgramRig rig;
    rig.Show();
    auto& tones = rig.Editor<EntryLibraryWindow>(kToneLibrary);
    rig.state().clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1)});
    input::Key(tones.entryGrid(), Qt::Key_V, Qt::ControlModifier);
    rig.Editor<EntryLibraryWindow>(kPerformanceLibrary);  // opened, nothing changed

    const auto answer = [](const QString& button, QString* text) {
      input::AnswerNextModal([button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        *text = box->text() + QLatin1Char('\n') + box->informativeText();
        for (QAbstractButton* b : box->buttons())
          if (b->text() == button) input::Click(b);
      });
    };
    QString asked;
    answer(QStringLiteral("Cancel"), &asked);
    QVERIFY(rig.Menu({QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QCOMPARE(asked, QStringLiteral("These libraries have changes that are not saved:\n"
                                   "Tone Library: New Tone Library (not saved to a file yet)"));
    QVERIFY(rig.main().isVisible());
    QCOMPARE(tones.model()->rowCount(), 1);

    const QString path = rig.DataFile(QStringLiteral("Kept.rtl"));
    asked.clear();
    answer(QStringLiteral("Save All"), &asked);
    const auto seen = test::AnswerFileDialog(path);
    QVERIFY(rig.Menu({QStringLiteral("&File"), QStringLiteral("&Exit")}));
    QVERIFY(!asked.isEmpty());
    QVERIFY(seen->opened);
    QCOMPARE(QFileInfo(path).size(), qint64(48));
    QVERIFY(!rig.main().isVisible());
  }
};

QTEST_MAIN(EntryLibraryTest)
#include "EntryLibraryTest.moc"

