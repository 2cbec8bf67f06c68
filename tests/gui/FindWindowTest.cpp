// The Find window used as a person uses it: the tool bar's search field and Ctrl+F in the main
// window, typing a search, clicking results and buttons, tagging, favourites, duplicates,
// similar sounds, sending a result to the edit buffer and undoing it, and a file saved into the
// data folder while the window is open.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "kit/PartTabs.h"
#include "catalogue/CatalogueTestSupport.h"
#include "editors/catalogue/CatalogueIndexer.h"
#include "editors/catalogue/CatalogueResultsModel.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/catalogue/LibraryFoldersWindow.h"
#include "editors/compare/CompareSideBox.h"
#include "files/LibraryFolders.h"
#include <QDir>
#include <QListWidget>
#include "editors/compare/CompareWindow.h"
#include <QLabel>

using namespace patchora;
namespace input = patchora::test::input;
using testing::MakeTone;
using testing::ToneShape;

namespace {

// Upper bound, in milliseconds, for every wait on an index run: WaitForIndex uses it for the first
// run, and the QTRY_COMPARE_WITH_TIMEOUT checks use it after a folder or file changes on disk.
constexpr int kIndexTimeoutMs = 20000;

// The main window over the edit buffer's initial records and a data folder that holds only the
// test's own files: the whole program would seed it with every preset sound.
struct BareProgram : test::FormRig {
  // The FormRig base is constructed before the `main` member, so the state handed to MainWindow
  // already exists when the window is built.
  BareProgram() : FormRig(Memory::EditBuffer), main(std::make_unique<MainWindow>(state, EditorWindows())) {}
  // The messages sent since the last call.
  std::vector<std::pair<SysexAddress, ByteString>> Sent() {
    // Clearing `out.sysex` after reading is what lets a test call Sent once to drop earlier
    // traffic and then see only what a single action sent.
    auto sent = out.DataSets();
    out.sysex.clear();
    return sent;
  }
  std::unique_ptr<MainWindow> main;
};

// `dir` is declared before `rig`, so the folder is created first and deleted last, after the main
// window and its Find window are gone.
struct Rig {
  Rig() {
    const auto folder = std::filesystem::path(dir.path().toStdString());
    // File order gives the places: Warm Pad is Tone 001 and Warm Keys Tone 002. Warm Pad and Pad
    // Copy share one shape and differ only in name, while the second shape field (70, 120) sets
    // Warm Keys and Cold Lead apart.
    testing::WriteToneBankFile(folder / "mine.rtb", {MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Warm Keys", 70}),
                                                     MakeTone(ToneShape{"Cold Lead", 120}),
                                                     MakeTone(ToneShape{"Pad Copy"})});
    // Set before the window is shown, so the Find window's first index run reads this folder.
    rig.state.dataFolder = dir.path();
    rig.main->resize(1100, 700);
    input::Show(rig.main.get());
  }
  // The Find window once the main window showed it and its first index run has ended.
  FindWindow* Window() {
    // builtEditorWindow gives null until the main window has built the Find window, so the wait
    // runs only for a real window.
    auto* w = qobject_cast<FindWindow*>(rig.main->builtEditorWindow(kFindWindow));
    if (w != nullptr) WaitForIndex(w);
    return w;
  }
  // On timeout the macro records a failure and returns from this helper only, so the caller goes
  // on with a test that has already failed.
  static void WaitForIndex(FindWindow* w) { QTRY_VERIFY_WITH_TIMEOUT(!w->indexer()->running(), kIndexTimeoutMs); }
  // Texts come back in the model's row order, so a comparison against them also checks the
  // sorting.
  QStringList Column(FindWindow* w, int column) const {
    QStringList texts;
    auto* model = w->results()->model();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, column).data().toString();
    return texts;
  }
  // Clicks the result row whose name is `name`.
  void ClickResult(FindWindow* w, const QString& name) {
    auto* model = w->results()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, CatalogueResultsModel::kName).data().toString() == name) {
        input::ClickCell(w->results(), model->index(r, CatalogueResultsModel::kName));
        return;
      }
    QFAIL(qPrintable(QStringLiteral("no result named ") + name));
  }
  // First push button whose text matches, or null when none does.
  QPushButton* Button(FindWindow* w, const QString& text) {
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  // The view switches (Results, Favourites, Duplicates) are tool buttons, so they are looked up
  // apart from the push buttons.
  QToolButton* ViewButton(FindWindow* w, const QString& text) {
    for (auto* b : w->findChildren<QToolButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  QTemporaryDir dir;
  BareProgram rig;
};

}  // namespace

class FindWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void theToolBarFieldAndCtrlFOpenTheWindowWithResults() {
    Rig r;
    QLineEdit* field = r.rig.main->findField();
    QVERIFY(field != nullptr);
    input::Click(field);
    input::Type(field, QStringLiteral("warm"));
    input::Key(field, Qt::Key_Return);
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    QVERIFY(w->isVisible());
    // QTRY because results may arrive after the window shows. Row order differs from file order:
    // Warm Keys (Tone 002) comes before Warm Pad (Tone 001).
    QTRY_COMPARE(r.Column(w, CatalogueResultsModel::kName), (QStringList{"Warm Keys", "Warm Pad"}));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kPlace), (QStringList{"Tone 002", "Tone 001"}));

    // Ctrl+F from elsewhere brings the window to the front with its search field ready.
    w->parentWidget()->hide();
    // The window's frame was hidden just before, so the shortcut must show it again, pressed while
    // focus is in the part tabs.
    input::Key(r.rig.main->partTabs(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QTRY_VERIFY(w->searchBox()->hasFocus());
    // Ctrl+A selects "warm" so that typing replaces it.
    input::Key(w->searchBox(), Qt::Key_A, Qt::ControlModifier);
    input::Type(w->searchBox(), QStringLiteral("lead"));
    // A plain QCOMPARE: with the index built, typing filters the results at once.
    QCOMPARE(r.Column(w, CatalogueResultsModel::kName), QStringList{"Cold Lead"});
  }

  void tagsFavouritesDuplicatesAndSimilarSounds() {
    Rig r;
    r.rig.main->ShowFind(QString());
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    input::Type(w->searchBox(), QStringLiteral("lead"));
    r.ClickResult(w, QStringLiteral("Cold Lead"));
    // The tag box is found by its object name. Add Tags applies to the result clicked just before.
    auto* tags = w->findChild<QLineEdit*>(QStringLiteral("tagsToAdd"));
    input::Click(tags);
    input::Type(tags, QStringLiteral("bright, stage"));
    input::Click(r.Button(w, QStringLiteral("Add Tags")));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kTags), QStringList{"bright, stage"});
    input::Click(r.Button(w, QStringLiteral("Favourite")));
    // A favourite shows as a star in its column.
    QCOMPARE(r.Column(w, CatalogueResultsModel::kFavourite), QStringList{QStringLiteral("\u2605")});

    // The tag filter, with the search emptied.
    input::Key(w->searchBox(), Qt::Key_A, Qt::ControlModifier);
    // Emptying the search leaves the tag filter as the only thing narrowing the results.
    input::Key(w->searchBox(), Qt::Key_Delete);
    auto* tagFilter = w->findChild<QLineEdit*>(QStringLiteral("findTag"));
    input::Click(tagFilter);
    // "STAGE" still finds the tag added as "stage", so the tag filter ignores case.
    input::Type(tagFilter, QStringLiteral("STAGE"));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kName), QStringList{"Cold Lead"});
    input::Key(tagFilter, Qt::Key_A, Qt::ControlModifier);
    input::Key(tagFilter, Qt::Key_Delete);

    input::Click(r.ViewButton(w, QStringLiteral("Favourites")));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kName), QStringList{"Cold Lead"});

    // Duplicates: "Warm Pad" and "Pad Copy" hold the same bytes, and so do the 124 initial tones.
    input::Click(r.ViewButton(w, QStringLiteral("Duplicates")));
    QCOMPARE(w->view(), FindWindow::View::Duplicates);
    const QStringList names = r.Column(w, CatalogueResultsModel::kName);
    // 126 = the 124 identical initial tones plus Warm Pad and Pad Copy. Warm Keys and Cold Lead
    // have no twin.
    QCOMPARE(names.size(), 126);
    QVERIFY(names.contains(QStringLiteral("Pad Copy")) && names.contains(QStringLiteral("Warm Pad")));
    QVERIFY(!names.contains(QStringLiteral("Cold Lead")));

    // Similar to "Warm Pad": its copy first (distance 0), then cutoff 70, then cutoff 120.
    input::Click(r.ViewButton(w, QStringLiteral("Results")));
    // The search box is empty here, because it was cleared before the tag filter was tried.
    input::Type(w->searchBox(), QStringLiteral("warm pad"));
    r.ClickResult(w, QStringLiteral("Warm Pad"));
    input::Click(r.Button(w, QStringLiteral("Find Similar")));
    QCOMPARE(w->view(), FindWindow::View::Similar);
    QVERIFY(!w->results()->isColumnHidden(CatalogueResultsModel::kMeasure));
    const QStringList similar = r.Column(w, CatalogueResultsModel::kName);
    QCOMPARE(similar.mid(0, 1), QStringList{"Pad Copy"});
    // Measures are shown with three decimals; an identical copy measures 0.000.
    QCOMPARE(r.Column(w, CatalogueResultsModel::kMeasure).first(), QStringLiteral("0.000"));
    QVERIFY(similar.indexOf(QStringLiteral("Warm Keys")) < similar.indexOf(QStringLiteral("Cold Lead")));
  }

  void aTagIsRemovedAndAResultOpensInCompareBesideTheEditBuffer() {
    Rig r;
    r.rig.main->ShowFind(QStringLiteral("cold"));
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    QTRY_COMPARE(r.Column(w, CatalogueResultsModel::kName), QStringList{"Cold Lead"});
    r.ClickResult(w, QStringLiteral("Cold Lead"));
    auto* tags = w->findChild<QLineEdit*>(QStringLiteral("tagsToAdd"));
    input::Click(tags);
    input::Type(tags, QStringLiteral("bright, stage, solo"));
    input::Click(r.Button(w, QStringLiteral("Add Tags")));
    // Joining the single row's tags and splitting them on ", " gives the separate tags. Sorting
    // them makes the check independent of their order.
    QStringList added = r.Column(w, CatalogueResultsModel::kTags).join(QString()).split(QStringLiteral(", "));
    added.sort();
    QCOMPARE(added, (QStringList{"bright", "solo", "stage"}));
    input::Click(tags);
    // Removal also ignores case and takes several tags at once, leaving only "solo".
    input::Type(tags, QStringLiteral("STAGE, bright"));
    input::Click(r.Button(w, QStringLiteral("Remove Tags")));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kTags), QStringList{"solo"});
    // A tag the sound does not carry is said so, and nothing changes.
    input::Click(tags);
    input::Type(tags, QStringLiteral("stage"));
    input::Click(r.Button(w, QStringLiteral("Remove Tags")));
    // Removing a tag the sound lacks only changes the status line.
    QVERIFY(w->statusText().contains(QStringLiteral("no such tag")));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kTags), QStringList{"solo"});

    // Compare: the edit buffer's tone of the current part beside the chosen result.
    r.ClickResult(w, QStringLiteral("Cold Lead"));
    // Compare uses the clicked result against the edit buffer's tone of the current part.
    input::Click(r.Button(w, QStringLiteral("Compare")));
    auto* compare = qobject_cast<CompareWindow*>(r.rig.main->builtEditorWindow(kCompareEditor));
    QVERIFY(compare != nullptr);
    QTRY_VERIFY(compare->isVisible());
    QCOMPARE(compare->kind(), CompareKind::Tone);
    QVERIFY(compare->side(1)->titleLabel()->text().contains(QStringLiteral("Cold Lead")));
    // Side 1 is the result's side; Side reads it against the current image and gives an empty
    // optional when it cannot.
    const auto b = compare->side(1)->Side(r.rig.state.image());
    QVERIFY(b.has_value());
    QCOMPARE(b->sound.blocks.front().bytes, MakeTone(ToneShape{"Cold Lead", 120}));
    QVERIFY(compare->rows().rowCount() > 0);
  }

  void libraryFoldersAddedInSettingsAreIndexedAndRemovedAgain() {
    Rig r;
    QTemporaryDir elsewhere;
    testing::WriteToneBankFile(std::filesystem::path(elsewhere.path().toStdString()) / "away.rtb",
                               {MakeTone(ToneShape{"Far Away", 99})});
    r.rig.main->ShowFind(QStringLiteral("far away"));
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    // Before the folder is added, nothing matches "far away".
    QCOMPARE(w->shownCount(), 0);

    QVERIFY(input::ChooseMenu(r.rig.main.get(), {QStringLiteral("Settings"), QStringLiteral("Library Folders...")}));
    auto* folders = qobject_cast<LibraryFoldersWindow*>(r.rig.main->builtEditorWindow(kLibraryFolders));
    QVERIFY(folders != nullptr);
    QTRY_VERIFY(folders->isVisible());
    // Replacing chooseFolder stands in for the folder dialog, so Add takes this path directly.
    folders->chooseFolder = [&] { return elsewhere.path(); };
    input::Click(folders->addButton());
    QCOMPARE(folders->list()->count(), 1);
    QCOMPARE(QDir::fromNativeSeparators(folders->list()->item(0)->text()), QDir(elsewhere.path()).absolutePath());
    // The list is kept in the data folder, and the new folder starts a fresh index run.
    QCOMPARE(ReadLibraryFolders(std::filesystem::path(r.dir.path().toStdString())).size(), std::size_t{1});
    QTRY_COMPARE_WITH_TIMEOUT(r.Column(w, CatalogueResultsModel::kName), QStringList{"Far Away"}, kIndexTimeoutMs);

    // The same folder again is refused; removed, its sound leaves the results.
    input::Click(folders->addButton());
    // Adding the same folder twice keeps one entry and reports it in the status line.
    QCOMPARE(folders->list()->count(), 1);
    QVERIFY(folders->status()->text().contains(QStringLiteral("listed already")));
    input::ClickCell(folders->list(), folders->list()->model()->index(0, 0));
    input::Click(folders->removeButton());
    QCOMPARE(folders->list()->count(), 0);
    // Removing the folder triggers another index run, after which its sound is gone.
    QTRY_COMPARE_WITH_TIMEOUT(w->shownCount(), 0, kIndexTimeoutMs);
  }

  void findSimilarFromTheToneEditorRanksTheCatalogueAgainstTheEditBuffer() {
    Rig r;
    // The buffer's tone of part 1: "Cold Lead" under another name.
    ByteString tone = MakeTone(ToneShape{"Cold Lead", 120});
    // Same bytes as Cold Lead, renamed afterwards. The ranking below puts Cold Lead first at
    // 0.000, so names do not count in the measure.
    QVERIFY(r.rig.state.model.ReplaceBlock({BlockKind::PartTone, 0, 0}, tone, nullptr, "test"));
    QVERIFY(r.rig.state.model.SetName({BlockKind::PartTone, 0, 0}, "Renamed", nullptr));
    r.rig.main->ShowFind(QString());
    // The first index run must finish before the tone editor asks for similar sounds.
    QVERIFY(r.Window() != nullptr);  // indexed: the status line is the results' own
    r.rig.main->SwitchMode(kModeTone);
    QWidget* editor = r.rig.main->builtEditorWindow(kToneEditor);
    QVERIFY(editor != nullptr);
    QVERIFY(input::ChooseMenu(editor, {QStringLiteral("Edit"), QStringLiteral("Find Similar")}));
    // The same Find window, now switched to the Similar view.
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    QTRY_COMPARE(w->view(), FindWindow::View::Similar);
    QVERIFY(!w->results()->isColumnHidden(CatalogueResultsModel::kMeasure));
    QVERIFY(w->statusText().contains(QStringLiteral("edit buffer's tone")));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kName).first(), QStringLiteral("Cold Lead"));
    QCOMPARE(r.Column(w, CatalogueResultsModel::kMeasure).first(), QStringLiteral("0.000"));
    // Every other catalogue entry measures above zero.
    QVERIFY(r.Column(w, CatalogueResultsModel::kMeasure).at(1).toDouble() > 0);
  }

  void aResultGoesToTheEditBufferAsOneUndoStep() {
    Rig r;
    // Parts are counted from 0 here: part 3 is shown as "part 4" and stored in PartTones[3].
    r.rig.main->SelectPart(3);
    r.rig.main->ShowFind(QStringLiteral("keys"));
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    QTRY_COMPARE(r.Column(w, CatalogueResultsModel::kName), QStringList{"Warm Keys"});
    const ByteString before = r.rig.state.image().Buffer.PartTones[3];
    // Drops the messages sent so far, so the check below sees only the send.
    r.rig.Sent();
    r.ClickResult(w, QStringLiteral("Warm Keys"));
    // The search leaves a single row, so row 0 is Warm Keys; a double-click sends it.
    input::DoubleClick(w->results()->viewport(),
                       w->results()->visualRect(w->results()->model()->index(0, CatalogueResultsModel::kName)).center());
    QCOMPARE(r.rig.state.image().Buffer.PartTones[3], MakeTone(ToneShape{"Warm Keys", 70}));
    const auto sent = r.rig.Sent();
    // The whole tone goes out as one message to that part's tone address.
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, AddressOf({BlockKind::PartTone, 3, 0}));
    QVERIFY(w->statusText().contains(QStringLiteral("part 4")));

    // One Ctrl+Z in the main window restores the tone, so the send is a single undo step.
    input::Key(r.rig.main.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(r.rig.state.image().Buffer.PartTones[3], before);
  }

  void aFileSavedIntoTheDataFolderIsFoundWhileTheWindowIsOpen() {
    Rig r;
    r.rig.main->ShowFind(QStringLiteral("fresh"));
    FindWindow* w = r.Window();
    QVERIFY(w != nullptr);
    // The search is set before the file exists, so its results start empty.
    QCOMPARE(w->shownCount(), 0);
    const auto folder = std::filesystem::path(r.dir.path().toStdString());
    testing::WriteToneBankFile(folder / "later.rtb", {MakeTone(ToneShape{"Fresh Sound", 33})});
    // No action is taken here: the window notices the new file on disk, and the timeout covers its
    // index run.
    QTRY_COMPARE_WITH_TIMEOUT(r.Column(w, CatalogueResultsModel::kName), QStringList{"Fresh Sound"}, kIndexTimeoutMs);

    // The chosen result stays chosen while the results are read again after a change on disk.
    input::Key(w->searchBox(), Qt::Key_A, Qt::ControlModifier);
    // "o" matches many names, among them Cold Lead and the tones of later.rtb.
    input::Type(w->searchBox(), QStringLiteral("o"));
    r.ClickResult(w, QStringLiteral("Cold Lead"));
    const int before = w->shownCount();
    QFile::remove(r.dir.filePath(QStringLiteral("later.rtb")));
    // later.rtb held "Fresh Sound" and 127 initial tones ("RS Choir"), all holding an "o".
    QTRY_COMPARE_WITH_TIMEOUT(w->shownCount(), before - kBankSize, kIndexTimeoutMs);
    // The current row is still Cold Lead after the results are rebuilt.
    QCOMPARE(w->results()->currentIndex().siblingAtColumn(CatalogueResultsModel::kName).data().toString(),
             QStringLiteral("Cold Lead"));
  }
};

// QTEST_MAIN builds the application and runs each private slot as a test, each with its own Rig.
QTEST_MAIN(FindWindowTest)
#include "FindWindowTest.moc"
