/*
 * Builds menu entries from the editor registry's rows, found by id. An entry's command, shortcut
 * and sound items come from that row. IfAvailable and ModeItem give an empty command, which is a
 * disabled entry, when the row is missing or has no factory. WithSoundItems appends a separator
 * and three sound entries only for rows that declare a sound.
 */
#include "app/EditorMenus.h"

#include "app/SoundTools.h"

#include "app/EditorRegistry.h"
#include "app/MainWindow.h"

namespace patchora {

std::function<void()> IfAvailable(const MainWindow& main, const QString& id, std::function<void()> command) {
  const EditorEntry* entry = main.editorRegistry().Find(id);
  if (entry == nullptr || !entry->available()) return {};
  return command;
}

MenuItem ModeItem(MainWindow& main, const QString& text, const QString& id, bool showKey) {
  MenuItem item;
  item.text = text;
  item.keys = KeyScope::Shown;
  const EditorEntry* entry = main.editorRegistry().Find(id);
  if (entry == nullptr) return item;
  if (showKey) item.shortcut = entry->shortcut;
  // The mode is captured by value, not the row pointer, because Register can reallocate the row
  // vector. A row with mode -1 leaves the entry disabled.
  if (entry->available() && entry->mode >= 0) item.command = [&main, mode = entry->mode] { main.SwitchMode(mode); };
  return item;
}

std::vector<MenuItem> WithSoundItems(std::vector<MenuItem> entries, MainWindow* main, const QString& id) {
  const EditorEntry* row = main != nullptr ? main->editorRegistry().Find(id) : nullptr;
  if (row == nullptr || !row->sound) return entries;
  entries.push_back(MenuSeparator());
  // Each name is prefixed with the editor id, so the actions stay distinct across the editors'
  // menus.
  entries.push_back({.text = QStringLiteral("&Mutate..."), .shortcut = QKeySequence(kMutateKey),
                     .command = [main, id] { main->soundTools().OpenMutate(id); }, .keys = KeyScope::Shown,
                     .name = id + QStringLiteral("MutateAction")});
  entries.push_back({.text = QStringLiteral("M&orph..."), .command = [main, id] { main->soundTools().OpenMorph(id); },
                     .name = id + QStringLiteral("MorphAction")});
  entries.push_back({.text = QStringLiteral("Compare &A/B"), .shortcut = QKeySequence(kCompareABKey),
                     .command = [main, id] { main->soundTools().ToggleCompare(id); },
                     .checked = [main] { return main->soundTools().InB(); }, .keys = KeyScope::Shown,
                     .name = id + QStringLiteral("CompareABAction")});
  return entries;
}

}  // namespace patchora
