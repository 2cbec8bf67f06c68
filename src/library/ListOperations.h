#pragma once
// The list operations the librarian's lists and the bank grids share: putting an item in
// front, removing the rows a grid selection spans together with their list items, and the
// rows a filter by name lets through.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AsciiCase.h"

namespace patchora {

// Adds a non-empty item before the first one (an empty list gets it as its only item); an
// empty item is ignored (false).
template <class T>
bool InsertFront(std::vector<T>& list, T item) {
  if (item.empty()) return false;
  list.insert(list.begin(), std::move(item));
  return true;
}

// The rows DeleteSelectedRows removes from a list of `size` items: the first and how many.
inline std::pair<std::size_t, std::size_t> SelectedRowsSpan(std::size_t size, int row, int selectionEnd) {
  const int low = std::min(row, selectionEnd);
  const int high = std::max(row, selectionEnd);
  const int count = static_cast<int>(size);
  if (low < 0 || low >= count) return {0, 0};
  // A list of fewer than two items holds only row 0, so the span is the whole list then.
  const int end = std::min(high + 1, count);
  return {static_cast<std::size_t>(low), static_cast<std::size_t>(end - low)};
}

// Removes the items of the rows from the smaller to the larger of `row` and `selectionEnd`
// (0-based, either order); rows past the end are not there to remove. A list of fewer than
// two items is emptied when a row of it is selected. Returns how many were removed.
template <class T>
std::size_t DeleteSelectedRows(std::vector<T>& list, int row, int selectionEnd) {
  const auto [first, count] = SelectedRowsSpan(list.size(), row, selectionEnd);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(first + count));
  return count;
}

// The items (0 to count-1, in order) whose name holds `text` without regard to case; all of
// them for an empty text. `nameOf(i)` gives item i's name.
template <class NameOf>
std::vector<int> FilterByName(std::size_t count, NameOf nameOf, std::string_view text) {
  const std::string needle = LowerAscii(text);
  std::vector<int> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (needle.empty() || LowerAscii(std::string_view(nameOf(i))).find(needle) != std::string::npos) {
      out.push_back(static_cast<int>(i));
    }
  }
  return out;
}

}  // namespace patchora
