// The "RS-Buffer Library" window: its grid and filter box over the list, loading by length,
// the save rules, the contents tree's renames, receive and add, and sending an entry through
// the quick send window into the instrument and the edit buffer.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "app/EditorTable.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/library/BufferContentsTree.h"
#include "editors/library/BufferLibraryModel.h"
#include "editors/library/BufferLibraryWindow.h"
#include "editors/library/LibraryFolderBrowser.h"
#include "editors/library/RenameFileWindow.h"
#include "files/DataFiles.h"
#include "sim/SimMemory.h"
#include "editors/EditorWindows.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

// Gives the centre of a cell's drawn rectangle in viewport coordinates, since item views take
// their mouse events on the viewport and not on the view itself.
QPoint Cell(QAbstractItemView* grid, int row, int column) {
  return grid->visualRect(grid->model()->index(row, column)).center();
}

// Clicks the name column unless told otherwise; the modifiers let a caller extend the selection,
// as the undo test does with Shift to take rows 1 and 2 together.
void ClickRow(QAbstractItemView* grid, int row, int column = BufferLibraryModel::kName, Qt::KeyboardModifiers mods = {}) {
  input::Click(grid->viewport(), Qt::LeftButton, Cell(grid, row, column), mods);
}

// Replaces the text of a shown line edit as a person does: select all, type.
void Retype(QLineEdit* box, const QString& text) {
  // Ctrl+A selects the whole text so what is typed next replaces it. For an empty text Backspace
  // removes the selection, because typing nothing would leave the old text in place.
  input::Key(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) input::Key(box, Qt::Key_Backspace);
  else input::Type(box, text);
}


// Builds one file image from the initial memory with the given performance name and tone names
// "T<seed>-<part>", so tests can tell entries apart: seed 2, part 3 gives "T2-3", which the send
// test waits for in the edit buffer.
ByteString Snapshot(const std::string& name, std::uint8_t toneSeed) {
  Instrument inst;
  FillInitialMemory(inst);
  SetName(inst.Buffer.PerformanceCommon, kPerformanceNameOffset, name);
  for (int t = 0; t < kPartCount; ++t) {
    SetName(inst.Buffer.PartTones[static_cast<std::size_t>(t)], kToneNameOffset,
            "T" + std::to_string(toneSeed) + "-" + std::to_string(t));
  }
  // The seed also goes into drum kit 1's name, so the send test would see kit 1 change if it were
  // stored.
  SetName(inst.Buffer.DrumKitBlocks[1], kDrumNameOffset, "Kit One " + std::to_string(toneSeed));  // kit 1, block 0
  return BuildFileImage(inst, "rbf");
}

