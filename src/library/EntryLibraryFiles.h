#pragma once
// The files of the performance and tone libraries: the library format (the entries one after
// another: 603-byte performances, 48-byte tones) and the bank format (128 DT1 messages to the
// user memory, the same as a bank data file), chosen by the save dialog's filter.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"

namespace patchora {

enum class EntryKind { Performance, Tone };


// The filters of the save dialog: 1 the library format, 2 the bank file, 3 raw SysEx (the
// same bytes as the bank file).
enum class EntryFileFormat { Library = 1, Bank = 2, Sysex = 3 };

std::size_t EntrySize(EntryKind kind);             // 603 or 48
std::size_t EntryNameOffset(EntryKind kind);       // 0 or 4
std::string EntryName(EntryKind kind, const ByteString& entry);
// Writes the name (cut or padded with blanks to 12) into the entry; false when it is too short.
bool RenameEntry(EntryKind kind, ByteString& entry, std::string_view name);
// The initial performance (initial common and 16 initial parts) or the initial tone.
ByteString InitialEntry(EntryKind kind);

// The entries a file holds, by its length: a bank file (103296 bytes of performances, 7680
// of tones: the data of each message) or a whole number of entries. Any other length, and an
// empty file, give none.
std::vector<ByteString> ReadEntries(EntryKind kind, std::span<const std::uint8_t> bytes);
// ReadEntries, with the entries checked as every library reader checks them (RecordCheck):
// bytes that are no library (a name outside the instrument's character set, a byte above
// 7Fh, every entry empty) give no entries and the reason. The entries of a whole-entries
// file are checked before they are made, so a huge file of garbage costs no more memory than
// its bytes.
struct EntriesRead {
  std::vector<ByteString> entries;
  std::string refusal;
};
EntriesRead ReadCheckedEntries(EntryKind kind, std::span<const std::uint8_t> bytes);
// Whether a dropped file of this length is taken: performances 103296 or a positive multiple
// of 603; tones 7680 or a positive multiple of 48, but never 103296.
bool AcceptsDroppedLength(EntryKind kind, std::size_t length);

// The file's bytes. The bank formats first fill `entries` up to 128 with initial entries (the
// added entries stay in the list) and then write the first 128 as DT1 messages.
ByteString BuildEntryFile(EntryKind kind, std::vector<ByteString>& entries, EntryFileFormat format,
                          std::uint8_t deviceId);
bool WriteEntryFile(const std::filesystem::path& path, EntryKind kind, std::vector<ByteString>& entries,
                    EntryFileFormat format, std::uint8_t deviceId, const AtomicWriteOptions& options = {});

// A library's name: the file name without its folder and without its last 4 characters.
std::string LibraryNameOf(const std::filesystem::path& path);

}  // namespace patchora
