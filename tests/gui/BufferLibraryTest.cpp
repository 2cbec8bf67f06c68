// The "RS-Buffer Library" window: its grid and filter box over the list, loading by length,
// the save rules, the contents tree's renames, receive and add, and sending an entry through
// the quick send window into the instrument and the edit buffer.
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

#include "GuiTestSupport.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "app/EditorTable.h"
#include "core/ManualScheduler.h"
#include "core/Names.h"
#include "editors/BufferContentsTree.h"
#include "editors/BufferLibraryModel.h"
#include "editors/BufferLibraryWindow.h"
#include "editors/LibraryFolderBrowser.h"
#include "editors/RenameFileWindow.h"
#include "files/DataFiles.h"
#include "sim/SimMemory.h"

using namespace patchora;

namespace {


ByteString Snapshot(const std::string& name, std::uint8_t toneSeed) {
  Instrument inst;
  FillInitialMemory(inst);
  SetName(inst.Buffer.PerformanceCommon, kPerformanceNameOffset, name);
  for (int t = 0; t < kPartCount; ++t) {
    SetName(inst.Buffer.PartTones[static_cast<std::size_t>(t)], kToneNameOffset,
            "T" + std::to_string(toneSeed) + "-" + std::to_string(t));
  }
  SetName(inst.Buffer.DrumKitBlocks[1], kDrumNameOffset, "Kit One " + std::to_string(toneSeed));  // kit 1, block 0
  return BuildFileImage(inst, "rbf");
}

void Write(const QString& path, const ByteString& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

struct Rig {
  Rig() {
    state.SetOutput(&out);
    state.clock = &clock;
    state.dataFolder = dir.path();
    FillInitialMemory(state.instrument);
    window.chooseSavePath = [this](const QString&, const QString&, const QString&) {
      ++saveDialogs;
      return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    };
    window.askSave = [](const QString&) { return false; };
  }
  // Loads a library of the named entries.
  void LoadLibrary(const std::vector<std::string>& names) {
    ByteString all;
    std::uint8_t seed = 1;
    for (const std::string& name : names) {
      const ByteString image = Snapshot(name, seed++);
      all.insert(all.end(), image.begin(), image.end());
    }
    Write(dir.filePath(QStringLiteral("list._bl")), all);
    window.LoadFile(dir.filePath(QStringLiteral("list._bl")));
  }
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
  void theFilterShowsMatchingRowsAndKeepsTheSelection() {
    Rig rig;
    rig.LoadLibrary({"Grand Piano", "bass", "E.Piano", "Organ"});
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("RS-Buffer Library - ") + rig.dir.filePath(QStringLiteral("list._bl")));
    rig.window.SelectEntry(2);
    rig.window.filterBox()->setText(QStringLiteral("PIANO"));
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Grand Piano"), QStringLiteral("E.Piano")}));
    QCOMPARE(rig.window.model()->index(1, BufferLibraryModel::kPosition).data().toString(), QStringLiteral("2"));
    QCOMPARE(rig.window.SelectedEntry(), 2);
    rig.window.filterBox()->clear();
    QCOMPARE(rig.GridNames().size(), 4);
    QCOMPARE(rig.window.SelectedEntry(), 2);
    QCOMPARE(rig.window.filterBox()->accessibleName(), QStringLiteral("Filter by name"));
  }

  void aFileOfAnOddLengthLoadsNothing() {
    Rig rig;
    rig.LoadLibrary({"Keep"});
    test::MessageCatcher catcher;
    Write(rig.dir.filePath(QStringLiteral("odd.syx")), ByteString(2986, 0));
    rig.window.LoadFile(rig.dir.filePath(QStringLiteral("odd.syx")));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Nothing Loaded!")});
    QCOMPARE(rig.GridNames(), QStringList{QStringLiteral("Keep")});
  }

  void saveAsksForALibraryNameUntilCancelled() {
    Rig rig;
    // New asks for a name at once; cancelling leaves an empty, unnamed list.
    rig.window.New();
    QCOMPARE(rig.saveDialogs, 1);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("RS-Buffer Library"));
    QCOMPARE(rig.window.model()->rowCount(), 0);
    // A name without "_bl" brings the dialog back.
    rig.state.clipboard.Replace(ClipKind::AllBuffer, {Snapshot("One", 1)});
    rig.window.PasteAdd();
    rig.savePaths = {rig.dir.filePath(QStringLiteral("plain.txt")), rig.dir.filePath(QStringLiteral("mine._bl"))};
    QVERIFY(rig.window.Save());
    QCOMPARE(rig.saveDialogs, 3);
    QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("plain.txt"))));
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("mine._bl"))).size(), qint64(2985));
    QVERIFY(!rig.window.library().Modified());
    // Auto Save follows a paste.
    rig.window.autoSaveAction()->setChecked(true);
    rig.window.PasteAdd();
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("mine._bl"))).size(), qint64(2 * 2985));
  }

  void sendingAnEntryQueuesFourStringsAndStoresWhatWasSent() {
    Rig rig;
    rig.LoadLibrary({"First", "Second"});
    const auto kitOne = [&rig] {
      std::vector<ByteString> blocks;
      for (std::size_t b = 1; b < kDrumKitBlockEntries; b += 2) blocks.push_back(rig.state.instrument.Buffer.DrumKitBlocks[b]);
      return blocks;
    };
    const auto kitOneBefore = kitOne();
    rig.window.SendEntry(1);
    QVERIFY(rig.clock.RunUntil([&] { return rig.out.strings.size() == 4; }, std::chrono::seconds(2)));
    // The entry is stored once the last string has left the wire.
    QVERIFY(rig.clock.RunUntil([&] { return rig.state.instrument.Buffer.PartToneNames[3] == "T2-3        "; },
                               std::chrono::seconds(2)));
    std::vector<std::size_t> lengths;
    for (const ByteString& s : rig.out.strings) lengths.push_back(s.size());
    QCOMPARE(lengths, (std::vector<std::size_t>{87, 720, 960, 609}));
    QCOMPARE(QString::fromStdString(rig.state.instrument.Buffer.PartToneNames[3]), QStringLiteral("T2-3        "));
    QCOMPARE(QString::fromStdString(NameAt(rig.state.instrument.Buffer.PerformanceCommon, 0)), QStringLiteral("Second      "));
    QVERIFY(kitOne() == kitOneBefore);  // drum kit 1 neither sent nor stored
  }

  void theTreeRenamesOnlyNamedNodes() {
    Rig rig;
    rig.LoadLibrary({"First", "Second"});
    rig.window.SelectEntry(0);
    BufferContentsTree* tree = rig.window.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->node(22)->text(0), QStringLiteral("T1-0        "));
    tree->node(22)->setText(0, QStringLiteral("Strings8"));
    const ByteString& entry = rig.window.library().Entry(0);
    QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(entry.data()) + 821, 12), QStringLiteral("Strings8    "));
    QVERIFY(ParseDt1(ByteString(entry.begin() + 807, entry.begin() + 867)).ok());
    QVERIFY(rig.window.library().Modified());
    // The "Parts" node is not a name: refused, the label stays.
    tree->node(4)->setText(0, QStringLiteral("Other"));
    QCOMPARE(tree->node(4)->text(0), QStringLiteral("Parts"));
    QVERIFY(!(tree->node(5)->flags() & Qt::ItemIsEditable));
    // The performance node renames the grid's row too.
    tree->node(1)->setText(0, QStringLiteral("Renamed"));
    QCOMPARE(rig.GridNames().first(), QStringLiteral("Renamed"));
  }

  void receiveAndAddInsertsTheBufferOrSaysItIsIncomplete() {
    Rig rig;
    int receives = 0;
    rig.state.receiveAllBuffer = [&] { ++receives; };
    rig.window.ReceiveAndAdd();
    QCOMPARE(receives, 1);
    QCOMPARE(rig.window.model()->rowCount(), 1);
    test::MessageCatcher catcher;
    rig.state.instrument.Buffer.PartTones[4].clear();
    rig.window.ReceiveAndAdd();
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Data incomplete.\n(2925)")});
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
    QMouseEvent move(QEvent::MouseMove, cell(2, BufferLibraryModel::kPosition), viewport->mapToGlobal(cell(2, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(rig.window.statusLine()->text(), QStringLiteral(" A            <-> C           "));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell(2, BufferLibraryModel::kPosition));
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    QVERIFY(rig.window.library().Modified());
  }

  void theFolderLastUsedIsKeptForTheNextStart() {
    Rig rig;
    QDir(rig.dir.path()).mkpath(QStringLiteral("sets"));
    const QString sets = rig.dir.filePath(QStringLiteral("sets"));
    Write(sets + QStringLiteral("/x._bl"), {});
    {
      BufferLibraryWindow window(rig.state);
      window.chooseLoadPath = [&](const QString&, const QString&, const QString&) { return sets + QStringLiteral("/x._bl"); };
      window.Load();
    }
    BufferLibraryWindow again(rig.state);
    QString offered;
    again.chooseLoadPath = [&](const QString&, const QString&, const QString& folder) {
      offered = folder;
      return QString();
    };
    again.Load();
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
    Write(folder + QStringLiteral("/notes.txt"), {1, 2, 3});
    Write(folder + QStringLiteral("/broken._bl"), ByteString(2986, 0));
    auto owned = std::make_unique<BufferLibraryWindow>(rig.state);
    BufferLibraryWindow& window = *owned;
    window.askSave = [](const QString&) { return false; };
    LibraryFolderBrowser* browser = window.browser();
    QCOMPARE(browser->Folder(), QFileInfo(folder).absoluteFilePath());
    QStringList files;
    for (int r = 0; r < browser->fileList()->count(); ++r) files << browser->fileList()->item(r)->text();
    QCOMPARE(files, (QStringList{QStringLiteral("broken"), QStringLiteral("Gig")}));
    QVERIFY(!browser->folderList()->findItems(QStringLiteral("Live"), Qt::MatchEndsWith).isEmpty());

    QListWidgetItem* gig = browser->fileList()->item(1);
    QTest::mouseClick(browser->fileList()->viewport(), Qt::LeftButton, {}, browser->fileList()->visualItemRect(gig).center());
    QCOMPARE(window.library().Size(), std::size_t{2});
    QCOMPARE(window.windowTitle(), QStringLiteral("RS-Buffer Library - ") + browser->PathOf(gig));
    QVERIFY(window.statusLine()->text().endsWith(QStringLiteral("  Size: 5970 bytes")));

    // A file that is no list loads nothing, and the list keeps its own file.
    test::MessageCatcher catcher;
    window.OpenListedFile(browser->PathOf(browser->fileList()->item(0)));
    QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Nothing Loaded!")});
    QCOMPARE(window.library().Path(), browser->PathOf(gig).toStdString());

    // The folder shown is the one the next start opens on.
    browser->SetFolder(folder + QStringLiteral("/Live"));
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
    QTest::mouseClick(browser->fileList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(browser->fileList()->viewport(), Qt::LeftButton, {}, at);
    auto* rename = window.findChild<RenameFileWindow*>();
    QVERIFY(rename != nullptr && rename->isVisible());
    QCOMPARE(rename->windowTitle(), QStringLiteral("Rename File"));
    QCOMPARE(rename->nameBox()->text(), QStringLiteral("Gig"));

    // Names that would leave the folder or take another file's name are refused.
    for (const char* refused : {"../x", "sub/x", "sub\\x", "..", "C:x", "Other"}) {
      rename->nameBox()->setText(QString::fromLatin1(refused));
      rename->okButton()->click();
      QVERIFY2(rename->isVisible(), refused);
      QVERIFY2(rename->reason()->isVisible(), refused);
      QVERIFY2(QFile::exists(folder + QStringLiteral("/Gig._bl")), refused);
    }
    QVERIFY(!QFile::exists(rig.dir.filePath(QStringLiteral("x._bl"))));
    QCOMPARE(QFile(folder + QStringLiteral("/Other._bl")).size(), qint64{0});
    rename->nameBox()->clear();
    rename->okButton()->click();
    QVERIFY(rename->isVisible());

    QPointer<RenameFileWindow> guard(rename);
    rename->nameBox()->setText(QStringLiteral("Live Set"));
    rename->okButton()->click();
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!QFile::exists(folder + QStringLiteral("/Gig._bl")));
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
    QTemporaryDir dir;
    AppState state;
    state.dataFolder = dir.path();
    MainWindow main(state);
    QList<int> played;
    main.keyPressed = [&played](int key, bool) {
      played << key;
      return true;
    };
    auto* window = qobject_cast<BufferLibraryWindow*>(main.editorWindow(kBufferLibrary));
    QVERIFY(window);
    QTest::keyClick(window->grid(), Qt::Key_Q);
    QTest::keyClick(window->browser()->fileList(), Qt::Key_W);
    QTest::keyClick(window->tree(), Qt::Key_E);
    QCOMPARE(played, (QList<int>{'Q', 'W', 'E'}));
    QTest::keyClicks(window->filterBox(), QStringLiteral("pad"));
    QCOMPARE(window->filterBox()->text(), QStringLiteral("pad"));
    QCOMPARE(played.size(), 3);
  }

  void theListWaitsWhileTheRenameBoxIsOpen() {
    Rig rig;
    rig.LoadLibrary({"Piano", "Organ"});
    rig.window.SelectEntry(0);
    rig.state.clipboard.Replace(ClipKind::AllBuffer, {Snapshot("Strings", 3)});
    rig.window.show();
    rig.window.grid()->edit(rig.window.model()->index(0, BufferLibraryModel::kName));
    QPointer<QLineEdit> box = rig.window.grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(box);
    rig.window.Delete();
    rig.window.Cut();
    rig.window.PasteAdd();
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Organ")}));
    // Escape closes the box without renaming.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(box.isNull() || box->isHidden());
    rig.window.Delete();
    QCOMPARE(rig.GridNames(), QStringList{QStringLiteral("Organ")});
  }

  // Delete and rename in the list undo with Ctrl+Z and redo with Ctrl+Y, apart from the edit
  // buffer's history; saving ends the list's history.
  void listEditsUndoUntilSaved() {
    Rig rig;
    rig.LoadLibrary({"Piano", "bass", "Organ", "Lead"});
    const ByteString loaded = rig.window.library().FileImage();
    rig.window.show();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.window.grid()->setFocus();
    rig.window.SelectEntry(1);
    rig.window.grid()->selectionModel()->select(
        QItemSelection(rig.window.model()->index(1, 0), rig.window.model()->index(2, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rig.window.Delete();
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Lead")}));
    QVERIFY(rig.window.model()->setData(rig.window.model()->index(0, BufferLibraryModel::kName), QStringLiteral("Grand"),
                                        Qt::EditRole));
    const ByteString edited = rig.window.library().FileImage();

    QTest::keyClick(rig.window.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.GridNames(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Lead")}));
    QTest::keyClick(rig.window.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.window.library().FileImage(), loaded);  // one step brings both entries back
    QCOMPARE(rig.GridNames().size(), 4);
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{0});
    QTest::keyClick(rig.window.grid(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(rig.window.grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.window.library().FileImage(), edited);

    rig.savePaths = {rig.dir.filePath(QStringLiteral("saved._bl"))};
    QVERIFY(rig.window.SaveAs());
    auto* undo = rig.window.findChild<QAction*>(QStringLiteral("libraryUndo"));
    QVERIFY(undo);
    undo->trigger();
    QCOMPARE(rig.window.library().FileImage(), edited);
    QVERIFY(!rig.window.library().Modified());
  }

  void theMainWindowOpensTheLibraryFromItsFileMenu() {
    AppState state;
    MainWindow main(state);
    auto* action = main.findChild<QAction*>(QStringLiteral("bufferLibraryAction"));
    QVERIFY(action && action->isEnabled());
    action->trigger();
    auto* window = qobject_cast<BufferLibraryWindow*>(main.editorWindow(kBufferLibrary));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("RS-Buffer Library"));
  }
};

QTEST_MAIN(BufferLibraryTest)
#include "BufferLibraryTest.moc"
