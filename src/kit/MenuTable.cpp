/*
 * Builds menus and actions from MenuItem tables and keeps their enabled and checked states
 * current. Build makes a table owned by the window. AddMenu and AddEntries recurse through
 * submenus, and AddCommand sets up each command's shortcut and trigger. Every rule is recorded,
 * and Refresh reads them all: once at the end of Build, each time a menu is about to show (after
 * the hook), and after each command.
 */
#include "kit/MenuTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace patchora {

MenuTable::MenuTable(QWidget* window) : QObject(window), m_window(window) {}

MenuTable* MenuTable::Build(QMenuBar* bar, QWidget* window, const std::vector<MenuItem>& entries) {
  auto* table = new MenuTable(window);
  for (const MenuItem& entry : entries) {
    // On a bar, an entry with neither items nor text adds nothing, because a bar has no
    // separators.
    if (!entry.items.empty()) {
      table->AddMenu(bar->addMenu(entry.text), entry);
    } else if (!entry.text.isEmpty()) {
      table->AddCommand(bar->addAction(entry.text), entry);
    }
  }
  table->Refresh();
  return table;
}

MenuTable* MenuTable::Build(QMenu* menu, QWidget* window, const std::vector<MenuItem>& entries) {
  auto* table = new MenuTable(window);
  // The pop-up is registered with an empty entry: it gets no name and no rule, but it still
  // refreshes when shown.
  table->AddMenu(menu, MenuItem{});
  table->AddEntries(menu, entries);
  table->Refresh();
  return table;
}

QMenu* MenuTable::AddMenu(QMenu* menu, const MenuItem& entry) {
  if (!entry.name.isEmpty()) menu->setObjectName(entry.name);
  menu->setToolTipsVisible(true);
  // A menu without an enabled rule gets no Rule, so Refresh never touches it.
  if (entry.enabled) m_rules.push_back({menu->menuAction(), entry.enabled, {}});
  m_menus.push_back(menu);
  connect(menu, &QMenu::aboutToShow, this, [this] {
    if (m_onShow) m_onShow();
    Refresh();
  });
  AddEntries(menu, entry.items);
  return menu;
}

void MenuTable::AddEntries(QMenu* menu, const std::vector<MenuItem>& entries) {
  for (const MenuItem& entry : entries) {
    if (!entry.items.empty()) AddMenu(menu->addMenu(entry.text), entry);
    else if (entry.text.isEmpty()) menu->addSeparator();
    else AddCommand(menu->addAction(entry.text), entry);
  }
}

QAction* MenuTable::AddCommand(QAction* action, const MenuItem& entry) {
  if (!entry.name.isEmpty()) action->setObjectName(entry.name);
  m_actions.push_back(action);
  if (!entry.shortcut.isEmpty()) {
    // The declared shortcut comes first so it is the one the menu shows; the moreKeys follow it as
    // extra bindings.
    QList<QKeySequence> keys{entry.shortcut};
    keys.append(QList<QKeySequence>(entry.moreKeys.begin(), entry.moreKeys.end()));
    action->setShortcuts(keys);
    // Window and TopWindow keys are added to the window so they fire without the menu open. An
    // entry without a command falls to the widget-only branch, so its key never fires.
    if (entry.keys == KeyScope::Window && entry.command) {
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      m_window->addAction(action);
    } else if (entry.keys == KeyScope::TopWindow && entry.command) {
      action->setShortcutContext(Qt::WindowShortcut);
      m_window->addAction(action);
    } else {
      // Shown only: the key reaches the window that serves it, not this entry.
      action->setShortcutContext(Qt::WidgetShortcut);
    }
  }
  // A command-less entry gets no rule, so Refresh can never enable it.
  if (!entry.command) {
    action->setEnabled(false);
    action->setToolTip(kNotAvailableYet);
    return action;
  }
  action->setCheckable(static_cast<bool>(entry.checked));
  // A command with neither rule gets none and simply stays enabled.
  if (entry.enabled || entry.checked) m_rules.push_back({action, entry.enabled, entry.checked});
  // The command may close the window or change what the rules read: they are read again
  // afterwards, unless the command ended the table with its window.
  connect(action, &QAction::triggered, this, [this, command = entry.command] {
    const QPointer<MenuTable> self(this);
    command();
    // The table is a child of the window, so a command that deletes the window deletes the table
    // and nulls `self`; the rules are then left unread.
    if (self) Refresh();
  });
  return action;
}

void MenuTable::Refresh() {
  for (const Rule& rule : m_rules) {
    if (rule.enabled) rule.action->setEnabled(rule.enabled());
    if (rule.checked) rule.action->setChecked(rule.checked());
  }
}

QAction* MenuTable::action(const QString& name) const {
  // Linear search: the first action with this name wins.
  for (QAction* a : m_actions)
    if (a->objectName() == name) return a;
  return nullptr;
}

QMenu* MenuTable::menu(const QString& name) const {
  for (QMenu* m : m_menus)
    if (m->objectName() == name) return m;
  return nullptr;
}

}  // namespace patchora
