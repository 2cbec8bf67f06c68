/*
 * Keeps the editor rows in a vector searched front to back. Ids stay unique because Register
 * overwrites a row with the same id. ForMode returns the first row with a matching mode, so a
 * search for -1 finds the earliest row without a mode.
 */
#include "app/EditorRegistry.h"

#include <algorithm>

#include "app/EditorTable.h"

namespace patchora {

void EditorRegistry::Register(EditorEntry entry) {
  auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const EditorEntry& e) { return e.id == entry.id; });
  if (same != m_entries.end()) *same = std::move(entry);
  else m_entries.push_back(std::move(entry));
}

// An unknown id adds nothing and returns false, so the row must be registered first.
bool EditorRegistry::Provide(const QString& id, std::function<QWidget*(EditorContext&)> factory) {
  for (EditorEntry& e : m_entries)
    if (e.id == id) {
      e.factory = std::move(factory);
      return true;
    }
  return false;
}

const EditorEntry* EditorRegistry::Find(const QString& id) const {
  for (const EditorEntry& e : m_entries)
    if (e.id == id) return &e;
  return nullptr;
}

const EditorEntry* EditorRegistry::ForMode(int mode) const {
  for (const EditorEntry& e : m_entries)
    if (e.mode == mode) return &e;
  return nullptr;
}

EditorRegistry DefaultEditorRegistry() {
  EditorRegistry registry;
  for (EditorEntry& entry : EditorTable()) registry.Register(std::move(entry));
  return registry;
}

}  // namespace patchora
