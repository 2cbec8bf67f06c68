// The "Performance Library" and "Tone Library" windows: libraries listed on top, the filter
// box, paste positions, drops by length, saving in the chosen format, and sending entries
// into the edit buffer through the editing model as one undo step.
#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "app/EditorTable.h"
#include "editors/PatchViewer.h"
#include "app/AppState.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "editors/EntryLibraryModel.h"
#include "editors/EntryLibraryWindow.h"
#include "editors/GridRenameBox.h"
#include "sim/SimMemory.h"

using namespace patchora;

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

struct Rig {
  explicit Rig(EntryKind kind) {
    state.SetOutput(&out);
    state.dataFolder = dir.path();
    FillInitialMemory(state.instrument);
    window = std::make_unique<EntryLibraryWindow>(state, kind);
    window->dropStatus = [this](const QString& text) { status = text; };
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < window->model()->rowCount(); ++r)
      names << window->model()->index(r, EntryLibraryModel::kName).data().toString().trimmed();
    return names;
  }
  QTemporaryDir dir;
  AppState state;
  test::RecordingOutput out;
  std::unique_ptr<EntryLibraryWindow> window;
  QString status;
};

}  // namespace

class EntryLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void displayInPatchViewListsTheEntriesShown() {
    QTemporaryDir dir;
    test::WindowRig rig;
    rig.state.dataFolder = dir.path();
    rig.main->show();
    rig.main->ShowEditorWindow(kToneLibrary);
    auto* window = qobject_cast<EntryLibraryWindow*>(rig.main->editorWindow(kToneLibrary));
    QVERIFY(window != nullptr);
    rig.state.clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2),
                                                 Entry(EntryKind::Tone, "Warm Pad", 3)});
    window->Paste();
    window->filterBox()->setText(QStringLiteral("pad"));
    QAction* display = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
      if (a->text() == QStringLiteral("Display in Patch View")) display = a;
    QVERIFY(display != nullptr && display->isEnabled());
    display->trigger();
    PatchViewer* viewer = FindPatchViewer(*rig.main);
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
    rig.main->ShowEditorWindow(kToneLibrary);
    QVERIFY(!frame->isMinimized());
  }

  void theListWaitsWhileTheRenameBoxIsOpen() {
    Rig rig(EntryKind::Tone);
    rig.state.clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2)});
    rig.window->Paste();
    rig.window->show();
    rig.window->SelectEntries(0, 1);
    QTableView* grid = rig.window->entryGrid();
    grid->edit(rig.window->model()->index(0, EntryLibraryModel::kName));
    auto* box = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(box != nullptr);
    rig.window->Delete();
    rig.window->Paste();
    rig.window->New();
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Bass")}));
    QCOMPARE(rig.window->libraryGrid()->rowCount(), 1);
    // Enter commits the name and closes the box; the list takes commands again.
    box->setText(QStringLiteral("Warm Pad"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!RenameBoxOpen(grid));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Warm Pad"), QStringLiteral("Bass")}));
    rig.window->Delete();
    QCOMPARE(rig.Names(), QStringList{QStringLiteral("Bass")});
  }

  void aNewWindowStartsWithANamedLibrary() {
    Rig tones(EntryKind::Tone);
    QCOMPARE(tones.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("New Tone Library"));
    Rig performances(EntryKind::Performance);
    QCOMPARE(performances.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("New Performance Library"));
  }

  // Paste and delete in a library undo and redo from the Edit menu until it is saved; the
  // edit buffer's history is left alone.
  void entryEditsUndoUntilSaved() {
    Rig rig(EntryKind::Performance);
    const ByteString one = Entry(EntryKind::Performance, "One", 1);
    const ByteString two = Entry(EntryKind::Performance, "Two", 2);
    rig.state.clipboard.Replace(ClipKind::PerformanceParts, {one, two});
    rig.window->Paste();
    rig.window->SelectEntries(0, 1);
    rig.window->Delete();
    QCOMPARE(rig.Names(), QStringList{QStringLiteral("Two")});
    auto* undo = rig.window->findChild<QAction*>(QStringLiteral("libraryUndo"));
    auto* redo = rig.window->findChild<QAction*>(QStringLiteral("libraryRedo"));
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->trigger();
    QCOMPARE(rig.window->list().CurrentLibrary()->entries, (std::vector<ByteString>{one, two}));
    undo->trigger();
    QCOMPARE(rig.window->model()->rowCount(), 0);
    redo->trigger();
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{0});

    rig.window->chooseSavePath = [&](const QString&, const QString&, const QString&) {
      return std::make_pair(rig.dir.filePath(QStringLiteral("Two.rpl")), 1);
    };
    QVERIFY(rig.window->SaveCurrent());
    undo->trigger();
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
  }

  void pasteFilterAndSaveAsBank() {
    Rig rig(EntryKind::Tone);
    rig.state.clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Pad", 1), Entry(EntryKind::Tone, "Bass", 2),
                                                 Entry(EntryKind::Tone, "Warm Pad", 3)});
    rig.window->Paste();
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Bass"), QStringLiteral("Warm Pad")}));
    rig.window->SelectEntries(2, 1);
    rig.window->filterBox()->setText(QStringLiteral("pad"));
    QCOMPARE(rig.Names(), (QStringList{QStringLiteral("Pad"), QStringLiteral("Warm Pad")}));
    QCOMPARE(rig.window->model()->index(1, EntryLibraryModel::kNumber).data().toString(), QStringLiteral("3"));
    QCOMPARE(rig.window->SelectedEntry(), 2);
    rig.window->filterBox()->clear();
    QCOMPARE(rig.window->SelectedEntry(), 2);

    rig.window->chooseSavePath = [&](const QString& title, const QString&, const QString& name) {
      [&] { QCOMPARE(title, QStringLiteral("Save RS Tone File")); QCOMPARE(name, QStringLiteral("New Tone Library")); }();
      return std::make_pair(rig.dir.filePath(QStringLiteral("MyPads.rtb")), 2);
    };
    QVERIFY(rig.window->SaveCurrent());
    QCOMPARE(QFileInfo(rig.dir.filePath(QStringLiteral("MyPads.rtb"))).size(), qint64(7680));
    QCOMPARE(rig.window->model()->rowCount(), 128);
    QCOMPARE(rig.window->libraryGrid()->item(0, 1)->text(), QStringLiteral("MyPads"));
  }

  void dropsAreTakenByLengthAndTheListIsRemembered() {
    QTemporaryDir keep;
    {
      Rig rig(EntryKind::Tone);
      Write(rig.dir.filePath(QStringLiteral("perf.rpb")), ByteString(103296, 0));
      rig.window->DropFile(rig.dir.filePath(QStringLiteral("perf.rpb")));
      QCOMPARE(rig.status, rig.dir.filePath(QStringLiteral("perf.rpb")) + QStringLiteral(" Not Loaded."));
      QCOMPARE(rig.window->libraryGrid()->rowCount(), 1);
      Write(rig.dir.filePath(QStringLiteral("two.rtl")), ByteString(96, 0));
      rig.window->DropFile(rig.dir.filePath(QStringLiteral("two.rtl")));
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
  }

  void sendingAPerformanceWithItsPartsIsOneUndoStep() {
    Rig rig(EntryKind::Performance);
    rig.state.clipboard.Replace(ClipKind::PerformanceParts, {Entry(EntryKind::Performance, "Big Stack", 9)});
    rig.window->Paste();
    rig.window->SelectEntries(0, 1);
    const ByteString before = rig.state.instrument.Buffer.PerformanceCommon;
    rig.out.sysex.clear();
    rig.window->SendPerformanceAndParts();
    QCOMPARE(rig.out.sysex.size(), std::size_t{17});
    QCOMPARE(QString::fromStdString(NameAt(rig.state.instrument.Buffer.PerformanceCommon, 0)), QStringLiteral("Big Stack   "));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Undo();
    QCOMPARE(rig.state.instrument.Buffer.PerformanceCommon, before);
  }

  void sendingAToneGoesToTheCurrentPart() {
    Rig rig(EntryKind::Tone);
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    rig.state.clipboard.Replace(ClipKind::Tone, {Entry(EntryKind::Tone, "Lead", 4)});
    rig.window->Paste();
    rig.out.sysex.clear();
    rig.window->SendTone(0);
    QCOMPARE(QString::fromStdString(rig.state.instrument.Buffer.PartToneNames[5]), QStringLiteral("Lead        "));
    QCOMPARE(rig.out.sysex.size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets().front().first, (SysexAddress{0x02, 0x05, 0x00, 0x00}));
  }
};

QTEST_MAIN(EntryLibraryTest)
#include "EntryLibraryTest.moc"
