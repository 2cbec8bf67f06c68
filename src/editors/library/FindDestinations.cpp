/*
 * Wraps the registry's Find window so its results can also go to the tone or performance library
 * windows and to the user locations. MakeFindWindow builds the window, and a FindWindow gets three
 * callbacks. One lists the rows of a library window, one pastes a found sound into a chosen row,
 * and one writes the sound through the write window. The callbacks look up the library window only
 * when they are called, through the main window and the app state they capture by reference.
 */
#include "editors/library/FindDestinations.h"

#include "app/EditorRegistry.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/library/EntryLibraryWindow.h"
#include "editors/library/WriteToLocationWindow.h"

namespace patchora {

namespace {

// Performance maps to the performance library id and every other kind to the tone library id, so
// callers must drop unwanted kinds first, as LibraryWindow does.
const QString& LibraryId(SoundKind kind) { return kind == SoundKind::Performance ? kPerformanceLibrary : kToneLibrary; }

// Drum kits get their own location kind; any kind other than Performance or DrumKit is written as
// a tone.
UserLocationKind LocationKind(SoundKind kind) {
  return kind == SoundKind::Performance ? UserLocationKind::Performance
         : kind == SoundKind::DrumKit   ? UserLocationKind::DrumKit
                                        : UserLocationKind::Tone;
}

// The library window of a tone or performance, built the first time; null for other kinds.
EntryLibraryWindow* LibraryWindow(MainWindow& main, SoundKind kind) {
  // Without this check a drum kit would reach the tone library through LibraryId.
  if (kind != SoundKind::Tone && kind != SoundKind::Performance) return nullptr;
  return qobject_cast<EntryLibraryWindow*>(main.editorWindow(LibraryId(kind)));
}

}  // namespace

QWidget* MakeFindWindowWithDestinations(EditorContext& c) {
  QWidget* made = MakeFindWindow(c);
  auto* window = qobject_cast<FindWindow*>(made);
  // A window of any other class is returned as built, without destinations.
  if (window == nullptr) return made;
  MainWindow& main = c.main;
  AppState& state = c.state;
  ResultDestinations destinations;
  // One choice per row of the window's list, holding its row index, its name and whether it is the
  // list's current row; empty when the kind has no library window.
  destinations.libraries = [&main](SoundKind kind) {
    std::vector<LibraryChoice> choices;
    EntryLibraryWindow* library = LibraryWindow(main, kind);
    if (library == nullptr) return choices;
    const LibraryList& list = library->list();
    for (std::size_t row = 0; row < list.Size(); ++row)
      choices.push_back({static_cast<int>(row), QString::fromStdString(list.Row(row).name),
                         static_cast<int>(row) == list.Current()});
    return choices;
  };
  destinations.pasteIntoLibrary = [&main](SoundKind kind, int row, const ByteString& sound) -> QString {
    EntryLibraryWindow* library = LibraryWindow(main, kind);
    if (library == nullptr) return {};
    const EntryRange pasted = library->PasteInto(row, {sound});
    // When nothing was pasted, the window stays as it was and the text is empty. Otherwise the
    // entry is counted from 1: first 0 reads "entry 1".
    if (pasted.count == 0) return {};
    main.ShowEditorWindow(LibraryId(kind));
    const OpenLibrary* into = library->list().CurrentLibrary();
    return QStringLiteral("Pasted into %1 as entry %2; the library is not saved yet.")
        .arg(into != nullptr ? QString::fromStdString(into->name) : QString())
        .arg(pasted.first + 1);
  };
  // The captured state and main window belong to the context, so they must outlive the Find
  // window.
  destinations.writeToUserLocation = [&state, &main](SoundKind kind, const ByteString& sound, const QString& name) {
    WriteRecordToLocation(state, LocationKind(kind), {sound, name}, &main);
  };
  window->SetDestinations(std::move(destinations));
  return window;
}

}  // namespace patchora
