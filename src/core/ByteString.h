#pragma once
// A block of instrument data: byte k is the parameter at address offset k.
#include <cstdint>
#include <vector>

namespace patchora {

using ByteString = std::vector<std::uint8_t>;

}  // namespace patchora
