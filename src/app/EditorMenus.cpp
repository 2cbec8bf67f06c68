#include "app/EditorMenus.h"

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
  if (entry->available() && entry->mode >= 0) item.command = [&main, mode = entry->mode] { main.SwitchMode(mode); };
  return item;
}

}  // namespace patchora
