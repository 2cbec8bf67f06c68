// A Find result taken further than the edit buffer, over the whole program and its built-in
// instrument: pasted into a tone library from the result's right-click menu and by the
// button (one library undo step each, the library then unsaved), and written to a user
// location through the write window (replace question, bank file, instrument, Edit > Undo).
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "catalogue/CatalogueTestSupport.h"
#include "core/Names.h"
#include "editors/catalogue/CatalogueIndexer.h"
#include "editors/catalogue/CatalogueResultsModel.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/library/EntryLibraryWindow.h"
#include "editors/library/WriteToLocationWindow.h"
#include "files/AtomicFile.h"
#include "library/MfxSets.h"

using namespace patchora;
namespace input = patchora::test::input;
using testing::MakeTone;
using testing::ToneShape;

namespace {

constexpr int kIndexTimeoutMs = 60000;

struct Rig {
  Rig() {
    testing::WriteToneBankFile(std::filesystem::path(program.dir.path().toStdString()) / "found.rtb",
                               {MakeTone(ToneShape{"Found Pad", 40}), MakeTone(ToneShape{"Found Lead", 110})});
    program.Show();
  }
  // The Find window searching for `text`, once its index run has ended.
  FindWindow* Find(const QString& text) {
    program.main().ShowFind(text);
    auto* w = qobject_cast<FindWindow*>(program.main().builtEditorWindow(kFindWindow));
    if (w == nullptr) return nullptr;
    if (!test::Pump([&] { return !w->indexer()->running(); }, std::chrono::milliseconds(kIndexTimeoutMs))) return nullptr;
    return w;
  }
  // The result row named `name`, or an invalid index.
  static QModelIndex Row(FindWindow* w, const QString& name) {
    auto* model = w->results()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, CatalogueResultsModel::kName).data().toString() == name)
        return model->index(r, CatalogueResultsModel::kName);
    return {};
  }
  EntryLibraryWindow* ToneLibrary() {
    return qobject_cast<EntryLibraryWindow*>(program.main().builtEditorWindow(kToneLibrary));
  }
  test::ProgramRig program;
};

// Right-clicks `cell` of `view` and clicks down `path` in the menu that opens (submenus
// included); false when an entry is missing or disabled.
bool ChooseRowMenu(QAbstractItemView* view, const QModelIndex& cell, const QStringList& path) {
  bool chosen = false;
  const QPoint at = view->visualRect(cell).center();
  input::detail::WithPopup(
      [&] {
        input::Click(view->viewport(), Qt::RightButton, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
      },
      [&](QMenu* menu) {
        for (int i = 0; i < path.size(); ++i) {
          QAction* a = input::Entry(menu, path[i]);
          if (a == nullptr || !a->isEnabled()) break;
          if (i + 1 == path.size()) {
            chosen = input::ClickEntry(menu, path[i]);
            return;
          }
          if (a->menu() == nullptr) break;
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
          test::Pump([&] { return a->menu()->isVisible(); });
          menu = a->menu();
        }
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      });
  return chosen;
}

}  // namespace

class FindResultDestinationsTest : public QObject {
  Q_OBJECT
 private slots:
  void resultsArePastedIntoAToneLibraryOneUndoStepEach() {
    Rig r;
    FindWindow* w = r.Find(QStringLiteral("found"));
    QVERIFY(w != nullptr);
    QTRY_VERIFY(Rig::Row(w, QStringLiteral("Found Pad")).isValid());

    // The row's menu: a new library, made for the result.
    QVERIFY(ChooseRowMenu(w->results(), Rig::Row(w, QStringLiteral("Found Pad")),
                          {QStringLiteral("Paste into Library"), QStringLiteral("New Library")}));
    EntryLibraryWindow* library = r.ToneLibrary();
    QVERIFY(library != nullptr);
    QTRY_VERIFY(library->isVisible());
    const OpenLibrary* current = library->list().CurrentLibrary();
    QVERIFY(current != nullptr);
    QCOMPARE(current->entries, std::vector<ByteString>{MakeTone(ToneShape{"Found Pad", 40})});
    QVERIFY(current->modified);
    QVERIFY(library->fileLine()->text().contains(QStringLiteral("unsaved changes")));
    QVERIFY(w->statusText().contains(QStringLiteral("entry 1")));
    const std::size_t listed = library->list().Size();

    // The row menu lists that library, ticked as the one the window shows; the button pastes
    // the second result after the first, into that library.
    const QString name = QString::fromStdString(current->name);
    bool ticked = false;
    QVERIFY(input::detail::WithPopup(
        [&] { input::RightClick(w->results()->viewport(), w->results()->visualRect(Rig::Row(w, QStringLiteral("Found Lead"))).center()); },
        [&](QMenu* menu) {
          QAction* libraries = input::Entry(menu, QStringLiteral("Paste into Library"));
          if (libraries != nullptr && libraries->menu() != nullptr)
            for (QAction* a : libraries->menu()->actions()) ticked = ticked || (a->text() == name && a->isChecked());
          menu->close();
        }));
    QVERIFY(ticked);
    input::ClickCell(w->results(), Rig::Row(w, QStringLiteral("Found Lead")));
    QVERIFY(input::ClickButton(w, QStringLiteral("Paste into Library")));
    current = library->list().CurrentLibrary();
    QCOMPARE(current->entries.size(), std::size_t{2});
    QCOMPARE(current->entries[1], MakeTone(ToneShape{"Found Lead", 110}));
    QCOMPARE(library->list().Size(), listed);

    // Each paste is one step of the library's own undo.
    QVERIFY(input::ChooseMenu(library, {QStringLiteral("Edit"), QStringLiteral("Undo")}));
    QCOMPARE(library->list().CurrentLibrary()->entries, std::vector<ByteString>{MakeTone(ToneShape{"Found Pad", 40})});
  }

