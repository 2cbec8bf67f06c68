/*
 * Converts between library entries, each a whole tone or a performance common with its parts, and
 * the files that hold them. A library file is entries laid back to back. A bank file is 128 DT1
 * SysEx messages, or for performances 128 groups of one common message and its part messages,
 * addressed to the user locations. ReadEntries recognizes the bank length first and otherwise
 * splits raw entries. ReadCheckedEntries adds the record checks. BuildEntryFile does the reverse,
 * and WriteEntryFile writes its result atomically.
 */
#include "library/EntryLibraryFiles.h"

#include <algorithm>

#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"
#include "files/RecordCheck.h"
#include "library/BufferImage.h"

namespace patchora {
namespace {

// One performance in a bank file is its common message followed by one message per part, so
// performance n starts at n times this size.
constexpr std::size_t kPerformanceMessagesSize = kCommonMessage + kPartCount * kPartMessage;  // 807

// There is no bounds check; callers pass ranges already known to lie inside the bytes.
ByteString Slice(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
  return ByteString(first, first + static_cast<std::ptrdiff_t>(length));
}

void Append(ByteString& out, const ByteString& message) { out.insert(out.end(), message.begin(), message.end()); }

void AppendSlice(ByteString& out, std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  const std::span<const std::uint8_t> part = bytes.subspan(at, length);
  out.insert(out.end(), part.begin(), part.end());
}

}  // namespace

// Every kind other than Performance is sized as a tone.
std::size_t EntrySize(EntryKind kind) { return kind == EntryKind::Performance ? kPerformanceRecordSize : kToneSize; }

std::size_t EntryNameOffset(EntryKind kind) {
  return kind == EntryKind::Performance ? kPerformanceNameOffset : kToneNameOffset;
}

std::string EntryName(EntryKind kind, const ByteString& entry) { return NameAt(entry, EntryNameOffset(kind)); }

bool RenameEntry(EntryKind kind, ByteString& entry, std::string_view name) {
  return SetName(entry, EntryNameOffset(kind), name);
}

// The initial performance is the initial common followed by kPartCount copies of the initial part,
// the same common-then-parts layout ReadEntries produces.
ByteString InitialEntry(EntryKind kind) {
  if (kind == EntryKind::Tone) return InitialTone();
  ByteString entry = InitialPerformanceCommon();
  const ByteString part = InitialPart();
  for (int p = 0; p < kPartCount; ++p) Append(entry, part);
  return entry;
}

std::vector<ByteString> ReadEntries(EntryKind kind, std::span<const std::uint8_t> bytes) {
  std::vector<ByteString> entries;
  if (bytes.empty()) return entries;
  // The bank length is tested before the raw split, so a bank file is never cut into raw entries.
  // Each slice skips the DT1 header: for performance 2, the common data starts at 2 * 807 +
  // kDt1DataStart.
  if (kind == EntryKind::Performance && bytes.size() == kPerformanceBankFileLength) {
    for (std::size_t n = 0; n < 128; ++n) {
      const std::size_t at = n * kPerformanceMessagesSize;
      ByteString entry;
      entry.reserve(kPerformanceRecordSize);
      AppendSlice(entry, bytes, at + kDt1DataStart, kPerformanceCommonSize);
      for (std::size_t p = 0; p < kPartCount; ++p) {
        AppendSlice(entry, bytes, at + kCommonMessage + p * kPartMessage + kDt1DataStart, kPartSize);
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }
  if (kind == EntryKind::Tone && bytes.size() == kToneBankFileLength) {
    for (std::size_t n = 0; n < 128; ++n) entries.push_back(Slice(bytes, n * kToneMessage + kDt1DataStart, kToneSize));
    return entries;
  }
  const std::size_t size = EntrySize(kind);
  // A length that is not a multiple of the entry size gives no entries at all.
  if (bytes.size() % size != 0) return entries;
  entries.reserve(bytes.size() / size);
  for (std::size_t at = 0; at < bytes.size(); at += size) entries.push_back(Slice(bytes, at, size));
  return entries;
}

// Raw files are checked on their bytes before splitting, at a stride of one entry. Bank files are
// split first and then each entry is checked. On any refusal the list is cleared, so callers get
// either every entry or none.
EntriesRead ReadCheckedEntries(EntryKind kind, std::span<const std::uint8_t> bytes) {
  EntriesRead read;
  const bool bank = (kind == EntryKind::Performance && bytes.size() == kPerformanceBankFileLength) ||
                    (kind == EntryKind::Tone && bytes.size() == kToneBankFileLength);
  const std::size_t size = EntrySize(kind);
  if (!bank && bytes.size() % size == 0) {
    read.refusal = RecordsRefusal(bytes, 0, size, size, EntryNameOffset(kind));
    if (!read.refusal.empty()) return read;
    read.entries = ReadEntries(kind, bytes);
    return read;
  }
  read.entries = ReadEntries(kind, bytes);
  read.refusal = RecordsRefusal(read.entries.size(), [&](std::size_t i) {
    return RecordView{read.entries[i], EntryNameOffset(kind)};
  });
  if (!read.refusal.empty()) read.entries.clear();
  return read;
}

bool AcceptsDroppedLength(EntryKind kind, std::size_t length) {
  if (length == 0) return false;
  if (kind == EntryKind::Performance) return length == kPerformanceBankFileLength || length % kPerformanceRecordSize == 0;
  // A tone drop refuses the performance bank length even when it happens to be a multiple of the
  // tone size.
  if (length == kPerformanceBankFileLength) return false;
  return length == kToneBankFileLength || length % kToneSize == 0;
}

// Entries are taken by non-const reference: in bank format the caller's vector is padded to 128
// with initial entries, and entries past the 128th are not written. In library format, entries of
// the wrong length are skipped.
ByteString BuildEntryFile(EntryKind kind, std::vector<ByteString>& entries, EntryFileFormat format,
                          std::uint8_t deviceId) {
  ByteString out;
  const std::size_t size = EntrySize(kind);
  if (format == EntryFileFormat::Library) {
    for (const ByteString& entry : entries) {
      if (entry.size() == size) Append(out, entry);
    }
    return out;
  }
  out.reserve(kind == EntryKind::Tone ? kToneBankFileLength : kPerformanceBankFileLength);
  while (entries.size() < 128) entries.push_back(InitialEntry(kind));
  for (int n = 0; n < 128; ++n) {
    ByteString entry = entries[static_cast<std::size_t>(n)];
    // A malformed entry would shift every message after it: it goes out as the initial one.
    if (entry.size() != size) entry = InitialEntry(kind);
    if (kind == EntryKind::Tone) {
      Append(out, BuildDt1(deviceId, AddressOf({BlockKind::UserTone, n, 0}), entry));
      continue;
    }
    Append(out, BuildDt1(deviceId, AddressOf({BlockKind::UserPerformanceCommon, n, 0}),
                         Slice(entry, 0, kPerformanceCommonSize)));
    // Part p's bytes start at kPerformanceCommonSize + p * kPartSize inside the entry, and each
    // part is sent as its own message to the matching user part address.
    for (int p = 0; p < kPartCount; ++p) {
      Append(out, BuildDt1(deviceId, AddressOf({BlockKind::UserPart, n, p}),
                           Slice(entry, kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize)));
    }
  }
  return out;
}

// This can pad the caller's entries just as BuildEntryFile does.
bool WriteEntryFile(const std::filesystem::path& path, EntryKind kind, std::vector<ByteString>& entries,
                    EntryFileFormat format, std::uint8_t deviceId, const AtomicWriteOptions& options) {
  const ByteString bytes = BuildEntryFile(kind, entries, format, deviceId);
  return WriteFileAtomically(path, bytes, options);
}

// The last four characters are dropped, so "Pads.syx" gives "Pads". A file name of four characters
// or fewer gives an empty name.
std::string LibraryNameOf(const std::filesystem::path& path) {
  const std::string file = path.filename().string();
  return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
}

}  // namespace patchora
