/*
 * Keeps the buffer library: an ordered list of snapshots together with its file path and a
 * modified flag. An entry either owns its bytes in memory or names an offset in a shared
 * BufferSource, which Entry reads on demand. LoadFile checks a file in chunks and keeps only names
 * and offsets, while LoadBytes, pastes and renames keep bytes in memory. Every edit goes through
 * m_history (Splice or Reorder) so it can be undone. Replace, New and a successful Save clear that
 * history, and Save then points every entry at the newly written file.
 */
#include "library/BufferLibrary.h"

#include <algorithm>
#include <fstream>
#include <numeric>

#include "core/AsciiCase.h"
#include "library/ListOperations.h"

namespace patchora {

// The five-character minimum means something must come before the three-character ending, and the
// ending is compared without regard to case: "x_bl" (4 characters) is refused, while "a.RS_BL" is
// accepted.
bool IsLibraryPath(std::string_view path) {
  return path.size() >= 5 && EqualsIgnoringCase(path.substr(path.size() - 3), "_bl");
}

// Holds one binary ifstream open for as long as any entry shares it. Each Read seeks afresh, so
// entries can be read in any order through the one stream.
class BufferSource {
 public:
  explicit BufferSource(const std::filesystem::path& path) : m_in(path, std::ios::binary) {}
  bool Open() const { return static_cast<bool>(m_in); }
  // `count` bytes from `offset` into `out`; false when the file no longer holds them.
  bool Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    // Clears an eof or fail state left by an earlier short read. Without this, seekg and read
    // would do nothing after the first failure.
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    // A read that passes the end of the file stops early and leaves gcount smaller. A file
    // truncated since loading therefore yields false rather than a partial snapshot.
    return m_in.gcount() == static_cast<std::streamsize>(count);
  }

 private:
  std::ifstream m_in;
};

namespace {

// Snapshots read and checked at a time while a file is loaded.
constexpr std::size_t kSnapshotsPerRead = 256;

// The name is taken from the image before the bytes are moved into the shared pointer. The entry's
// source stays null and its offset stays 0, so Entry returns the owned bytes.
BufferEntry InMemory(ByteString image) {
  BufferEntry entry;
  entry.name = ImagePerformanceName(image);
  entry.image = std::make_shared<const ByteString>(std::move(image));
  return entry;
}

}  // namespace

// Leaves the list empty, unmodified and without a path, so Save refuses to write until SaveAs
// supplies one.
void BufferLibrary::New() {
  m_entries.clear();
  m_history.Clear();
  m_path.clear();
  m_modified = false;
}

// Used by the loads. The history is cleared so that no earlier edit can be undone onto the new
// list, and the list starts unmodified.
void BufferLibrary::Replace(std::vector<BufferEntry> entries, std::string path) {
  m_entries = std::move(entries);
  m_history.Clear();
  m_path = std::move(path);
  m_modified = false;
}

// at throws std::out_of_range for an index outside the list. A file entry is read into a
// kBufferImageLength buffer, and an empty string is returned when there is no source or the read
// comes up short.
ByteString BufferLibrary::Entry(std::size_t index) const {
  const BufferEntry& entry = m_entries.at(index);
  if (entry.image) return *entry.image;
  ByteString image(kBufferImageLength);
  if (!entry.source || !entry.source->Read(entry.offset, image.data(), image.size())) return {};
  return image;
}

BufferLoad BufferLibrary::LoadBytes(std::string_view path, std::span<const std::uint8_t> bytes, int selected,
                                    std::string* refusal) {
  const std::size_t count = bytes.size() / kBufferImageLength;
  // Any length that is not a whole number of snapshots (for example 2.5 snapshots) changes
  // nothing. An empty span passes with count 0 and falls through to replace the list with an empty
  // one.
  if (bytes.size() % kBufferImageLength != 0) return BufferLoad::NothingLoaded;
  // Every snapshot is checked before anything changes, so one faulty snapshot refuses the whole
  // input. Positions are counted from 1 in the reason.
  for (std::size_t i = 0; i < count; ++i) {
    if (auto fault = SnapshotFault(bytes.subspan(i * kBufferImageLength, kBufferImageLength), i + 1)) {
      if (refusal != nullptr) *refusal = *fault;
      return BufferLoad::Refused;
    }
  }
  // This is an exact-case match, unlike IsLibraryPath. A single snapshot read from "song_BL" is
  // therefore inserted rather than loaded as a library.
  const bool libraryName = path.size() >= 3 && path.substr(path.size() - 3) == "_bl";
  if (count == 1 && !libraryName) {
    // The insert is one undoable edit and marks the list modified. The library's path stays as it
    // was.
    PasteAdd(ByteString(bytes.begin(), bytes.end()), selected);
    return BufferLoad::Inserted;
  }
  std::vector<BufferEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(i * kBufferImageLength);
    entries.push_back(InMemory(ByteString(first, first + static_cast<std::ptrdiff_t>(kBufferImageLength))));
  }
  Replace(std::move(entries), std::string(path));
  return BufferLoad::Replaced;
}

