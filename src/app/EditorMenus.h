#pragma once
// Menu entries of the editor windows: an entry with an action is enabled and its shortcut
// works while the window holds the focus; an entry whose window comes later stays disabled
// with the tooltip "Not available yet".
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace patchora {

class MainWindow;

// `window` takes the shortcut; with `sharedShortcut` the main window has the same key for the
// same command, so the entry only shows it.
QAction* AddEntry(QMenu* menu, QWidget* window, const QString& text, const QKeySequence& key,
                  std::function<void()> action, bool sharedShortcut = false);
// A top-level entry of the menu bar that acts at once ("MIXER", "Send All").
QAction* AddBarEntry(QMenuBar* bar, QWidget* window, const QString& text, std::function<void()> action);
// The View menu's way to another editor: its mode, or its window shown in front.
std::function<void()> ModeStarter(MainWindow& main, int mode);

}  // namespace patchora
