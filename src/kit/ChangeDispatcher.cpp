#include "kit/ChangeDispatcher.h"

#include <QPointer>
#include <algorithm>

#include "core/BlockSizes.h"
#include "kit/ParameterBinding.h"
#include "params/ValueTexts.h"

namespace patchora {

std::shared_ptr<ChangeDispatcher> ChangeDispatcher::For(EditModel& model) {
  // Only the window thread binds controls, so the list needs no lock.
  static std::unordered_map<std::uint64_t, std::weak_ptr<ChangeDispatcher>> dispatchers;
  if (auto it = dispatchers.find(model.serial()); it != dispatchers.end())
    if (auto shared = it->second.lock()) return shared;
  std::erase_if(dispatchers, [](const auto& entry) { return entry.second.expired(); });
  auto made = std::make_shared<ChangeDispatcher>(model);
  dispatchers[model.serial()] = made;
  return made;
}

ChangeDispatcher::ChangeDispatcher(EditModel& model) : m_model(model) {
  m_watch = m_model.Observe([this](const Change& change) { OnChange(change); });
}

ChangeDispatcher::~ChangeDispatcher() = default;

void ChangeDispatcher::Add(ParameterBinding* binding) {
  binding->m_slot = m_all.size();
  m_all.push_back(binding);
  Place(binding);
}

void ChangeDispatcher::Remove(ParameterBinding* binding) {
  Unplace(binding);
  // The last binding takes the leaving one's place in the list of all.
  ParameterBinding* last = m_all.back();
  m_all[binding->m_slot] = last;
  last->m_slot = binding->m_slot;
  m_all.pop_back();
  if (binding->m_marked) std::erase(m_marked, binding);
}

void ChangeDispatcher::Place(ParameterBinding* binding) {
  const BlockRef shown = binding->block();
  binding->m_shown = shown;
  // The bytes whose change redraws the control: a two-byte value is redrawn when either of
  // its bytes changed, a name when any of its characters did.
  std::size_t first = binding->m_offset;
  std::size_t last = binding->m_offset;
  if (IsValidBlock(shown)) {
    const MapKind kind = MapKindOf(shown);
    const auto map = ParameterMapOf(kind);
    if (binding->m_offset < map.size()) {
      const ParameterSpec& p = map[binding->m_offset];
      first = p.lead;
      if (IsTwoByte(p)) last = first + ParameterWidth(kind, first) - 1;
      if (p.rule == TextRule::Name) last = first + kNameLength - 1;
    }
  }
  binding->m_first = first;
  binding->m_last = last;
  m_byBlock[shown].push_back(binding);
}

void ChangeDispatcher::Unplace(ParameterBinding* binding) {
  const auto it = m_byBlock.find(binding->m_shown);
  if (it == m_byBlock.end()) return;
  std::erase(it->second, binding);
  if (it->second.empty()) m_byBlock.erase(it);
}

void ChangeDispatcher::Mark(ParameterBinding* binding) {
  if (!binding->m_marked) {
    binding->m_marked = true;
    m_marked.push_back(binding);
  }
  if (m_flushQueued) return;
  m_flushQueued = true;
  QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
}

void ChangeDispatcher::OnChange(const Change& change) {
  if (change.kind == Change::Kind::Selection) {
    if (change.selection == Selection::EditorMode) return;
    // The current part, kit or key block moved: bindings that follow it show another block now.
    for (ParameterBinding* binding : m_all) {
      if (binding->block() == binding->m_shown) continue;
      Unplace(binding);
      Place(binding);
      Mark(binding);
    }
    return;
  }
  const auto it = m_byBlock.find(change.block);
  if (it == m_byBlock.end()) return;
  QPointer<ParameterBinding> editor;
  for (ParameterBinding* binding : it->second) {
    if (change.first > binding->m_last || change.first + change.count <= binding->m_first) continue;
    if (change.origin == binding) {
      editor = binding;
    } else {
      Mark(binding);
    }
  }
  // The control the user edits shows its own edit at once (a single notice, never a burst), so
  // that what the control draws after its edit stays on top.
  if (editor) emit editor->refresh();
}

void ChangeDispatcher::Flush() {
  m_flushQueued = false;
  // A redraw may end bindings (a window closed) or mark others again for the next turn.
  std::vector<QPointer<ParameterBinding>> marked;
  marked.reserve(m_marked.size());
  for (ParameterBinding* binding : m_marked) {
    binding->m_marked = false;
    marked.emplace_back(binding);
  }
  m_marked.clear();
  for (const auto& binding : marked)
    if (binding) emit binding->refresh();
}

}  // namespace patchora
