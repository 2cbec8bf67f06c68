#pragma once
// The list operations the librarian's lists and the bank grids share: putting an item in
// front, removing the rows a grid selection spans together with their list items, and the
// rows a filter by name lets through.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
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

// Removes the items of the rows from the smaller to the larger of `row` and `selectionEnd`
// (0-based, either order); rows past the end are not there to remove. A list of fewer than
// two items is emptied when a row of it is selected. Returns how many were removed.
template <class T>
std::size_t DeleteSelectedRows(std::vector<T>& list, int row, int selectionEnd) {
  const int low = std::min(row, selectionEnd);
  const int high = std::max(row, selectionEnd);
  const int size = static_cast<int>(list.size());
  if (low < 0 || low >= size) return 0;
  if (size < 2) {
    list.clear();
    return static_cast<std::size_t>(size);
  }
  const int end = std::min(high + 1, size);
  list.erase(list.begin() + low, list.begin() + end);
  return static_cast<std::size_t>(end - low);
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