// Produces the same results as LoadBytes, but for a file of two or more snapshots the entries are
// file-backed instead of holding their bytes in memory.
BufferLoad BufferLibrary::LoadFile(const std::filesystem::path& path, int selected, std::string* refusal) {
  // The file is read once, a few snapshots at a time, to check them and take their names;
  // the list then reads a snapshot again from the file when it is used, so a large library
  // holds no more than its names in memory. The length rules are those of LoadBytes.
  std::error_code error;
  // A missing path or a directory gives NothingLoaded. The error_code overloads report failure
  // instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return BufferLoad::NothingLoaded;
  // On error file_size returns its all-ones value, which the check below catches through `error`
  // before size is used.
  const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(path, error));
  // No other length can be loaded: refused by its size, unread.
  if (error || size % kBufferImageLength != 0) return BufferLoad::NothingLoaded;
  const std::uint64_t count = size / kBufferImageLength;
  // For example, a file of 500001 snapshots is refused by its size alone, before any byte is read.
  if (count > kLargestBufferLibraryEntries) {
    if (refusal != nullptr)
      *refusal = "It is longer than any library (" + std::to_string(count) + " snapshots, at most " +
                 std::to_string(kLargestBufferLibraryEntries) + ").";
    return BufferLoad::Refused;
  }
  // A one-snapshot file is read whole and handed to LoadBytes, so its path decides whether it is
  // inserted or replaces the list.
  if (count == 1) {
    const auto bytes = ReadFileUpTo(path, kBufferImageLength);
    if (!bytes) return BufferLoad::NothingLoaded;
    return LoadBytes(path.string(), *bytes, selected, refusal);
  }
  auto source = std::make_shared<BufferSource>(path);
  if (!source->Open()) return BufferLoad::NothingLoaded;
  std::vector<BufferEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  // One buffer of 256 snapshots is reused for every chunk.
  ByteString chunk(kSnapshotsPerRead * kBufferImageLength);
  for (std::uint64_t first = 0; first < count; first += kSnapshotsPerRead) {
    // The last chunk can be shorter: 600 snapshots are read as 256, 256 and 88.
    const auto inChunk = static_cast<std::size_t>(std::min<std::uint64_t>(kSnapshotsPerRead, count - first));
    // A short read means the file shrank while loading. The list is untouched because entries are
    // only built locally until Replace.
    if (!source->Read(first * kBufferImageLength, chunk.data(), inChunk * kBufferImageLength)) return BufferLoad::NothingLoaded;
    for (std::size_t i = 0; i < inChunk; ++i) {
      const std::span<const std::uint8_t> image(chunk.data() + i * kBufferImageLength, kBufferImageLength);
      // Positions are numbered across chunks: the third snapshot of the second chunk is 256 + 2 +
      // 1 = 259.
      if (auto fault = SnapshotFault(image, static_cast<std::size_t>(first) + i + 1)) {
        if (refusal != nullptr) *refusal = *fault;
        return BufferLoad::Refused;
      }
      // The offset is absolute in the file, so Entry can seek straight to it later through the
      // shared source.
      entries.push_back(BufferEntry{nullptr, source, (first + i) * kBufferImageLength, ImagePerformanceName(image)});
    }
  }
  // The list is replaced only after every snapshot has passed the check.
  Replace(std::move(entries), path.string());
  return BufferLoad::Replaced;
}

int BufferLibrary::PasteAdd(ByteString image, int selected) {
  // Returns -1 for any other length, before anything is marked or recorded.
  if (image.size() != kBufferImageLength) return -1;
  m_modified = true;
  // A selected index outside the list inserts at 0: -1 or 10 on a 5-entry list both give 0. On an
  // empty list the snapshot becomes the only entry.
  const int at = selected >= 0 && selected < static_cast<int>(m_entries.size()) ? selected : 0;
  std::vector<BufferEntry> inserted;
  inserted.push_back(InMemory(std::move(image)));
  // A splice that removes nothing and inserts one entry, recorded as one undoable edit.
  m_history.Splice(m_entries, static_cast<std::size_t>(at), 0, std::move(inserted));
  return at;
}

