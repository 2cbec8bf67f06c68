#pragma once
// One parameter of a block as shown to the musician: its label and its shown text.
// The generic block description (command line `show`, patch listings) is a list of these.
#include <cstddef>
#include <string>
#include <vector>

namespace patchora {

struct ParameterLine {
  std::size_t offset = 0;  // byte offset inside the block described
  std::string label;
  std::string text;
  friend bool operator==(const ParameterLine&, const ParameterLine&) = default;
};

using ParameterLines = std::vector<ParameterLine>;

}  // namespace patchora