// A failing QVERIFY records the failure and returns from this helper only; the calling test then
// goes on and fails on what it checks next.
void Write(const QString& path, const ByteString& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Members are built in declaration order, so the temporary folder, the state and its doubles all
// exist before the window that takes the state is constructed last.
struct Rig {
  Rig() {
    // Output goes to a string collector and time to a manual clock: sent strings land in
    // out.strings, and timed sending advances only inside clock.RunUntil.
    state.SetOutput(&out);
    state.clock = &clock;
    // Points the data folder into the temporary folder, so remembered folders and the library
    // folder the browser lists are created there and removed with it.
    state.dataFolder = dir.path();
    FillInitialMemory(state.model.image());
    // Stands in for the save dialog. It counts each opening and hands out the queued paths in
    // order. With the queue empty it returns an empty string, which the New step treats as a
    // cancel.
    window.chooseSavePath = [this](const QString&, const QString&, const QString&) {
      ++saveDialogs;
      return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    };
    // Every ask-to-save question answers false, so loading or closing never waits on a modal
    // prompt.
    window.askSave = [](const QString&) { return false; };
    // Gives the grid enough room that the rows clicked by the tests are on screen.
    window.resize(720, 520);
  }
  // Loads a library of the named entries: its file dropped on the window.
  void LoadLibrary(const std::vector<std::string>& names) {
    // A library file is the plain concatenation of snapshot images, one per entry.
    ByteString all;
    // Seeds start at 1, so the n-th entry, counted from 1, has tone names "T<n>-<part>".
    std::uint8_t seed = 1;
    for (const std::string& name : names) {
      const ByteString image = Snapshot(name, seed++);
      all.insert(all.end(), image.begin(), image.end());
    }
    // Always writes the same file name; the first test compares the window title against this
    // path.
    Write(dir.filePath(QStringLiteral("list._bl")), all);
    // Loads by dropping the file on the window, the way a person drags it in.
    QVERIFY(input::DropFiles(&window, {dir.filePath(QStringLiteral("list._bl"))}));
  }
  // Sends keys to the grid, where the window's shortcuts such as Ctrl+V, Ctrl+S and Shift+Delete
  // are tested.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { input::Key(window.grid(), key, mods); }
  // Reads the rows the model shows now, so it follows the filter. Names are trimmed because the
  // model pads them, as in "Second      ".
  QStringList GridNames() const {
    QStringList names;
    for (int r = 0; r < window.model()->rowCount(); ++r)
      names << window.model()->index(r, BufferLibraryModel::kName).data().toString().trimmed();
    return names;
  }
  QTemporaryDir dir;
  AppState state;
  test::StringOutput out;
  ManualScheduler clock;
  BufferLibraryWindow window{state};
  QStringList savePaths;
  int saveDialogs = 0;
};

}  // namespace

class BufferLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  // After "PIANO" the grid keeps "Grand Piano" and "E.Piano", so the filter ignores case.
  void theFilterShowsMatchingRowsAndKeepsTheSelection() {
    Rig rig;
    rig.LoadLibrary({"Grand Piano", "bass", "E.Piano", "Organ"});
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("RS-Buffer Library - ") + rig.dir.filePath(QStringLiteral("list._bl")));
    // Row 2 is "E.Piano", an entry the filter keeps, so the selection can survive the filtering.
    ClickRow(rig.window.grid(), 2);
    input::Type(rig.window.filterBox(), QStringLiteral("PIANO"));
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Grand Piano"), QStringLiteral("E.Piano")}));
    // The position column keeps the entry's place in the whole list: "E.Piano" is shown in
    // filtered row 1 but still reads 2.
    QCOMPARE(rig.window.model()->index(1, BufferLibraryModel::kPosition).data().toString(), QStringLiteral("2"));
    QCOMPARE(rig.window.SelectedEntry(), 2);
    // Clearing the filter brings back all four rows with the selection still on entry 2.
    Retype(rig.window.filterBox(), QString());
    QCOMPARE(rig.GridNames().size(), 4);
    QCOMPARE(rig.window.SelectedEntry(), 2);
    QCOMPARE(rig.window.filterBox()->accessibleName(), QStringLiteral("Filter by name"));
    // A screen reader hears every column by what it holds, whatever its drawn caption.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(rig.window.grid());
    // A table interface shows the grid reaches a screen reader as a table, so its column headers
    // can be queried.
    QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
    QStringList columns;
    // Only children in the column header role are collected, which leaves out the cells.
    for (int c = 0; c < grid->childCount(); ++c)
      if (grid->child(c)->role() == QAccessible::ColumnHeader) columns << grid->child(c)->text(QAccessible::Name);
    QCOMPARE(columns, (QStringList{QStringLiteral("Position"), QStringLiteral("Name"), QStringLiteral("Send"),
                                   QStringLiteral("Indicator")}));
  }

  // One entry saves as 2985 bytes, so 2986 bytes is no whole number of snapshots. The file loads
  // nothing, and the list already loaded stays.
  void aFileOfAnOddLengthLoadsNothing() {
    Rig rig;
    rig.LoadLibrary({"Keep"});
    test::MessageCatcher catcher;
    Write(rig.dir.filePath(QStringLiteral("odd.syx")), ByteString(2986, 0));
    input::DropFiles(&rig.window, {rig.dir.filePath(QStringLiteral("odd.syx"))});
    // QTRY_COMPARE polls, since the message may arrive after the drop has returned.
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Nothing Loaded!")});
    QCOMPARE(rig.GridNames(), QStringList{QStringLiteral("Keep")});
  }

  // A file of the length of two snapshots that holds none, chosen in the load dialog: refused
  // with the reason in the message window, the list kept.
  void aFileOfNoSnapshotsIsRefusedWithItsReason() {
    Rig rig;
    rig.LoadLibrary({"Keep"});
    const QString zeros = rig.dir.filePath(QStringLiteral("zeros._bl"));
    // Twice the snapshot length passes the length check, so the refusal must come from the
    // content, and the reason names entry 1.
    Write(zeros, ByteString(2 * kBufferImageLength, 0));
    // Replaces the load dialog so the menu command opens this file without asking.
    rig.window.chooseLoadPath = [&](const QString&, const QString&, const QString&) { return zeros; };
    test::MessageCatcher catcher;
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&File"), QStringLiteral("&Load Library")}));
    QTRY_COMPARE(catcher.texts,
                 QStringList{QStringLiteral("File not Loaded\n") + zeros +
                             QStringLiteral("\nEntry 1 holds no edit buffer snapshot: its messages are not where a "
                                            "snapshot has them.")});
    QCOMPARE(rig.GridNames(), QStringList{QStringLiteral("Keep")});
  }

  void saveAsksForALibraryNameUntilCancelled() {
    Rig rig;
    // New asks for a name at once; cancelling leaves an empty, unnamed list.
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&File"), QStringLiteral("&New")}));
    // New opened the save dialog once; the stub returned nothing, which counts as a cancel.
    QCOMPARE(rig.saveDialogs, 1);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("RS-Buffer Library"));
    QCOMPARE(rig.window.model()->rowCount(), 0);
    // The Edit menu opened while the clipboard holds no buffer offers no paste; a buffer copied
    // afterwards pastes with Ctrl+V at once.
    QVERIFY(!input::ChooseMenu(&rig.window, {QStringLiteral("&Edit"), QStringLiteral("&Paste Add")}));
    rig.state.clipboard.Replace(ClipKind::AllBuffer, {Snapshot("One", 1)});
    rig.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rig.window.model()->rowCount(), 1);
    // A name without "_bl" brings the dialog back.
    rig.savePaths = {rig.dir.filePath(QStringLiteral("plain.txt")), rig.dir.filePath(QStringLiteral("mine._bl"))};
    rig.Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(rig.saveDialogs, 3);
    QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("plain.txt"))));
    // A single entry saves as 2985 bytes, and a successful save clears the modified flag.
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("mine._bl"))).size(), qint64(2985));
    QVERIFY(!rig.window.library().Modified());
    // Auto Save follows a paste.
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&File"), QStringLiteral("Auto Save")}));
    QVERIFY(rig.window.autoSaveAction()->isChecked());
    rig.Key(Qt::Key_V, Qt::ControlModifier);
    // With Auto Save on, the paste alone rewrites the file, now two entries: 2 × 2985 bytes.
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("mine._bl"))).size(), qint64(2 * 2985));
  }

  // A save that cannot be written names the file and why. Before, it said only "File not Saved".
  void aFailedSaveSaysWhereAndWhy() {
    Rig rig;
    rig.state.clipboard.Replace(ClipKind::AllBuffer, {Snapshot("One", 1)});
    rig.Key(Qt::Key_V, Qt::ControlModifier);
    // The folder "no such folder" is never created, so the write must fail.
    const QString missing = rig.dir.filePath(QStringLiteral("no such folder/mine._bl"));
    rig.savePaths = {missing};
    test::MessageCatcher messages;
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&File"), QStringLiteral("&Save Library As...")}));
    QTRY_COMPARE(messages.texts.size(), 1);
    QStringList lines = messages.texts[0].split(QLatin1Char('\n'));
    for (QString& line : lines) line = line.trimmed();
    QCOMPARE(lines, (QStringList{QStringLiteral("File not Saved"), missing,
                                 QStringLiteral("The file could not be written: the folder does not exist.")}));
  }

  void sendingAnEntryQueuesFourStringsAndStoresWhatWasSent() {
    Rig rig;
    rig.LoadLibrary({"First", "Second"});
    // Collects every odd-numbered drum kit block, so the kit can be compared before and after
    // sending.
    const auto kitOne = [&rig] {
      std::vector<ByteString> blocks;
      for (std::size_t b = 1; b < kDrumKitBlockEntries; b += 2) blocks.push_back(rig.state.model.image().Buffer.DrumKitBlocks[b]);
      return blocks;
    };
    const auto kitOneBefore = kitOne();
    // The menu text is built from entry 1's name, "Second"; the context menu is opened by a click
    // on that row's send cell.
    const QString send = QStringLiteral("&Send ") + QString::fromStdString(rig.window.library().Name(1)) + QStringLiteral(" To RS");
    QVERIFY(input::ChooseClickMenu(rig.window.grid()->viewport(), send, Cell(rig.window.grid(), 1, BufferLibraryModel::kSend)));
    // Simulated time runs only inside RunUntil; the clock is driven until four strings have gone
    // out, for at most two seconds of it.
    QVERIFY(rig.clock.RunUntil([&] { return rig.out.strings.size() == 4; }, std::chrono::seconds(2)));
    // The entry is stored once the last string has left the wire.
    QVERIFY(rig.clock.RunUntil([&] { return rig.state.model.image().Buffer.PartToneNames[3] == "T2-3        "; },
                               std::chrono::seconds(2)));
    std::vector<std::size_t> lengths;
    for (const ByteString& s : rig.out.strings) lengths.push_back(s.size());
    // The four strings go out in this order with these fixed lengths.
    QCOMPARE(lengths, (std::vector<std::size_t>{87, 720, 960, 609}));
    QCOMPARE(QString::fromStdString(rig.state.model.image().Buffer.PartToneNames[3]), QStringLiteral("T2-3        "));
    // The performance name sits at offset 0 of the common block, padded to 12 characters.
    QCOMPARE(QString::fromStdString(NameAt(rig.state.model.image().Buffer.PerformanceCommon, 0)), QStringLiteral("Second      "));
    QVERIFY(kitOne() == kitOneBefore);  // drum kit 1 neither sent nor stored
  }

  void theTreeRenamesOnlyNamedNodes() {
    Rig rig;
    rig.LoadLibrary({"First", "Second"});
    // Selecting row 0 shows that entry, and only that one, in the contents tree.
    ClickRow(rig.window.grid(), 0);
    BufferContentsTree* tree = rig.window.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    // Node 22 holds part 1's tone name from seed 1.
    QCOMPARE(tree->node(22)->text(0), QStringLiteral("T1-0        "));
    // A double click on a node opens its rename box where the node is a name.
    const auto rename = [tree](int node, const QString& text) {
      tree->scrollToItem(tree->node(node));
      input::DoubleClick(tree->viewport(), tree->visualItemRect(tree->node(node)).center());
      auto* box = tree->viewport()->findChild<QLineEdit*>();
      if (box == nullptr || !box->isVisible()) return false;
      Retype(box, text);
      input::Key(box, Qt::Key_Return);
      return true;
    };
    QVERIFY(rename(22, QStringLiteral("Strings8")));
    const ByteString& entry = rig.window.library().Entry(0);
    // The new name is stored at byte 821 of the entry, padded to 12 characters.
    QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(entry.data()) + 821, 12), QStringLiteral("Strings8    "));
    // The 60 bytes from 807 to 867 form the message that holds the name; ParseDt1 must still
    // accept it after the rename.
    QVERIFY(ParseDt1(ByteString(entry.begin() + 807, entry.begin() + 867)).ok());
    QVERIFY(rig.window.library().Modified());
    // The "Parts" node is not a name: no box opens, the label stays.
    QVERIFY(!rename(4, QStringLiteral("Other")));
    QCOMPARE(tree->node(4)->text(0), QStringLiteral("Parts"));
    // Node 5 has no editable flag, so a double click cannot open a box on it either.
    QVERIFY(!(tree->node(5)->flags() & Qt::ItemIsEditable));
    // The performance node renames the grid's row too.
    QVERIFY(rename(1, QStringLiteral("Renamed")));
    QCOMPARE(rig.GridNames().first(), QStringLiteral("Renamed"));
  }

  void receiveAndAddInsertsTheBufferOrSaysItIsIncomplete() {
    Rig rig;
    int receives = 0;
    // The receive is replaced by a counter, so the buffer added is the one the state already
    // holds.
    rig.state.link.receiveAllBuffer = [&] { ++receives; };
    // Ctrl+R asks for a receive once and adds the current buffer as one row.
    rig.Key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(receives, 1);
    QCOMPARE(rig.window.model()->rowCount(), 1);
    test::MessageCatcher catcher;
    // Emptying part tone 4 leaves the buffer incomplete, so the second add must be refused and the
    // row count must stay at 1.
    rig.state.model.image().Buffer.PartTones[4].clear();
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&Edit"), QStringLiteral("Receive and add Current Buffer")}));
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Data incomplete.\n(2925)")});
    QCOMPARE(rig.window.model()->rowCount(), 1);
  }

  void draggingInThePositionColumnSwapsTwoEntries() {
    Rig rig;
    rig.LoadLibrary({"A", "B", "C"});
    rig.window.resize(640, 480);
    rig.window.show();
    QTableView* grid = rig.window.grid();
    QWidget* viewport = grid->viewport();
    const auto cell = [grid](int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); };
    // Within one row nothing changes; from row 0 to row 2 the two entries change places.
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell(1, BufferLibraryModel::kPosition));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(1, BufferLibraryModel::kPosition));
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QVERIFY(!rig.window.library().Modified());
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell(0, BufferLibraryModel::kPosition));
    // The move is built by hand so that it carries the left button as held; a drag is recognised
    // from such a move.
    QMouseEvent move(QEvent::MouseMove, cell(2, BufferLibraryModel::kPosition), viewport->mapToGlobal(cell(2, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // While dragging, the status line names both entries, padded, with "<->" between them.
    QCOMPARE(rig.window.statusLine()->text(), QStringLiteral(" A            <-> C           "));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(2, BufferLibraryModel::kPosition));
    // A and C change places while B stays in the middle, and the list is now modified.
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    QVERIFY(rig.window.library().Modified());
  }

  void theFolderLastUsedIsKeptForTheNextStart() {
    Rig rig;
    QDir(rig.dir.path()).mkpath(QStringLiteral("sets"));
    const QString sets = rig.dir.filePath(QStringLiteral("sets"));
    // An empty file is enough, since only the folder it was loaded from is remembered.
    Write(sets + QStringLiteral("/x._bl"), {});
    {
      // The first window lives in its own scope and is destroyed before the second one is built.
      BufferLibraryWindow window(rig.state);
      window.chooseLoadPath = [&](const QString&, const QString&, const QString&) { return sets + QStringLiteral("/x._bl"); };
      QVERIFY(input::ChooseMenu(&window, {QStringLiteral("&File"), QStringLiteral("&Load Library")}));
    }
    BufferLibraryWindow again(rig.state);
    QString offered;
    // The third argument is the folder the dialog would open on; recording it and returning
    // nothing cancels the load.
    again.chooseLoadPath = [&](const QString&, const QString&, const QString& folder) {
      offered = folder;
      return QString();
    };
    // Ctrl+O opens the load dialog, which should offer the "sets" folder.
    input::Key(again.grid(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(offered, sets);
  }

  void theFolderListShowsTheLibraryFilesAndAClickLoadsOne() {
    Rig rig;
    const QString folder = rig.dir.filePath(QStringLiteral("RS Buffer Library"));
    QDir(rig.dir.path()).mkpath(QStringLiteral("RS Buffer Library/Live"));
    ByteString two = Snapshot("Grand", 1);
    const ByteString second = Snapshot("Organ", 2);
    two.insert(two.end(), second.begin(), second.end());
    Write(folder + QStringLiteral("/Gig._bl"), two);
    // "notes.txt" is not listed, but "broken._bl" is: the list goes by the "_bl" ending and not by
    // the content.
    Write(folder + QStringLiteral("/notes.txt"), {1, 2, 3});
    Write(folder + QStringLiteral("/broken._bl"), ByteString(2986, 0));
    auto owned = std::make_unique<BufferLibraryWindow>(rig.state);
    BufferLibraryWindow& window = *owned;
    window.askSave = [](const QString&) { return false; };
    LibraryFolderBrowser* browser = window.browser();
    QCOMPARE(browser->Folder(), QFileInfo(folder).absoluteFilePath());
    QStringList files;
    for (int r = 0; r < browser->fileList()->count(); ++r) files << browser->fileList()->item(r)->text();
    // Files are shown without their ending, in this order.
    QCOMPARE(files, (QStringList{QStringLiteral("broken"), QStringLiteral("Gig")}));
    QVERIFY(!browser->folderList()->findItems(QStringLiteral("Live"), Qt::MatchEndsWith).isEmpty());

    QListWidgetItem* gig = browser->fileList()->item(1);
    QTest::mouseClick(browser->fileList()->viewport(), Qt::LeftButton, {}, browser->fileList()->visualItemRect(gig).center());
    QCOMPARE(window.library().Size(), std::size_t{2});
    QCOMPARE(window.windowTitle(), QStringLiteral("RS-Buffer Library - ") + browser->PathOf(gig));
    // 5970 bytes is 2 × 2985, the two entries of "Gig".
    QVERIFY(window.statusLine()->text().endsWith(QStringLiteral("  Size: 5970 bytes")));

    // A file that is no list loads nothing, and the list keeps its own file.
    test::MessageCatcher catcher;
    input::Click(browser->fileList()->viewport(), Qt::LeftButton,
                 browser->fileList()->visualItemRect(browser->fileList()->item(0)).center());
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Nothing Loaded!")});
    // After the failed load the list still belongs to "Gig".
    QCOMPARE(window.library().Path(), browser->PathOf(gig).toStdString());

    // The folder shown is the one the next start opens on.
    browser->SetFolder(folder + QStringLiteral("/Live"));
    // Destroying the window before the next one is built stores the folder shown, "Live", for the
    // next start.
    owned.reset();
    BufferLibraryWindow next(rig.state);
    QCOMPARE(next.browser()->Folder(), QFileInfo(folder + QStringLiteral("/Live")).absoluteFilePath());
  }

  void renamingAListedFileKeepsItInItsFolder() {
    Rig rig;
    const QString folder = rig.dir.filePath(QStringLiteral("RS Buffer Library"));
    QDir(rig.dir.path()).mkpath(QStringLiteral("RS Buffer Library"));
    Write(folder + QStringLiteral("/Gig._bl"), Snapshot("Grand", 1));
    Write(folder + QStringLiteral("/Other._bl"), {});
    BufferLibraryWindow window(rig.state);
    LibraryFolderBrowser* browser = window.browser();
    QListWidgetItem* gig = browser->fileList()->item(0);
    QCOMPARE(gig->text(), QStringLiteral("Gig"));
    const QPoint at = browser->fileList()->visualItemRect(gig).center();
    // A single click loads "Gig"; the double click then opens the rename window on it.
    QTest::mouseClick(browser->fileList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(browser->fileList()->viewport(), Qt::LeftButton, {}, at);
    auto* rename = window.findChild<RenameFileWindow*>();
    QVERIFY(rename != nullptr && rename->isVisible());
    QCOMPARE(rename->windowTitle(), QStringLiteral("Rename File"));
    QCOMPARE(rename->nameBox()->text(), QStringLiteral("Gig"));

    // Names that would leave the folder or take another file's name are refused.
    for (const char* refused : {"../x", "sub/x", "sub\\x", "..", "C:x", "Other"}) {
      Retype(rename->nameBox(), QString::fromLatin1(refused));
      input::Click(rename->okButton());
      QVERIFY2(rename->isVisible(), refused);
      QVERIFY2(rename->reason()->isVisible(), refused);
      QVERIFY2(QFile::exists(folder + QStringLiteral("/Gig._bl")), refused);
    }
    // Neither "../x" nor the other names reached the parent folder, and "Other._bl" kept its empty
    // content.
    QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("x._bl"))));
    QCOMPARE(QFile(folder + QStringLiteral("/Other._bl")).size(), qint64{0});
    // An empty name is refused too.
    Retype(rename->nameBox(), QString());
    input::Click(rename->okButton());
    QVERIFY(rename->isVisible());

    // The QPointer becomes null once the window deletes itself after an accepted rename.
    QPointer<RenameFileWindow> guard(rename);
    Retype(rename->nameBox(), QStringLiteral("Live Set"));
    input::Click(rename->okButton());
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!QFile::exists(folder + QStringLiteral("/Gig._bl")));
    // The renamed file has the same 2985 bytes as before.
    QCOMPARE(QFile(folder + QStringLiteral("/Live Set._bl")).size(), qint64{2985});
    QStringList files;
    for (int r = 0; r < browser->fileList()->count(); ++r) files << browser->fileList()->item(r)->text();
    QCOMPARE(files, (QStringList{QStringLiteral("Live Set"), QStringLiteral("Other")}));
    // The list's file was the renamed one: its path and caption follow.
    const QString renamed = QFileInfo(folder + QStringLiteral("/Live Set._bl")).absoluteFilePath();
    QCOMPARE(QString::fromStdString(window.library().Path()), renamed);
    QCOMPARE(window.windowTitle(), QStringLiteral("RS-Buffer Library - ") + renamed);
  }

  void keysInTheListsPlayNotesAndTheFilterBoxTakesText() {
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    QList<int> played;
    // Records every key the main window is asked to play; returning true marks the key as handled.
    main.keyPressed = [&played](int key, bool) {
      played << key;
      return true;
    };
    auto* window = qobject_cast<BufferLibraryWindow*>(main.editorWindow(kBufferLibrary));
    QVERIFY(window);
    QTest::keyClick(window->grid(), Qt::Key_Q);
    QTest::keyClick(window->browser()->fileList(), Qt::Key_W);
    QTest::keyClick(window->tree(), Qt::Key_E);
    // A letter pressed in the grid, the file list or the tree each reaches the main window as a
    // note key.
    QCOMPARE(played, (QList<int>{'Q', 'W', 'E'}));
    // Typing in the filter box fills the box and plays nothing: the count stays at 3.
    QTest::keyClicks(window->filterBox(), QStringLiteral("pad"));
    QCOMPARE(window->filterBox()->text(), QStringLiteral("pad"));
    QCOMPARE(played.size(), 3);
  }

  void theListWaitsWhileTheRenameBoxIsOpen() {
    Rig rig;
    rig.LoadLibrary({"Piano", "Organ"});
    ClickRow(rig.window.grid(), 0);
    rig.state.clipboard.Replace(ClipKind::AllBuffer, {Snapshot("Strings", 3)});
    input::DoubleClick(rig.window.grid()->viewport(), Cell(rig.window.grid(), 0, BufferLibraryModel::kName));
    // Held in a QPointer because closing the editor may delete the box.
    QPointer<QLineEdit> box = rig.window.grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(box && box->isVisible());
    // The menu entries can still be chosen, but while the name box is open none of them changes
    // the list.
    for (const char* entry : {"&Delete", "C&ut", "&Paste Add"})
      QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&Edit"), QString::fromLatin1(entry)}));
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Organ")}));
    // Escape closes the box without renaming.
    input::Key(box, Qt::Key_Escape);
    QTRY_VERIFY(box.isNull() || box->isHidden());
    // With the box closed, Shift+Delete removes the selected row 0.
    rig.Key(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(rig.GridNames(), QStringList{QStringLiteral("Organ")});
  }

  // Delete and rename in the list undo with Ctrl+Z and redo with Ctrl+Y, apart from the edit
  // buffer's history; saving ends the list's history.
  void listEditsUndoUntilSaved() {
    Rig rig;
    rig.LoadLibrary({"Piano", "bass", "Organ", "Lead"});
    // The file image as loaded, compared after both undo steps.
    const ByteString loaded = rig.window.library().FileImage();
    rig.window.show();
    rig.window.activateWindow();
    // The window must be active for the key clicks sent by QTest::keyClick to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    ClickRow(rig.window.grid(), 1);
    // Shift-click extends the selection from row 1 to row 2, "bass" and "Organ".
    ClickRow(rig.window.grid(), 2, BufferLibraryModel::kName, Qt::ShiftModifier);
    rig.Key(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Lead")}));
    input::DoubleClick(rig.window.grid()->viewport(), Cell(rig.window.grid(), 0, BufferLibraryModel::kName));
    auto* box = rig.window.grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(box != nullptr && box->isVisible());
    Retype(box, QStringLiteral("Grand"));
    input::Key(box, Qt::Key_Return);
    QCOMPARE(rig.GridNames().first(), QStringLiteral("Grand"));
    const ByteString edited = rig.window.library().FileImage();

    // The first Ctrl+Z undoes the rename; the second brings back both deleted rows in one step.
    QTest::keyClick(rig.window.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Lead")}));
    QTest::keyClick(rig.window.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.window.library().FileImage(), loaded);  // one step brings both entries back
    QCOMPARE(rig.GridNames().size(), 4);
    // The edit buffer's own history gains no step from the list's edits.
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{0});
    // Two redos give back the delete and then the rename.
    QTest::keyClick(rig.window.grid(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(rig.window.grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.window.library().FileImage(), edited);

    rig.savePaths = {rig.dir.filePath(QStringLiteral("saved._bl"))};
    QVERIFY(input::ChooseMenu(&rig.window, {QStringLiteral("&File"), QStringLiteral("&Save Library As...")}));
    // The two entries left save as 2 × 2985 bytes.
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("saved._bl"))).size(), qint64(2 * 2985));
    // Nothing left to undo: the menu does not offer it and the key changes nothing.
    QVERIFY(!input::ChooseMenu(&rig.window, {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    rig.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.window.library().FileImage(), edited);
    QVERIFY(!rig.window.library().Modified());
  }

  void theMainWindowOpensTheLibraryFromItsFileMenu() {
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    // The action is found by its object name, and its text is then chosen from the File menu like
    // a person would.
    auto* action = main.findChild<QAction*>(QStringLiteral("bufferLibraryAction"));
    QVERIFY(action && action->isEnabled());
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&File"), action->text()}));
    auto* window = qobject_cast<BufferLibraryWindow*>(main.editorWindow(kBufferLibrary));
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("RS-Buffer Library"));
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(BufferLibraryTest)
#include "BufferLibraryTest.moc"
