#pragma once
// The one table of editor windows: id, caption, View menu entry, shortcut, tool-bar button,
// the mode that shows it and what it hides there, and the factory that builds its window.
// The View menu, the tool bar's mode buttons and the mode switch are built from it, so an
// editor whose row gets a factory appears everywhere at once. A row without a factory keeps
// its entries disabled with the tooltip "Not available yet".
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace patchora {

struct AppState;
class MainWindow;

// What an editor window is built from.
struct EditorContext {
  AppState& state;
  MainWindow& main;
};

inline const QString kNotAvailableYet = QStringLiteral("Not available yet");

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
  std::function<QWidget*(EditorContext&)> factory;  // empty until the editor exists

  bool available() const { return static_cast<bool>(factory); }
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

 private:
  std::vector<EditorEntry> m_entries;
};

// The program's editors in menu order, with the mode rules of the frame.
EditorRegistry DefaultEditorRegistry();

}  // namespace patchora
