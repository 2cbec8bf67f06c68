/*
 * Checks candidate records for an instrument file, one record at a time, and explains the first
 * problem in a sentence. RecordsRefusal runs RecordFault on each record through a caller-supplied
 * accessor and also refuses a set whose records are all zero bytes. The span overload cuts evenly
 * spaced records out of one buffer. ReadLibraryFile and NotLoadedMessage turn read failures into
 * the same kind of text.
 */
#include "files/RecordCheck.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/BlockSizes.h"
#include "core/LineBreak.h"

namespace patchora {

namespace {

constexpr std::uint8_t kFirstNameCharacter = 32;
constexpr std::uint8_t kLastNameCharacter = 126;
constexpr std::uint8_t kHighestDataByte = 0x7F;
constexpr std::uint8_t kFirstLatinCharacter = 0xA0;

// 0x80 gives "80h".
std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

}  // namespace

std::optional<std::string> RecordFault(const RecordView& record, std::size_t number) {
  const std::string entry = "Entry " + std::to_string(number);
  // A record too short to hold the whole name skips the name check, and only its bytes are
  // checked.
  const bool named = record.nameAt + kNameLength <= record.bytes.size();
  if (named) {
    for (std::size_t i = 0; i < kNameLength; ++i) {
      const std::uint8_t ch = record.bytes[record.nameAt + i];
      const bool ascii = ch >= kFirstNameCharacter && ch <= kLastNameCharacter;
      // The name is checked first, so its fault is reported before a data byte fault.
      if (!ascii && !(record.eightBitName && ch >= kFirstLatinCharacter))
        return entry + "'s name holds a character the instrument does not have (" + Hex(ch) + ").";
    }
  }
  for (std::size_t i = 0; i < record.bytes.size(); ++i) {
    // Name bytes are exempt only for 8-bit names; otherwise the name loop has already refused
    // them.
    const bool inName = named && record.eightBitName && i >= record.nameAt && i < record.nameAt + kNameLength;
    if (record.bytes[i] > kHighestDataByte && !inName)
      return entry + " holds a byte above 7Fh (" + Hex(record.bytes[i]) + "), which no sound has.";
  }
  return std::nullopt;
}

std::string RecordsRefusal(std::size_t count, const RecordAt& record) {
  // Zero records never count as all empty, so they give no refusal.
  bool allEmpty = count > 0;
  std::optional<std::string> fault;
  for (std::size_t i = 0; i < count; ++i) {
    const RecordView view = record(i);
    if (allEmpty && std::any_of(view.bytes.begin(), view.bytes.end(), [](std::uint8_t b) { return b != 0; }))
      allEmpty = false;
    // Only the first fault is kept; scanning continues until a non-zero record is seen, because
    // all-zero records fail the name check (00h) and the all-empty reason must win over that
    // fault.
    if (!fault) fault = RecordFault(view, i + 1);
    if (fault && !allEmpty) break;
  }
  if (allEmpty) return "Every entry in it is empty.";
  return fault.value_or(std::string());
}

std::string RecordsRefusal(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t stride,
                           std::size_t size, std::size_t nameAt) {
  // A buffer too short for even one record gives no refusal.
  if (stride == 0 || bytes.size() < first + size) return {};
  // Trailing bytes past the last whole record are ignored: 1000 bytes, first 10, size and stride
  // 48 give (1000-10-48)/48+1 = 20 records.
  const std::size_t count = (bytes.size() - first - size) / stride + 1;
  return RecordsRefusal(count, [&](std::size_t i) { return RecordView{bytes.subspan(first + i * stride, size), nameAt}; });
}

LibraryFileRead ReadLibraryFile(const std::filesystem::path& path, std::size_t largest) {
  LibraryFileRead read;
  ReadRefusal why = ReadRefusal::None;
  read.bytes = ReadFileUpTo(path, largest, &why);
  if (read.bytes) return read;
  // Only an over-long file is refused by size; every other failure counts as unreadable.
  if (why == ReadRefusal::TooLong) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    read.refusal = "It is longer than any library (" + std::to_string(size) + " bytes, at most " +
                   std::to_string(largest) + ").";
  } else {
    read.unreadable = true;
    read.refusal = "It cannot be read.";
  }
  return read;
}

std::string NotLoadedMessage(const std::filesystem::path& path, std::string_view reason) {
  return "File not Loaded" + std::string(kLineBreak) + path.string() + std::string(kLineBreak) + std::string(reason);
}

}  // namespace patchora
