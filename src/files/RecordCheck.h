#pragma once
// Whether a file's bytes are records the instrument could hold, checked the same way by every
// reader of library and bank files: every record's name in the instrument's character set
// (printable ASCII, 32-126), no byte above 7Fh, and not every record empty. A file that fails
// is refused whole, with the reason told to the person who chose it; its size is checked
// before it is read (ReadFileUpTo), so a huge file costs no memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "files/AtomicFile.h"

namespace patchora {

// Record `index` of a file: its bytes, and where its 12-character name lies in them.
struct RecordView {
  std::span<const std::uint8_t> bytes;
  std::size_t nameAt = 0;
  // Names of 8-bit characters (an arpeggio set's): the printable Latin-1 characters are
  // taken in the name as well.
  bool eightBitName = false;
};
using RecordAt = std::function<RecordView(std::size_t index)>;

// Why `count` records are not what an instrument file holds, as a sentence ("Entry 3 holds a
// byte above 7Fh."); empty when they are. Entries are counted from 1 in the text.
std::string RecordsRefusal(std::size_t count, const RecordAt& record);

// The same for records of one size back to back (`stride` bytes apart from `first`).
std::string RecordsRefusal(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t stride,
                           std::size_t size, std::size_t nameAt);

// One record's fault, or nothing: a name character outside 32-126 or a byte above 7Fh.
std::optional<std::string> RecordFault(const RecordView& record, std::size_t number);

// A file read for a library or set: its bytes, or why there are none ("It cannot be read.",
// "It is longer than any library (N bytes, at most M).").
struct LibraryFileRead {
  std::optional<ByteString> bytes;
  std::string refusal;
  bool unreadable = false;  // missing or not readable at all (not refused by its size)
};
LibraryFileRead ReadLibraryFile(const std::filesystem::path& path, std::size_t largest = kLargestLibraryFile);

// "File not Loaded", a line break, the path, a line break and the reason: what the windows
// show for a file they refuse.
std::string NotLoadedMessage(const std::filesystem::path& path, std::string_view reason);

}  // namespace patchora
