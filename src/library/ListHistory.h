#pragma once
// The undo history of a list held in memory (a library's entries). Every edit is made through
// it as a splice (items [at, at + removed) replaced by others) or a reordering, and it keeps
// only what the edit took out and where: undoing a delete puts the same items back, and a
// sort keeps its order, not a copy of the list. Edits between BeginStep and EndStep undo
// together. Clear forgets everything (the list was saved, loaded or made new).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace patchora {

template <class T>
class ListHistory {
 public:
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  std::size_t UndoCount() const { return m_undo.size(); }

  void Clear() {
    m_undo.clear();
    m_redo.clear();
    m_open = 0;
  }

  // Edits until the matching EndStep undo as one; steps may nest.
  void BeginStep() {
    if (m_open++ == 0) {
      m_redo.clear();
      m_undo.emplace_back();
    }
  }
  void EndStep() {
    if (m_open == 0 || --m_open != 0) return;
    if (m_undo.back().empty()) m_undo.pop_back();
    Trim();
  }

  // Replaces items [at, at + removed) of `list` (clipped to its end) by `insert`.
  void Splice(std::vector<T>& list, std::size_t at, std::size_t removed, std::vector<T> insert) {
    at = std::min(at, list.size());
    removed = std::min(removed, list.size() - at);
    Change change{at, {}, insert.size(), {}};
    change.items.assign(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(at)),
                        std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(at + removed)));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at), list.begin() + static_cast<std::ptrdiff_t>(at + removed));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(insert.begin()),
                std::make_move_iterator(insert.end()));
    Record(std::move(change));
  }

  // Reorders `list`: item i becomes the former item order[i] (`order` is a permutation).
  void Reorder(std::vector<T>& list, const std::vector<std::size_t>& order) {
    Change change{0, {}, 0, order};
    Permute(list, order);
    Record(std::move(change));
  }

  // Undoes the last step on `list`; false when there is none.
  bool Undo(std::vector<T>& list) { return Move(list, m_undo, m_redo); }
  bool Redo(std::vector<T>& list) { return Move(list, m_redo, m_undo); }

  // Steps kept at most; the oldest go first.
  static constexpr std::size_t kMaxSteps = 200;

 private:
  // Either a splice (items [at, at + count) now stand where `items` stood) or a reordering
  // (`order` not empty).
  struct Change {
    std::size_t at;
    std::vector<T> items;
    std::size_t count;
    std::vector<std::size_t> order;
  };
  using Step = std::vector<Change>;

  static void Permute(std::vector<T>& list, const std::vector<std::size_t>& order) {
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t from : order) out.push_back(std::move(list[from]));
    list = std::move(out);
  }

  // Applies the inverse of `change` to `list`, leaving in `change` what undoes that in turn.
  // False, nothing changed, when the list no longer fits the change (edited past the history).
  static bool Invert(std::vector<T>& list, Change& change) {
    if (!change.order.empty() ? change.order.size() != list.size() : change.at + change.count > list.size()) return false;
    if (!change.order.empty()) {
      std::vector<std::size_t> inverse(change.order.size());
      for (std::size_t i = 0; i < change.order.size(); ++i) inverse[change.order[i]] = i;
      Permute(list, inverse);
      change.order = std::move(inverse);
      return true;
    }
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(change.at);
    std::vector<T> taken(std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(change.count)));
    list.erase(first, first + static_cast<std::ptrdiff_t>(change.count));
    const std::size_t restored = change.items.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(change.at), std::make_move_iterator(change.items.begin()),
                std::make_move_iterator(change.items.end()));
    change.count = restored;
    change.items = std::move(taken);
    return true;
  }

  bool Move(std::vector<T>& list, std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty() || m_open != 0) return false;
    Step step = std::move(from.back());
    from.pop_back();
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
      if (!Invert(list, *it)) {
        Clear();
        return false;
      }
    }
    std::reverse(step.begin(), step.end());
    to.push_back(std::move(step));
    return true;
  }

  void Record(Change change) {
    if (m_open == 0) {
      m_redo.clear();
      m_undo.emplace_back();
      m_undo.back().push_back(std::move(change));
      Trim();
      return;
    }
    m_undo.back().push_back(std::move(change));
  }

  void Trim() {
    if (m_undo.size() > kMaxSteps) m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(m_undo.size() - kMaxSteps));
  }

  std::vector<Step> m_undo;
  std::vector<Step> m_redo;
  int m_open = 0;
};

}  // namespace patchora
