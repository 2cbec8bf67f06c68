// Feeds arbitrary bytes to the tone library reader, renames what it read and writes it
// again in the library and the bank format.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "library/EntryLibraryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  constexpr EntryKind kind = EntryKind::Tone;
  std::vector<ByteString> entries = ReadEntries(kind, std::span<const std::uint8_t>(data, size));
  (void)AcceptsDroppedLength(kind, size);
  for (ByteString& entry : entries) RenameEntry(kind, entry, EntryName(kind, entry));
  (void)BuildEntryFile(kind, entries, EntryFileFormat::Library, 0x10);
  (void)BuildEntryFile(kind, entries, EntryFileFormat::Bank, 0x10);
  return 0;
}
