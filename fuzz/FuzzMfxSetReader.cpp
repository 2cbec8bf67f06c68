// Feeds arbitrary bytes to the MFX set reader (an .mfx file or a bank file told by its length)
// and writes what it read back as an .mfx file.
#include <cstddef>
#include <cstdint>

#include "library/MfxSets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const auto list = ReadMfxSets(ByteString(data, data + size));
  if (list) {
    const ByteString file = MfxSetFileBytes(*list);
    // What an .mfx file holds reads back as the same entries.
    const auto again = ReadMfxSets(file);
    if (!again || again->entries() != list->entries()) __builtin_trap();
  }
  return 0;
}