std::vector<ByteString> BufferLibrary::Copy(int first, int count) const {
  std::vector<ByteString> out;
  // The start is clamped to 0 but the end stays first + count, so a negative first shortens the
  // range: first -2 with count 5 gives indexes 0..2.
  for (int i = std::max(first, 0); i < first + count && i < static_cast<int>(m_entries.size()); ++i) {
    ByteString image = Entry(static_cast<std::size_t>(i));
    // Unreadable file entries are skipped, so the result can be shorter than the range asked for.
    if (!image.empty()) out.push_back(std::move(image));
  }
  return out;
}

void BufferLibrary::Remove(int first, int count) {
  const int size = static_cast<int>(m_entries.size());
  // Both ends are clamped into the list: first -2 with count 5 on 10 entries removes 0..2. A count
  // of 0 or less makes end equal begin.
  const int begin = std::clamp(first, 0, size);
  const int end = std::clamp(first + count, begin, size);
  // An empty range returns here, so Modified and the history stay untouched.
  if (begin == end) return;
  m_history.Splice(m_entries, static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), {});
  m_modified = true;
}

bool BufferLibrary::Swap(int a, int b) {
  const int size = static_cast<int>(m_entries.size());
  if (size < 2 || a == b || a < 0 || b < 0 || a >= size || b >= size) return false;
  // The permutation is the identity with a and b exchanged, handed to the history so the swap can
  // be undone.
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
  // The permutation is built from sorted positions and applied through the history, so it can be
  // undone. m_modified is not touched.
  std::sort(order.begin(), order.end(), [&keys](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
  m_history.Reorder(m_entries, order);
}

bool BufferLibrary::Rename(int index, std::string_view name, std::uint8_t deviceId) {
  // The performance name is node 1.
  return RenameNode(index, 1, name, deviceId);
}

bool BufferLibrary::RenameNode(int index, int node, std::string_view name, std::uint8_t deviceId) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
  // The renamed image becomes one in-memory entry that replaces the old one in a single undoable
  // splice, whether the old entry was file-backed or not.
  ByteString image = Entry(static_cast<std::size_t>(index));
  if (!RenameImageNode(image, node, name, deviceId)) return false;
  std::vector<BufferEntry> renamed{InMemory(std::move(image))};
  m_history.Splice(m_entries, static_cast<std::size_t>(index), 1, std::move(renamed));
  m_modified = true;
  return true;
}

std::vector<int> BufferLibrary::Filter(std::string_view text) const {
  // Names are fetched through the index, so the filter works the same for in-memory and
  // file-backed entries.
  return FilterByName(m_entries.size(), [this](std::size_t i) { return Name(i); }, text);
}

ByteString BufferLibrary::FileImage() const {
  ByteString image;
  image.reserve(m_entries.size() * kBufferImageLength);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    // An unreadable entry adds no bytes, so the image can be shorter than Size() *
    // kBufferImageLength.
    const ByteString entry = Entry(i);
    image.insert(image.end(), entry.begin(), entry.end());
  }
  return image;
}

bool BufferLibrary::Save(const AtomicWriteOptions& options) {
  // Uses the case-insensitive test. An empty path, as after New, fails here.
  if (!IsLibraryPath(m_path)) return false;
  // Snapshot after snapshot, so that a large library is never built whole in memory; one that
  // can no longer be read abandons the save and leaves the file as it was.
  const bool written = WriteFileAtomicallyInPieces(
      m_path,
      [this](const PutBytes& put) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
          const ByteString entry = Entry(i);
          // An unreadable entry comes back empty and fails the size test, which abandons the
          // atomic write.
          if (entry.size() != kBufferImageLength || !put(entry)) return false;
        }
        return true;
      },
      options);
  if (!written) return false;
  // The entries are now those of the new file, read from it when used.
  auto source = std::make_shared<BufferSource>(m_path);
  // If the new file cannot be opened, the entries keep their earlier bytes or sources while the
  // save still counts as done.
  if (source->Open()) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      m_entries[i] = BufferEntry{nullptr, source, i * kBufferImageLength, m_entries[i].name};
  }
  m_modified = false;
  m_history.Clear();
  return true;
}

bool BufferLibrary::SaveAs(const std::filesystem::path& path, const AtomicWriteOptions& options) {
  // The path is taken even when the save then fails, so Path() names the target that was tried.
  m_path = path.string();
  return Save(options);
}

bool BufferLibrary::Undo() {
  // Both Undo and Redo mark the list modified, even when undoing brings it back to its saved
  // state.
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
