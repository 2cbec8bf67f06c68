#pragma once
// A run of related parameters of one block, named once beside its map: the chorus's sliders,
// the reverb's, the controller assignments. Windows, the clipboard and the copy lists walk a
// range instead of writing its bounds.
#include <cstddef>

namespace patchora {

struct OffsetRange {
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive

  constexpr std::size_t size() const { return last - first + 1; }
  constexpr bool contains(std::size_t offset) const { return offset >= first && offset <= last; }
  // The offset of the range's `index`th byte.
  constexpr std::size_t at(std::size_t index) const { return first + index; }
};

}  // namespace patchora
