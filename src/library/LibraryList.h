#pragma once
// The libraries a performance or tone library window holds at once: rows of name, file path
// (empty until saved), a running id and the entries, which are read from the file only when
// the library first becomes current (or again when its list is empty). New rows go on top.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "library/EntryLibraryFiles.h"
#include "library/EntrySort.h"
#include "library/ListHistory.h"

namespace patchora {

struct OpenLibrary {
  std::string name;
  std::string path;
  int id = 0;
  std::vector<ByteString> entries = {};
  // The entry edits since the library was read, made or saved.
  ListHistory<ByteString> history = {};
  // When each entry was added (seconds since 1970), beside `entries` and edited with them.
  std::vector<std::int64_t> added = {};
  ListHistory<std::int64_t> addedHistory = {};
  // Edited since it was read, made or saved.
  bool modified = false;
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
  // that file cannot be read or holds no library (the row still becomes current, empty);
  // `refusal` then says why a file that was read is none (empty when it could not be read).
  bool Select(int row, std::string* refusal = nullptr);
  // Removes a row; the current library then is none.
  void Remove(int row);

  // The file menu's load and a drop: a new top row, made current and filled from the file.
  // Nothing is added (false) when the file cannot be read, is empty, or holds no entries. A
  // file already listed is not added again: its row becomes current instead.
  bool Load(const std::filesystem::path& path);
  // The row that lists `path` (the same file, however the path is written); -1 when none.
  int RowOfFile(const std::filesystem::path& path) const;
  // The file menu's load with the message a window shows for it: "Can't find", a line break
  // and the path when the file cannot be read at all; "File not Loaded", the path and the
  // reason when it is refused (longer than any library, or bytes that are no library); none
  // when it was loaded, or is empty or of a length no library has.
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
  // The filtered rows in the order of the sort.
  std::vector<int> Rows(std::string_view filter) const;

  // The order the entries are shown in, one for every library of the list. A change of it is
  // a step of the current library's undo history like its entry edits.
  EntrySort Sort() const { return m_sort; }
  bool SetSort(EntrySort sort);
  // The order a window starts with (kept from the last run): no step to undo.
  void StartWithSort(EntrySort sort) { m_sort = sort; }
  // When the current library's entry was added (seconds since 1970); 0 when not known.
  std::int64_t AddedAt(int entry) const;
  // The clock entries are dated by (the system's unless set).
  void SetClock(std::function<std::int64_t()> now) { m_now = std::move(now); }
  // The dates of the libraries' entries as they were saved, kept beside the settings file
  // (the library files have no room for them): one line per file, the dates in file order,
  // a tab, the path.
  void ReadDates(const std::filesystem::path& file);
  bool WriteDates(const std::filesystem::path& file, const AtomicWriteOptions& options = {}) const;

  // The rows edited since they were read, made or saved, top first (a new library that holds
  // nothing is none of them).
  std::vector<int> UnsavedRows() const;
  // The unsaved libraries (their name, path, entries and dates) as bytes for the session
  // journal; empty when there are none.
  ByteString UnsavedImage() const;
  // Puts back what UnsavedImage held: a listed file's row takes the entries, any other
  // library becomes a new row on top; all of them stay unsaved. False for bytes that are no
  // such image (nothing changes then).
  bool RestoreUnsaved(std::span<const std::uint8_t> image);
  // Whether `image` is such an image of libraries of `kind`, whole and sound.
  static bool IsUnsavedImage(EntryKind kind, std::span<const std::uint8_t> image);

  // The settings file: one path per line, top row first. Reading adds a row at the end per
  // non-empty line; writing keeps the old file when no row has a path.
  void ReadSettings(const std::filesystem::path& file);
  bool WriteSettings(const std::filesystem::path& file, const AtomicWriteOptions& options = {}) const;

 private:
  // A change of the sort, undone while the current library's history is as deep as it was
  // when the sort changed.
  struct SortStep {
    EntrySort before;
    EntrySort after;
    int libraryId;
    std::size_t depth;
  };
  std::int64_t Now() const;
  // Edits of the current library: entries and their dates together.
  void Splice(OpenLibrary& library, std::size_t at, std::size_t removed, std::vector<ByteString> entries,
              std::vector<std::int64_t> added);
  // The entries were read from `path` (or saved there): the file's dates, and no history.
  void DateFromFile(OpenLibrary& library);
  void ForgetHistory(OpenLibrary& library);
  bool SortStepFits(const std::vector<SortStep>& steps) const;

  EntryKind m_kind;
  EntrySort m_sort;
  std::vector<SortStep> m_sortUndo;
  std::vector<SortStep> m_sortRedo;
  std::function<std::int64_t()> m_now;
  std::map<std::string, std::vector<std::int64_t>> m_dates;
  std::vector<OpenLibrary> m_rows;
  int m_current = -1;
  int m_nextId = 1;
};

}  // namespace patchora
