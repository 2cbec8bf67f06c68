#include "library/BufferLibrary.h"

#include <algorithm>
#include <fstream>
#include <numeric>

#include "core/AsciiCase.h"
#include "library/ListOperations.h"

namespace patchora {

bool IsLibraryPath(std::string_view path) {
  return path.size() >= 5 && EqualsIgnoringCase(path.substr(path.size() - 3), "_bl");
}

void BufferLibrary::New() {
  m_entries.clear();
  m_history.Clear();
  m_path.clear();
  m_modified = false;
}

BufferLoad BufferLibrary::LoadBytes(std::string_view path, std::span<const std::uint8_t> bytes, int selected) {
  const std::size_t count = bytes.size() / kBufferImageLength;
  if (bytes.size() % kBufferImageLength != 0) return BufferLoad::NothingLoaded;
  const bool libraryName = path.size() >= 3 && path.substr(path.size() - 3) == "_bl";
  if (count == 1 && !libraryName) {
    PasteAdd(ByteString(bytes.begin(), bytes.end()), selected);
    return BufferLoad::Inserted;
  }
  std::vector<ByteString> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(i * kBufferImageLength);
    entries.emplace_back(first, first + static_cast<std::ptrdiff_t>(kBufferImageLength));
  }
  m_entries = std::move(entries);
  m_history.Clear();
  m_path = std::string(path);
  m_modified = false;
  return BufferLoad::Replaced;
}

BufferLoad BufferLibrary::LoadFile(const std::filesystem::path& path, int selected) {
  // Snapshots are read straight into their entries, so a large library never sits in memory
  // twice; the length rules are the same as for LoadBytes.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return BufferLoad::NothingLoaded;
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path, error));
  // No other length can be loaded: refused by its size, unread.
  if (error || size % kBufferImageLength != 0) return BufferLoad::NothingLoaded;
  if (size == kBufferImageLength) {
    const auto bytes = ReadFileUpTo(path, kBufferImageLength);
    if (!bytes) return BufferLoad::NothingLoaded;
    return LoadBytes(path.string(), *bytes, selected);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<ByteString> entries(size / kBufferImageLength, ByteString(kBufferImageLength));
  for (ByteString& entry : entries) {
    in.read(reinterpret_cast<char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
    if (in.gcount() != static_cast<std::streamsize>(entry.size())) return BufferLoad::NothingLoaded;
  }
  m_entries = std::move(entries);
  m_history.Clear();
  m_path = path.string();
  m_modified = false;
  return BufferLoad::Replaced;
}

int BufferLibrary::PasteAdd(ByteString image, int selected) {
  if (image.size() != kBufferImageLength) return -1;
  m_modified = true;
  const int at = selected >= 0 && selected < static_cast<int>(m_entries.size()) ? selected : 0;
  std::vector<ByteString> inserted;
  inserted.push_back(std::move(image));
  m_history.Splice(m_entries, static_cast<std::size_t>(at), 0, std::move(inserted));
  return at;
}

std::vector<ByteString> BufferLibrary::Copy(int first, int count) const {
  std::vector<ByteString> out;
  for (int i = std::max(first, 0); i < first + count && i < static_cast<int>(m_entries.size()); ++i) {
    out.push_back(m_entries[static_cast<std::size_t>(i)]);
  }
  return out;
}

void BufferLibrary::Remove(int first, int count) {
  const int size = static_cast<int>(m_entries.size());
  const int begin = std::clamp(first, 0, size);
  const int end = std::clamp(first + count, begin, size);
  if (begin == end) return;
  m_history.Splice(m_entries, static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), {});
  m_modified = true;
}

bool BufferLibrary::Swap(int a, int b) {
  const int size = static_cast<int>(m_entries.size());
  if (size < 2 || a == b || a < 0 || b < 0 || a >= size || b >= size) return false;
  std::vector<std::size_t> order(m_entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
  m_history.Reorder(m_entries, order);
  m_modified = true;
  return true;
}

void BufferLibrary::Sort() {
  // The key of an entry is its 12-character name followed by its position in decimal, compared
  // as text without regard to case: equal names order their positions as text ("10" < "2").
  std::vector<std::string> keys(m_entries.size());
  for (std::size_t i = 0; i < m_entries.size(); ++i) keys[i] = LowerAscii(Name(i) + std::to_string(i));
  std::vector<std::size_t> order(m_entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&keys](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
  m_history.Reorder(m_entries, order);
}

bool BufferLibrary::Rename(int index, std::string_view name, std::uint8_t deviceId) {
  return RenameNode(index, 1, name, deviceId);
}

bool BufferLibrary::RenameNode(int index, int node, std::string_view name, std::uint8_t deviceId) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
  std::vector<ByteString> renamed{m_entries[static_cast<std::size_t>(index)]};
  if (!RenameImageNode(renamed.front(), node, name, deviceId)) return false;
  m_history.Splice(m_entries, static_cast<std::size_t>(index), 1, std::move(renamed));
  m_modified = true;
  return true;
}

std::vector<int> BufferLibrary::Filter(std::string_view text) const {
  return FilterByName(m_entries.size(), [this](std::size_t i) { return Name(i); }, text);
}

ByteString BufferLibrary::FileImage() const {
  ByteString image;
  image.reserve(m_entries.size() * kBufferImageLength);
  for (const ByteString& entry : m_entries) image.insert(image.end(), entry.begin(), entry.end());
  return image;
}

bool BufferLibrary::Save(const AtomicWriteOptions& options) {
  if (!IsLibraryPath(m_path)) return false;
  if (!WriteFileAtomically(m_path, FileImage(), options)) return false;
  m_modified = false;
  m_history.Clear();
  return true;
}

bool BufferLibrary::SaveAs(const std::filesystem::path& path, const AtomicWriteOptions& options) {
  m_path = path.string();
  return Save(options);
}

bool BufferLibrary::Undo() {
  if (!m_history.Undo(m_entries)) return false;
  m_modified = true;
  return true;
}

bool BufferLibrary::Redo() {
  if (!m_history.Redo(m_entries)) return false;
  m_modified = true;
  return true;
}

}  // namespace patchora
