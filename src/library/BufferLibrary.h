#pragma once
// The buffer library: an ordered list of edit buffer snapshots of any length, the file it was
// last loaded from or saved to, and whether it changed since. Its file (._bl) is the plain
// concatenation of the snapshots in list order; an empty list is an empty file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "files/AtomicFile.h"
#include "library/BufferImage.h"
#include "library/ListHistory.h"

namespace patchora {

// What loading a file did to the list.
enum class BufferLoad {
  Replaced,       // the list now holds the file's snapshots (also an empty file)
  Inserted,       // a single buffer file: its snapshot was inserted, the list kept its file
  NothingLoaded,  // a length that is no whole number of snapshots, or an unreadable file
  Refused,        // a file longer than any library, or whose snapshots are none (told why)
};

// The most snapshots a library file may hold (about 1.5 GB); a longer file is refused unread.
inline constexpr std::size_t kLargestBufferLibraryEntries = 500000;

// Where a list's snapshots were read from: the file, held open, so that a snapshot is read
// when it is used and the list keeps only names in memory. The file stays the one that was
// read even when another is renamed over its name (as a save does).
class BufferSource;

// One entry of the list: its bytes in memory (pasted, received, renamed), or its place in
// the file it was read from; and its performance name.
struct BufferEntry {
  std::shared_ptr<const ByteString> image;
  std::shared_ptr<BufferSource> source;
  std::uint64_t offset = 0;
  std::string name;
};

// True when the path is at least 5 characters long and ends in "_bl" (any case): the only
// paths Save writes to.
bool IsLibraryPath(std::string_view path);

class BufferLibrary {
 public:
  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  // The snapshot's bytes: from memory, or read from the library's file now. Empty when that
  // file can no longer be read.
  ByteString Entry(std::size_t index) const;
  const std::string& Name(std::size_t index) const { return m_entries.at(index).name; }
  const std::string& Path() const { return m_path; }
  bool Modified() const { return m_modified; }

  // Empties the list and forgets its file.
  void New();
  // Decides by the length what `bytes`, read from `path`, is: one snapshot from a file whose
  // path ends in "_bl" (exact case), or 0 or N >= 2 snapshots, replace the list and its path;
  // one snapshot from any other file is inserted before `selected`; any other length changes
  // nothing.
  // Snapshots that are none (SnapshotFault) refuse the whole file, with the reason in
  // `refusal`. A file's snapshots are checked and their names read in one pass, and then read
  // from the file again only when used.
  BufferLoad LoadBytes(std::string_view path, std::span<const std::uint8_t> bytes, int selected,
                       std::string* refusal = nullptr);
  BufferLoad LoadFile(const std::filesystem::path& path, int selected, std::string* refusal = nullptr);

  // Inserts one snapshot before entry `selected` (before the first when `selected` is outside
  // the list), or appends it to an empty list. Returns its index; -1 when it is not a snapshot.
  int PasteAdd(ByteString image, int selected);
  // The snapshots of entries first..first+count-1 that exist, in list order.
  std::vector<ByteString> Copy(int first, int count) const;
  // Removes entries first..first+count-1 (those that exist).
  void Remove(int first, int count);
  // Exchanges two entries; nothing when the list has fewer than two, either is outside it, or
  // they are the same.
  bool Swap(int a, int b);
  // Orders the entries by name without regard to case; equal names keep the order of their
  // positions compared as text. Does not count as a change.
  void Sort();
  // Renames the performance of an entry (the grid's name cell), or what a contents tree node
  // names, rebuilding the message with a new checksum.
  bool Rename(int index, std::string_view name, std::uint8_t deviceId);
  bool RenameNode(int index, int node, std::string_view name, std::uint8_t deviceId);

  // The indexes of the entries whose name holds `text`, without regard to case (all entries
  // for an empty text), in list order.
  std::vector<int> Filter(std::string_view text) const;

  // The edits of the list (paste, remove, swap, sort, renames, an inserted file) since it was
  // loaded, made new or saved, undone and redone in turn. Edits between BeginStep and EndStep
  // undo as one.
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  bool Undo();
  bool Redo();
  void BeginStep() { m_history.BeginStep(); }
  void EndStep() { m_history.EndStep(); }

  // Writes the list to its path, snapshot after snapshot. False, nothing written, when the
  // path is not a library path (the caller then asks for a name), a snapshot can no longer be
  // read from its file, or the write fails; clears Modified and the undo history on success,
  // and the entries are then read from the new file.
  bool Save(const AtomicWriteOptions& options = {});
  // Takes `path` as the library's path and saves.
  bool SaveAs(const std::filesystem::path& path, const AtomicWriteOptions& options = {});
  // The library's file was renamed: the path follows it (nothing else changes).
  void Moved(const std::filesystem::path& path) { m_path = path.string(); }
  // The ._bl image of the list.
  ByteString FileImage() const;

 private:
  void Replace(std::vector<BufferEntry> entries, std::string path);

  std::vector<BufferEntry> m_entries;
  ListHistory<BufferEntry> m_history;
  std::string m_path;
  bool m_modified = false;
};

}  // namespace patchora
