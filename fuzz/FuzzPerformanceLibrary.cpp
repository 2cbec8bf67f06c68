// Feeds arbitrary bytes to the performance library reader, renames what it read and writes it
// again in the library or the bank format.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "library/EntryLibraryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  constexpr EntryKind kind = EntryKind::Performance;
  std::vector<ByteString> entries = ReadEntries(kind, std::span<const std::uint8_t>(data, size));
  (void)AcceptsDroppedLength(kind, size);
  for (ByteString& entry : entries) RenameEntry(kind, entry, EntryName(kind, entry));
  // Written again in one format a run, chosen by the input's length: writing both each run
  // would cost more than the reading under test.
  (void)BuildEntryFile(kind, entries, size % 2 == 0 ? EntryFileFormat::Library : EntryFileFormat::Bank, 0x10);
  return 0;
}
