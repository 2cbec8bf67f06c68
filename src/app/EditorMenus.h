#pragma once
// The registry's part in the editors' menu tables: entries that show another editor's window
// or switch to its mode are enabled only while the registry has that window, and a mode
// entry takes its mode and key from the editor's row, so a key is declared once.
#include <QString>
#include <functional>
#include <vector>

#include "kit/MenuTable.h"

namespace patchora {

class MainWindow;

// `command` while the registry has a window for editor `id`; empty (a disabled entry) otherwise.
std::function<void()> IfAvailable(const MainWindow& main, const QString& id, std::function<void()> command);
// The entry that switches to editor `id`'s mode, with the key of its row, which the main
// window serves: the entry shows the key (unless `showKey` is false) and does not bind it.
MenuItem ModeItem(MainWindow& main, const QString& text, const QString& id, bool showKey = true);
// An editor's Edit menu entries followed by the common ones for the sound its row declares:
// "Mutate...", "Morph..." and "Compare A/B", whose keys the main window serves. Without a main
// window or a sound, the entries alone.
std::vector<MenuItem> WithSoundItems(std::vector<MenuItem> entries, MainWindow* main, const QString& id);

}  // namespace patchora
