#pragma once
// The libraries a performance or tone library window holds at once: rows of name, file path
// (empty until saved), a running id and the entries, which are read from the file only when
// the library first becomes current (or again when its list is empty). New rows go on top.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "library/EntryLibraryFiles.h"
#include "library/ListHistory.h"

namespace patchora {

struct OpenLibrary {
  std::string name;
  std::string path;
  int id = 0;
  std::vector<ByteString> entries;
  // The entry edits since the library was read, made or saved.
  ListHistory<ByteString> history;
};

// A range of entry rows [first, first + count).
struct EntryRange {
  int first = 0;
  int count = 0;
};

class LibraryList {
 public:
  explicit LibraryList(EntryKind kind) : m_kind(kind) {}

  EntryKind Kind() const { return m_kind; }
  // "New Performance Library" or "New Tone Library".
  std::string NewLibraryName() const;
  std::size_t Size() const { return m_rows.size(); }
  const OpenLibrary& Row(std::size_t row) const { return m_rows.at(row); }
  // The current library's row, -1 when there is none.
  int Current() const { return m_current; }
  OpenLibrary* CurrentLibrary();
  const OpenLibrary* CurrentLibrary() const;

  // A row on top named after the file (or the new library's name when `path` is empty); it
  // becomes current with no entries. Returns the row (0).
  int AddTop(const std::string& path);
  // A row at the end named after the file, not current (the settings file at start-up).
  void AddBottom(const std::string& path);
  // Makes a row current; a row with a path and no entries reads its file first. False when
  // that file cannot be read (the row still becomes current, empty).
  bool Select(int row);
  // Removes a row; the current library then is none.
  void Remove(int row);

  // The file menu's load and a drop: a new top row, made current and filled from the file.
  // Nothing is added (false) when the file cannot be read, is empty, or holds no entries. A
  // file already listed is not added again: its row becomes current instead.
  bool Load(const std::filesystem::path& path);
  // The row that lists `path` (the same file, however the path is written); -1 when none.
  int RowOfFile(const std::filesystem::path& path) const;
  // The file menu's load with the message a window shows for it: "Can't find", a line break
  // and the path when the file cannot be read at all; none when it was loaded, or read but
  // holding no entries.
  struct LoadOutcome {
    bool loaded = false;
    bool alreadyListed = false;  // the file's row was made current, nothing added
    std::string message;
  };
  LoadOutcome LoadChosen(const std::filesystem::path& path);
  // A dropped file: loaded only when its length is one the kind takes (AcceptsDroppedLength).
  bool LoadDropped(const std::filesystem::path& path);
  // Writes the current library in the chosen format; it then takes the path and its name,
  // and its edits can no longer be undone.
  bool SaveCurrent(const std::filesystem::path& path, EntryFileFormat format, std::uint8_t deviceId,
                   const AtomicWriteOptions& options = {});

  // Entry edits on the current library.
  // Inserts before `selected` when the library has entries and `selected` is not its last
  // row; otherwise appends. Returns the pasted rows. Entries of the wrong size are skipped.
  EntryRange Paste(const std::vector<ByteString>& clip, int selected);
  std::vector<ByteString> Copy(EntryRange range) const;
  void Delete(EntryRange range);
  bool Rename(int entry, std::string_view name);
  // The current library's entry edits (paste, delete, rename) since it was read from its
  // file, made new or saved, undone and redone in turn.
  bool CanUndo() const;
  bool CanRedo() const;
  bool Undo();
  bool Redo();
  // The entry rows whose name holds `text` without regard to case (all for an empty text).
  std::vector<int> Filter(std::string_view text) const;

  // The settings file: one path per line, top row first. Reading adds a row at the end per
  // non-empty line; writing keeps the old file when no row has a path.
  void ReadSettings(const std::filesystem::path& file);
  bool WriteSettings(const std::filesystem::path& file, const AtomicWriteOptions& options = {}) const;

 private:
  EntryKind m_kind;
  std::vector<OpenLibrary> m_rows;
  int m_current = -1;
  int m_nextId = 1;
};

}  // namespace patchora
