// Feeds arbitrary bytes to the buffer library's loader under both kinds of name, then works
// the list it gave: rename every tree node, sort, filter and build the file image again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "library/BufferLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const std::span<const std::uint8_t> bytes(data, size);
  BufferLibrary library;
  library.LoadBytes("fuzz._bl", bytes, 0);
  library.LoadBytes("fuzz.rbf", bytes, size > 0 ? data[0] % 3 : -1);
  const std::string name = size >= 12 ? std::string(bytes.begin(), bytes.begin() + 12) : "name";
  for (int node = 0; node <= 41 && !library.Empty(); ++node) library.RenameNode(0, node, name, 0x10);
  library.Sort();
  (void)library.Filter(name.substr(0, 3));
  (void)library.FileImage();
  return 0;
}
