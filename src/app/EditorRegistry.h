#pragma once
// The one table of editor windows: id, caption, View menu entry, shortcut, tool-bar button,
// the mode that shows it and what it hides there, and the factory that builds its window
// (provided by the editors, which build on the frame).
// The View menu, the tool bar's mode buttons and the mode switch are built from it, so an
// editor whose row gets a factory appears everywhere at once. A row without a factory keeps
// its entries disabled with the tooltip "Not available yet".
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "kit/MenuTable.h"
#include "library/SoundAB.h"
#include "library/SoundMutation.h"

class QWidget;

namespace patchora {

class Application;
struct AppState;
class GridPanel;
class MainWindow;

// What an editor window is built from.
struct EditorContext {
  AppState& state;
  MainWindow& main;
};

struct EditorEntry {
  QString id;
  QString caption;                 // the window's caption
  QString menuText;                // View menu entry; empty: not in the menu
  QKeySequence shortcut;           // of the menu entry
  QString toolButton;              // tool-bar button text; empty: no button
  QString toolTip;                 // of the tool-bar button
  int mode = -1;                   // the mode that shows this window
  QStringList hides;               // windows hidden when this one shows
  bool hidesGrid = false;          // the bank grid panel hides too
  bool keepsDrumGrid = false;      // ... unless it shows the drum kits
  int mfxTarget = -1;              // the multi-effects editor's owner in this mode; -1 keeps it
  std::function<QWidget*(EditorContext&)> factory{};  // provided by the editors; empty: not built
  // The sound the editor edits: its Edit menu and the main window's offer Mutate, Morph and
  // Compare A/B for it. Empty: the editor edits no whole sound.
  std::optional<MutateSound> sound{};
  // The manual's page about this window ("tones.md"): F1 while the window is active opens it.
  // Empty: F1 opens the manual's contents.
  QString helpPage{};

  bool available() const { return static_cast<bool>(factory); }
};

// A mutate, morph or A/B window asked for by an editor: what it works on and for whom.
enum class SoundWindowKind { Mutate, Morph, StoredSound };
struct SoundWindowRequest {
  SoundWindowKind kind = SoundWindowKind::Mutate;
  QString editorId;  // whose settings (the locked groups) the window keeps
  QString caption;   // the editor's caption: "Tones", "Performance", ...
  MutateSound sound = MutateSound::Tone;
  MutateTarget target;
  // The stored sounds A/B switches to (the StoredSound window chooses one).
  SoundReference* reference = nullptr;
};

// The librarian's parts of the main window, provided with its windows: the Edit menu's Copy
// and Paste windows, the bank grids' row menus, and its windows' pictures for the manual.
// Each may be empty; the main window then goes without.
struct LibrarianHooks {
  std::function<void(AppState& state, QWidget* parent)> openCopyWindow;
  std::function<void(AppState& state, int mfxTarget, QWidget* parent)> openPasteWindow;
  std::function<void(AppState& state, GridPanel& grid)> installBankGridMenus;
  std::function<QWidget*(const QString& view, Application& app, MainWindow* main)> screenshotView;
  // The mutate and morph windows.
  std::function<void(AppState& state, const SoundWindowRequest& request, QWidget* parent)> openSoundWindow{};
};

class EditorRegistry {
 public:
  // Adds a row, or replaces the row with the same id.
  void Register(EditorEntry entry);
  // Gives an existing row its window.
  bool Provide(const QString& id, std::function<QWidget*(EditorContext&)> factory);
  const EditorEntry* Find(const QString& id) const;
  const EditorEntry* ForMode(int mode) const;
  const std::vector<EditorEntry>& entries() const { return m_entries; }
  void ProvideLibrarian(LibrarianHooks hooks) { m_librarian = std::move(hooks); }
  const LibrarianHooks& librarian() const { return m_librarian; }

 private:
  std::vector<EditorEntry> m_entries;
  LibrarianHooks m_librarian;
};

// The program's editors in menu order, with the mode rules of the frame; the windows'
// factories are provided by the editors (see editors/EditorWindows.h).
EditorRegistry DefaultEditorRegistry();

}  // namespace patchora