  void aResultIsWrittenToAUserLocationAndUndone() {
    Rig r;
    FindWindow* w = r.Find(QStringLiteral("found lead"));
    QVERIFY(w != nullptr);
    QTRY_VERIFY(Rig::Row(w, QStringLiteral("Found Lead")).isValid());
    constexpr int kLocation = 9;
    const ByteString toneBefore = r.program.program().ToneBanks[0][kLocation].Data;
    const QString oldName = QString::fromStdString(r.program.program().ToneBanks[0][kLocation].Name).trimmed();
    QVERIFY(!oldName.isEmpty());
    const auto partTones = r.program.program().Buffer.PartTones;
    const auto bankFile = std::filesystem::path(r.program.dir.filePath(QStringLiteral("tonebn0.dat")).toStdString());
    const ByteString fileBefore = ReadWholeFile(bankFile).value();

    QVERIFY(ChooseRowMenu(w->results(), Rig::Row(w, QStringLiteral("Found Lead")), {QStringLiteral("Write to User Location...")}));
    auto* window = qobject_cast<WriteToLocationWindow*>(QApplication::activeModalWidget());
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Write Tone to RS"));
    QCOMPARE(window->nameBox()->text(), QStringLiteral("Found Lead"));
    input::ReplaceText(window->nameBox(), QStringLiteral("Kept Lead"));
    QVERIFY(input::ClickCellAfterWheel(window->locations(), window->locations()->model()->index(kLocation, 0)));
    QString asked;
    QVERIFY(input::WithModal<QMessageBox>([&] { input::ClickButton(window, QStringLiteral("Write")); },
                                          [&](QMessageBox* box) {
                                            asked = box->text();
                                            input::ClickButton(box, QStringLiteral("Replace"));
                                          }));
    QCOMPARE(asked, QStringLiteral("Replace U:010 %1 with Kept Lead?").arg(oldName));

    ByteString expected = MakeTone(ToneShape{"Found Lead", 110});
    QVERIFY(SetName(expected, kToneNameOffset, "Kept Lead"));
    QCOMPARE(r.program.program().ToneBanks[0][kLocation].Data, expected);
    // The edit buffer is left as it was: the found sound went to the user location only.
    QVERIFY(r.program.program().Buffer.PartTones == partTones);
    const ByteString file = ReadWholeFile(bankFile).value();
    const std::size_t at = kLocation * kToneSize;
    QCOMPARE(ByteString(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + kToneSize)),
             expected);
    QCOMPARE(ByteString(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at)),
             ByteString(fileBefore.begin(), fileBefore.begin() + static_cast<std::ptrdiff_t>(at)));
    QVERIFY(r.program.clock.RunUntil([&] { return r.program.instrument().ToneBanks[0][kLocation].Data == expected; },
                                     std::chrono::seconds(5)));
    QCOMPARE(r.program.main().statusBar()->currentMessage(), QStringLiteral("Written to U:010"));

    // Edit > Undo puts the user tone back, in the program and in the instrument.
    QVERIFY(r.program.Undo(QStringLiteral("Write to User Memory")));
    QCOMPARE(r.program.program().ToneBanks[0][kLocation].Data, toneBefore);
    QVERIFY(r.program.clock.RunUntil([&] { return r.program.instrument().ToneBanks[0][kLocation].Data == toneBefore; },
                                     std::chrono::seconds(5)));
  }

  // A named multi-effect of an .mfx file is found with its type as its category; it has no
  // place in the edit buffer, a library or a user location, so those commands are greyed out.
  void anMfxSetIsFoundButGoesNowhereElse() {
    Rig r;
    MfxSetList sets;
    MfxBlock block(kMfxBlockSize, 0);
    block[kMfxTypeOffset] = 12;
    sets.Assign({MfxSetEntry::Make("Wide Shimmer", block)}, 0);
    QVERIFY(SaveMfxSetFile(std::filesystem::path(r.program.dir.filePath(QStringLiteral("fx.mfx")).toStdString()), sets));
    FindWindow* w = r.Find(QStringLiteral("shimmer"));
    QVERIFY(w != nullptr);
    QTRY_VERIFY(Rig::Row(w, QStringLiteral("Wide Shimmer")).isValid());
    const QModelIndex row = Rig::Row(w, QStringLiteral("Wide Shimmer"));
    QCOMPARE(row.siblingAtColumn(CatalogueResultsModel::kKind).data().toString(), QStringLiteral("MFX"));
    QCOMPARE(row.siblingAtColumn(CatalogueResultsModel::kCategory).data().toString(), QStringLiteral("TREMOLO CHORUS"));
    input::ClickCell(w->results(), row);
    for (const char* text : {"Send to Buffer", "Compare", "Paste into Library", "Write to User Location..."})
      QVERIFY2(!input::ClickButton(w, QString::fromLatin1(text)), text);
    QVERIFY(input::ClickButton(w, QStringLiteral("Find Similar")));
    QCOMPARE(w->view(), FindWindow::View::Similar);
  }
};

QTEST_MAIN(FindResultDestinationsTest)
#include "FindResultDestinationsTest.moc"
