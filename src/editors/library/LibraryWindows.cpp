// The librarian windows as the editor registry builds them, and their pictures for the manual.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <initializer_list>

#include <QMessageBox>

#include "editors/library/UserLocationWrite.h"
#include "editors/library/LibraryWindows.h"

#include "app/Application.h"
#include "app/EditorRegistry.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/Names.h"
#include "editors/library/BankGridMenus.h"
#include "editors/library/BufferContentsTree.h"
#include "editors/library/BufferLibraryModel.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/library/BufferLibraryWindow.h"
#include "editors/library/EntryLibraryWindow.h"
#include "editors/library/LibraryFolderBrowser.h"
#include "editors/viewer/PatchViewer.h"
#include "editors/compare/CompareWindow.h"
#include "editors/library/UserLocationWrite.h"
#include "editors/library/WriteBuffersWindow.h"
#include "files/DataFiles.h"
#include "library/CopyCandidates.h"

namespace patchora {

namespace {
// Keys pressed in the lists, grids and tree go to the computer-keyboard player, and typed
// characters stop there, as in the main window's grids; the rename boxes and the filter box
// keep their keys.
void PassKeysToPlayer(MainWindow& main, std::initializer_list<QWidget*> widgets) {
  // The main window filters events for each widget, and its event filter decides which keys it
  // takes.
  for (QWidget* widget : widgets) widget->installEventFilter(&main);
}

// Builds a performance or tone library window and wires its hooks into the main window: drop
// messages go to status field 4, listings go to the patch viewer, and entries go to the compare
// window. Each lambda captures the main window by reference.
QWidget* MakeEntryLibrary(EditorContext& c, EntryKind kind) {
  auto* window = new EntryLibraryWindow(c.state, kind);
  PassKeysToPlayer(c.main, {window->libraryGrid(), window->entryGrid()});
  window->dropStatus = [&main = c.main](const QString& text) { main.SetStatus(4, text); };
  window->displayInPatchView = [&main = c.main](const QString& title, const std::vector<ListingRow>& rows) {
    DisplayInPatchView(main, title, rows);
  };
  window->compareWithBuffer = [&main = c.main](const ByteString& entry, const QString& name) {
    CompareWithEntry(main, entry, name);
  };
  return window;
}
}  // namespace

QWidget* MakeBufferLibraryWindow(EditorContext& c) {
  auto* window = new BufferLibraryWindow(c.state);
  LibraryFolderBrowser* browser = window->browser();
  PassKeysToPlayer(c.main, {browser->driveList(), browser->folderList(), browser->fileList(), window->grid(),
                            window->tree()});
  return window;
}
QWidget* MakePerformanceLibraryWindow(EditorContext& c) { return MakeEntryLibrary(c, EntryKind::Performance); }
QWidget* MakeToneLibraryWindow(EditorContext& c) { return MakeEntryLibrary(c, EntryKind::Tone); }

CopyWindow* OpenCopyWindow(AppState& state, CopyCandidates candidates, QWidget* parent) {
  auto* window = new CopyWindow(state, std::move(candidates), parent);
  // The window deletes itself when closed, so the returned pointer is only valid until then.
  // open() shows it window-modal and returns at once.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

PasteWindow* OpenPasteWindow(AppState& state, ClipKind defaultKind, MfxOwner mfxOwner, QWidget* parent) {
  PasteTarget target;
  // The target records the current part and drum kit of the image and the clipboard's part as they
  // are when the window opens.
  target.part = state.image().Current.CurrentPart;
  target.drumKit = state.image().Current.CurrentDrumKit;
  target.clipboardPart = state.clipboard.clipboardPart;
  target.mfxOwner = mfxOwner;
  auto* window = new PasteWindow(state, defaultKind, target, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

namespace {

void OpenMainCopyWindow(AppState& state, QWidget* parent) {
  OpenCopyWindow(state, MainWindowCopyCandidates(state.image()), parent);
}

void OpenMainPasteWindow(AppState& state, int mfxTarget, QWidget* parent) {
  // kMfxTargetTone gives Tone and kMfxTargetDrumKit gives DrumKit; any other value, unknown ones
  // included, gives Performance.
  const MfxOwner owner = mfxTarget == kMfxTargetTone      ? MfxOwner::Tone
                         : mfxTarget == kMfxTargetDrumKit ? MfxOwner::DrumKit
                                                          : MfxOwner::Performance;
  // The Edit menu's paste always opens with the whole-buffer kind preselected.
  OpenPasteWindow(state, ClipKind::AllBuffer, owner, parent);
}

// The object is created here and never referenced again by this code.
void InstallBankGridMenus(AppState& state, GridPanel& grid) { new BankGridMenus(state, grid); }

// Sets up a named window state for a manual picture and returns the widget to capture. When the
// window cannot be found it returns the main window, and an unknown view name gives null.
QWidget* LibraryScreenshotView(const QString& view, Application& app, MainWindow* main) {
  if (view == QLatin1String("buffer-library")) {
    main->ShowEditorWindow(kBufferLibrary);
    auto* window = qobject_cast<BufferLibraryWindow*>(main->editorWindow(kBufferLibrary));
    if (window == nullptr) return main;
    // The names go into a copy of the image, so the instrument's own buffer is not renamed. Each
    // named copy becomes an rbf file image pasted with position -1.
    Instrument snapshot = app.state().image();
    for (const char* name : {"Grand Stage", "Jazz Trio", "Pad Heaven", "Synth Brass", "Strings Live", "Techno Kit"}) {
      SetName(snapshot.Buffer.PerformanceCommon, kPerformanceNameOffset, name);
      window->library().PasteAdd(BuildFileImage(snapshot, "rbf"), -1);
    }
    // Sorting happens once, after all six entries are in.
    window->library().Sort();
    // A library folder with a few lists, the first of them shown.
    const QString folder = app.state().dataFolder + QStringLiteral("/RS Buffer Library");
    // mkpath also creates missing parent folders. Each SaveAs writes the same six-entry library
    // under a different name.
    QDir().mkpath(folder);
    for (const char* name : {"Live Set", "Rehearsal", "Studio"})
      window->library().SaveAs((folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("._bl")).toStdString());
    window->browser()->SetFolder(folder);
    // The folder is set first, so the file list holds its rows before row 0 is selected.
    window->LoadFile(folder + QStringLiteral("/Live Set._bl"));
    window->browser()->fileList()->setCurrentRow(0);
    window->SelectEntry(2);
    return window->parentWidget();
  }
  if (view == QLatin1String("copy")) {
    // The performance editor's copy: the part line of part 3 and the rest of its offer.
    const std::string label = "3  " + app.state().image().Buffer.PartToneNames[2];
    return OpenCopyWindow(app.state(), PerformanceEditorCopyCandidates(app.state().image(), 2, label), main);
  }
  if (view == QLatin1String("paste")) {
    // Three tones copied earlier, the newest first, ready to go into the current part.
    for (int n : {10, 3, 7}) app.state().clipboard.PutFront(ClipKind::Tone, app.state().image().ToneBanks[1][static_cast<std::size_t>(n)].Data);
    return OpenPasteWindow(app.state(), ClipKind::Tone, MfxOwner::Tone, main);
  }
  if (view == QLatin1String("write-buffers")) {
    WriteBuffersWindow* window = WriteBuffers(app.state(), main);
    window->performanceBank()->setCurrentRow(4);
    window->TickKit(0, true);
    for (int line : {0, 1, 3}) window->TickToneLine(line, true);
    window->SelectToneLine(3);
    window->RetargetToneLine(40);
    return window;
  }
  if (view == QLatin1String("replace-question")) {
    // The tone of part 1 under a new name over user tone 5, as the write window asks.
    QMessageBox* question = ReplaceQuestionBox(app.state(), {{UserLocationKind::Tone, 0, 4, "Dark Choir"}}, main);
    if (question == nullptr) return main;
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->show();
    return question;
  }
  // The tone library with preset tones pasted; "-sorted" shows them by category.
  if (view == QLatin1String("tone-library") || view == QLatin1String("tone-library-sorted")) {
    main->ShowEditorWindow(kToneLibrary);
    auto* window = qobject_cast<EntryLibraryWindow*>(main->editorWindow(kToneLibrary));
    if (window == nullptr) return main;
    std::vector<ByteString> tones;
    for (int n = 0; n < 12; ++n) tones.push_back(app.state().image().ToneBanks[1][static_cast<std::size_t>(n * 9)].Data);
    app.state().clipboard.Replace(ClipKind::Tone, tones);
    window->Paste();
    // Only the "-sorted" view sorts, by category; the plain view keeps paste order.
    if (view.endsWith(QLatin1String("-sorted"))) window->SetSort({EntrySortKey::Category, false});
    return window->parentWidget();
  }
  // The performance library with the user performances pasted, shown by name.
  if (view == QLatin1String("performance-library")) {
    main->ShowEditorWindow(kPerformanceLibrary);
    auto* window = qobject_cast<EntryLibraryWindow*>(main->editorWindow(kPerformanceLibrary));
    if (window == nullptr) return main;
    std::vector<ByteString> performances;
    for (int n = 0; n < 12; ++n) {
      const PerformanceRecord& record = app.state().image().PerformanceBanks[0][static_cast<std::size_t>(n)];
      ByteString entry = record.Common;
      // Each entry is the performance's common block followed by every part's bytes, in part
      // order.
      for (const ByteString& part : record.Parts) entry.insert(entry.end(), part.begin(), part.end());
      performances.push_back(std::move(entry));
    }
    app.state().clipboard.Replace(ClipKind::PerformanceParts, performances);
    window->Paste();
    window->SetSort({EntrySortKey::Name, false});
    return window->parentWidget();
  }
  return nullptr;
}

}  // namespace

LibrarianHooks LibrarianParts() {
  // The aggregate is filled in member order, so this order must follow the declaration of
  // LibrarianHooks.
  return {OpenMainCopyWindow, OpenMainPasteWindow, InstallBankGridMenus, LibraryScreenshotView};
}

}  // namespace patchora
