// Feeds arbitrary bytes to the arpeggiator's set list as a loaded file. Whatever the list
// accepts must survive its row edits and come back unchanged from the set file it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/ByteString.h"
#include "library/ArpeggioSetList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const ByteString bytes(data, data + size);
  ArpeggioSetList list;
  if (!list.Load(bytes)) {
    if (!list.empty()) std::abort();  // a refused file leaves the list as it was
    return 0;
  }
  const std::size_t count = list.size();
  const std::size_t pick = size % count;
  if (!list.Rename(pick, std::string_view(reinterpret_cast<const char*>(data), size % 20))) std::abort();
  const auto copied = list.Copy(0, pick);
  if (copied.size() != pick + 1 || !list.Delete(0, pick)) std::abort();
  // Before row 0 while another row follows it, otherwise at the end.
  const std::size_t expected = list.size() > 1 ? 0 : list.size();
  if (list.Paste(copied, std::optional<std::size_t>(0)) != expected) std::abort();
  if (list.size() != count) std::abort();

  ArpeggioSetList back;
  if (!back.Load(list.File()) || back.sets() != list.sets()) std::abort();
  return 0;
}
