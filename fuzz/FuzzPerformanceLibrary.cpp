// Feeds arbitrary bytes to the performance library reader, renames what it read and writes it
// again in the format it came in.
//
// A bank file's length and whole records are read as they are. Any other input, which the
// reader refuses by its length at once, is also read as the start of a bank file whose rest is
// zeros, so the bank reader sees the fuzzer's bytes from small inputs instead of a whole bank
// per run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/DataFileKinds.h"
#include "library/EntryLibraryFiles.h"

namespace {

using namespace patchora;

constexpr EntryKind kKind = EntryKind::Performance;

void ReadRenameWrite(std::span<const std::uint8_t> bytes, EntryFileFormat format) {
  std::vector<ByteString> entries = ReadEntries(kKind, bytes);
  (void)AcceptsDroppedLength(kKind, bytes.size());
  for (ByteString& entry : entries) RenameEntry(kKind, entry, EntryName(kKind, entry));
  (void)BuildEntryFile(kKind, entries, format, 0x10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  if (size == kPerformanceBankFileLength) {
    ReadRenameWrite(input, EntryFileFormat::Bank);
    return 0;
  }
  ReadRenameWrite(input, EntryFileFormat::Library);
  if (size == 0 || size % EntrySize(kKind) == 0) return 0;
  // Read only: a bank is written as 128 performances of 17 messages whatever was read, many
  // times the cost of reading the fuzzer's bytes.
  ByteString bank(kPerformanceBankFileLength, 0);
  std::copy_n(data, std::min(size, bank.size()), bank.begin());
  std::vector<ByteString> entries = ReadEntries(kKind, bank);
  for (ByteString& entry : entries) RenameEntry(kKind, entry, EntryName(kKind, entry));
  return 0;
}
