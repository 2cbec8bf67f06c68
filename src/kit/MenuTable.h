#pragma once
// Menus declared as tables of entries. A window lists its menu bar (or a pop-up menu) as
// entries: caption, shortcut, the command it runs, and rules for when the entry is enabled
// and checked. The table builds the menus and keeps them up to date: the rules are read
// again whenever one of its menus is about to show, after every command it runs, and when
// the window asks for it (a change the rules follow while no menu is open, so a shortcut
// sees the same state as the menu would).
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace patchora {

// The tooltip of an entry whose command the program does not have yet.
inline const QString kNotAvailableYet = QStringLiteral("Not available yet");

// Where an entry's shortcut works.
enum class KeyScope {
  Window,     // while the window or one of its controls has the focus
  Shown,      // the main window serves the same key for the same command: the entry only shows it
  TopWindow,  // while the top-level window that holds the window is active, whatever has the focus
              // (the main window's keys, served for every editor inside it)
};

struct MenuItem {
  QString text{};                   // caption; empty (and no items): a separator
  QKeySequence shortcut{};          // may be empty
  std::function<void()> command{};  // empty: the entry stays disabled with "Not available yet"
  std::function<bool()> enabled{};  // empty: enabled while it has a command (a submenu: always)
  std::function<bool()> checked{};  // set: the entry is checkable and shows this state
  KeyScope keys = KeyScope::Window;
  QString name{};                   // object name of the action (of the menu, for a submenu)
  std::vector<MenuItem> items{};   // set: a submenu (on a menu bar, a menu)
  std::vector<QKeySequence> moreKeys{};  // further keys for the command, not shown
};

inline MenuItem MenuSeparator() { return {}; }
inline MenuItem Submenu(const QString& text, std::vector<MenuItem> items, const QString& name = {},
                        std::function<bool()> enabled = {}) {
  MenuItem entry;
  entry.text = text;
  entry.name = name;
  entry.items = std::move(items);
  entry.enabled = std::move(enabled);
  return entry;
}

// Built menus and the rules that keep them current. A child of the window it serves.
class MenuTable : public QObject {
 public:
  // Fills `bar`: an entry with items is a menu, one without is an entry on the bar itself
  // that acts at once. Shortcuts of scope Window are bound to `window`.
  static MenuTable* Build(QMenuBar* bar, QWidget* window, const std::vector<MenuItem>& entries);
  // Fills a pop-up menu (a context menu) the same way.
  static MenuTable* Build(QMenu* menu, QWidget* window, const std::vector<MenuItem>& entries);

  // Reads every enabled and checked rule again.
  void Refresh();
  // Runs `hook` each time one of the table's menus is about to show, before the rules are read.
  void OnMenuShow(std::function<void()> hook) { m_onShow = std::move(hook); }
  // The action or (sub)menu declared with this name; null when there is none.
  QAction* action(const QString& name) const;
  QMenu* menu(const QString& name) const;

 private:
  explicit MenuTable(QWidget* window);
  void AddEntries(QMenu* menu, const std::vector<MenuItem>& entries);
  QAction* AddCommand(QAction* action, const MenuItem& entry);
  QMenu* AddMenu(QMenu* menu, const MenuItem& entry);

  struct Rule {
    QAction* action;
    std::function<bool()> enabled;
    std::function<bool()> checked;
  };
  QWidget* m_window;
  std::vector<Rule> m_rules;
  std::vector<QAction*> m_actions;
  std::vector<QMenu*> m_menus;
  std::function<void()> m_onShow;
};

}  // namespace patchora
