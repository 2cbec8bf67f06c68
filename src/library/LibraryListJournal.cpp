// The unsaved libraries of a LibraryList as the session journal keeps them: a header line,
// then per library a line "count name-length path-length", the name, the path, the entries one
// after another and each entry's date as 8 bytes, lowest first.
#include <algorithm>
#include <charconv>
#include <optional>
#include <cstring>

#include "library/LibraryList.h"

namespace patchora {
namespace {

constexpr std::string_view kHeader = "PATCHORA UNSAVED LIBRARIES 1\n";

void Append(ByteString& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Reads bytes in order; any read past the end marks the whole image unreadable.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool ok = true;

  std::span<const std::uint8_t> Take(std::size_t count) {
    if (!ok || count > bytes.size() - at) {
      ok = false;
      return {};
    }
    const auto taken = bytes.subspan(at, count);
    at += count;
    return taken;
  }
  std::size_t Number(char end) {
    std::size_t value = 0;
    const char* first = reinterpret_cast<const char*>(bytes.data()) + at;
    const char* last = reinterpret_cast<const char*>(bytes.data()) + bytes.size();
    const auto [next, error] = std::from_chars(first, last, value);
    if (!ok || error != std::errc() || next == last || *next != end) {
      ok = false;
      return 0;
    }
    at += static_cast<std::size_t>(next - first) + 1;
    return value;
  }
  std::string Text(std::size_t count) {
    const auto taken = Take(count);
    return std::string(taken.begin(), taken.end());
  }
};

}  // namespace

ByteString LibraryList::UnsavedImage() const {
  const std::vector<int> unsaved = UnsavedRows();
  if (unsaved.empty()) return {};
  ByteString out;
  Append(out, kHeader);
  for (int r : unsaved) {
    const OpenLibrary& row = m_rows[static_cast<std::size_t>(r)];
    Append(out, std::to_string(row.entries.size()) + ' ' + std::to_string(row.name.size()) + ' ' +
                    std::to_string(row.path.size()) + '\n');
    Append(out, row.name);
    Append(out, row.path);
    for (const ByteString& entry : row.entries) out.insert(out.end(), entry.begin(), entry.end());
    for (std::size_t i = 0; i < row.entries.size(); ++i) {
      const auto date = static_cast<std::uint64_t>(i < row.added.size() ? row.added[i] : 0);
      for (int b = 0; b < 8; ++b) out.push_back(static_cast<std::uint8_t>(date >> (8 * b)));
    }
  }
  return out;
}

namespace {

struct RestoredLibrary {
  std::string name;
  std::string path;
  std::vector<ByteString> entries;
  std::vector<std::int64_t> added;
};

// The libraries an unsaved image holds, in its order; nothing when any part of it is unsound.
std::optional<std::vector<RestoredLibrary>> ParseUnsavedImage(std::span<const std::uint8_t> image, std::size_t size) {
  if (image.size() < kHeader.size() || std::memcmp(image.data(), kHeader.data(), kHeader.size()) != 0) return std::nullopt;
  std::vector<RestoredLibrary> libraries;
  Reader in{image, kHeader.size()};
  while (in.ok && in.at < image.size()) {
    RestoredLibrary library;
    const std::size_t count = in.Number(' ');
    const std::size_t nameLength = in.Number(' ');
    const std::size_t pathLength = in.Number('\n');
    // Counts no image of this size can hold are refused before anything is reserved.
    if (!in.ok || count > image.size() / size) return std::nullopt;
    library.name = in.Text(nameLength);
    library.path = in.Text(pathLength);
    for (std::size_t i = 0; i < count && in.ok; ++i) {
      const auto entry = in.Take(size);
      // Entries are instrument data: a byte above 7Fh is no entry this program wrote.
      if (std::any_of(entry.begin(), entry.end(), [](std::uint8_t b) { return b > 0x7F; })) in.ok = false;
      library.entries.emplace_back(entry.begin(), entry.end());
    }
    for (std::size_t i = 0; i < count && in.ok; ++i) {
      const auto bytes = in.Take(8);
      std::uint64_t date = 0;
      for (std::size_t b = 0; b < bytes.size(); ++b) date |= static_cast<std::uint64_t>(bytes[b]) << (8 * b);
      library.added.push_back(static_cast<std::int64_t>(date));
    }
    if (in.ok) libraries.push_back(std::move(library));
  }
  if (!in.ok || libraries.empty()) return std::nullopt;
  return libraries;
}

}  // namespace

bool LibraryList::IsUnsavedImage(EntryKind kind, std::span<const std::uint8_t> image) {
  return ParseUnsavedImage(image, EntrySize(kind)).has_value();
}

bool LibraryList::RestoreUnsaved(std::span<const std::uint8_t> image) {
  auto libraries = ParseUnsavedImage(image, EntrySize(m_kind));
  if (!libraries) return false;
  // The bottom one first, so that they stand in their old order on top.
  for (auto it = libraries->rbegin(); it != libraries->rend(); ++it) {
    int row = it->path.empty() ? -1 : RowOfFile(it->path);
    if (row < 0) {
      row = AddTop(it->path);
      m_rows.front().name = it->name;
    }
    OpenLibrary& library = m_rows[static_cast<std::size_t>(row)];
    ForgetHistory(library);
    library.entries = std::move(it->entries);
    library.added = std::move(it->added);
    library.modified = true;
    m_current = row;
  }
  return true;
}

}  // namespace patchora
