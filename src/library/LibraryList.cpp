/*
 * Keeps the rows of open libraries of one kind and the current row, and carries out loading,
 * saving and entry edits on that row. Loading checks the file with ReadCheckedEntries, then dates
 * its entries from the kept dates (m_dates) or the file's write time. Every entry edit goes
 * through Splice, which edits entries and dates in two parallel histories so they undo together.
 * Sort changes sit in separate undo and redo stacks, matched by library id and history depth.
 * Saving clears the history and keeps the dates under the new path for WriteDates.
 */
#include "library/LibraryList.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <fstream>
#include <sstream>

#include "core/AsciiCase.h"
#include "core/LineBreak.h"
#include "files/RecordCheck.h"
#include "library/ListOperations.h"

namespace patchora {

std::string LibraryList::NewLibraryName() const {
  return m_kind == EntryKind::Performance ? "New Performance Library" : "New Tone Library";
}

// An index out of range, including the -1 that Remove leaves, gives no library.
OpenLibrary* LibraryList::CurrentLibrary() {
  return m_current >= 0 && m_current < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(m_current)]
                                                                       : nullptr;
}

const OpenLibrary* LibraryList::CurrentLibrary() const { return const_cast<LibraryList*>(this)->CurrentLibrary(); }

int LibraryList::AddTop(const std::string& path) {
  // A row without a path is a new unsaved library; m_nextId gives each row a distinct id, which
  // sort steps use to find their library after rows move.
  OpenLibrary row{.name = path.empty() ? NewLibraryName() : LibraryNameOf(path), .path = path, .id = m_nextId++};
  m_rows.insert(m_rows.begin(), std::move(row));
  // The old current row moves down one and stops being current.
  m_current = 0;
  return 0;
}

void LibraryList::AddBottom(const std::string& path) {
  m_rows.push_back(OpenLibrary{.name = LibraryNameOf(path), .path = path, .id = m_nextId++});
}

bool LibraryList::Select(int row, std::string* refusal) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  // Current is set before any reading, so a row whose file fails still becomes current, empty.
  m_current = row;
  OpenLibrary& library = m_rows[static_cast<std::size_t>(row)];
  // A filled row is never reread, so its unsaved edits survive being selected again.
  if (library.path.empty() || !library.entries.empty()) return true;
  const LibraryFileRead read = ReadLibraryFile(library.path);
  if (!read.bytes) {
    // An unreadable file leaves `refusal` untouched; only a file that was read but refused
    // explains why.
    if (refusal != nullptr && !read.unreadable) *refusal = read.refusal;
    return false;
  }
  EntriesRead checked = ReadCheckedEntries(m_kind, *read.bytes);
  if (!checked.refusal.empty()) {
    if (refusal != nullptr) *refusal = checked.refusal;
    return false;
  }
  library.entries = std::move(checked.entries);
  DateFromFile(library);
  return true;
}

void LibraryList::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  ForgetHistory(m_rows[static_cast<std::size_t>(row)]);
  m_rows.erase(m_rows.begin() + row);
  // Cleared even when another row is removed, since the rows below it shift.
  m_current = -1;
}

int LibraryList::RowOfFile(const std::filesystem::path& path) const {
  for (std::size_t row = 0; row < m_rows.size(); ++row) {
    const std::string& listed = m_rows[row].path;
    if (listed.empty()) continue;
    std::error_code error;
    // equivalent compares file identity and fails when a file is missing; that case falls to the
    // textual compare below.
    if (std::filesystem::equivalent(listed, path, error) && !error) return static_cast<int>(row);
    // Still matches a listed path whose file is gone, e.g. "a/./b._bl" and "a/b._bl".
    if (std::filesystem::path(listed).lexically_normal() == path.lexically_normal()) return static_cast<int>(row);
  }
  return -1;
}

bool LibraryList::Load(const std::filesystem::path& path) { return LoadChosen(path).loaded; }

LibraryList::LoadOutcome LibraryList::LoadChosen(const std::filesystem::path& path) {
  LoadOutcome outcome;
  if (const int listed = RowOfFile(path); listed >= 0) {
    // Its entries in memory (unsaved changes included) stay as they are.
    outcome.alreadyListed = true;
    Select(listed);
    outcome.loaded = true;
    return outcome;
  }
  const LibraryFileRead read = ReadLibraryFile(path);
  if (!read.bytes) {
    outcome.message = read.unreadable ? "Can't find " + std::string(kLineBreak) + path.string()
                                      : NotLoadedMessage(path, read.refusal);
    return outcome;
  }
  // An empty file, or one of a length no library has, is passed over without a word.
  EntriesRead checked = ReadCheckedEntries(m_kind, *read.bytes);
  // A refusal comes with no entries, so the return below adds no row but keeps the message.
  if (!checked.refusal.empty()) outcome.message = NotLoadedMessage(path, checked.refusal);
  if (checked.entries.empty()) return outcome;
  // AddTop makes the new row index 0 and current, which is why front() is the new library.
  AddTop(path.string());
  m_rows.front().entries = std::move(checked.entries);
  DateFromFile(m_rows.front());
  outcome.loaded = true;
  return outcome;
}

bool LibraryList::LoadDropped(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The length comes from the file system before any bytes are read; a size error refuses the
  // drop.
  return !error && AcceptsDroppedLength(m_kind, static_cast<std::size_t>(size)) && Load(path);
}

bool LibraryList::SaveCurrent(const std::filesystem::path& path, EntryFileFormat format, std::uint8_t deviceId,
                              const AtomicWriteOptions& options) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return false;
  // After a failed write the library keeps its path, name, history and modified flag.
  if (!WriteEntryFile(path, m_kind, library->entries, format, deviceId, options)) return false;
  library->path = path.string();
  library->name = LibraryNameOf(path);
  // The bank formats may have added initial entries.
  if (library->added.size() < library->entries.size()) library->added.resize(library->entries.size(), Now());
  // Also shrinks surplus dates, so the kept list matches the entry count, as DateFromFile
  // requires.
  library->added.resize(library->entries.size());
  // Keyed by the new path, so reloading this file brings these dates back.
  m_dates[library->path] = library->added;
  ForgetHistory(*library);
  library->modified = false;
  return true;
}

EntryRange LibraryList::Paste(const std::vector<ByteString>& clip, int selected) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return {};
  std::vector<ByteString> fitting;
  for (const ByteString& entry : clip) {
    // Only entries of this kind's size are taken; a 48-byte tone pasted into a performance library
    // is dropped.
    if (entry.size() == EntrySize(m_kind)) fitting.push_back(entry);
  }
  auto& entries = library->entries;
  const int size = static_cast<int>(entries.size());
  // Example: with 5 entries, selected 2 inserts at 2; selected 4 (the last) or -1 appends at 5; an
  // empty library appends at 0.
  const int at = size > 0 && selected >= 0 && selected < size - 1 ? selected : size;
  const int count = static_cast<int>(fitting.size());
  if (count > 0)
    Splice(*library, static_cast<std::size_t>(at), 0, std::move(fitting), std::vector<std::int64_t>(static_cast<std::size_t>(count), Now()));
  return {at, count};
}

std::vector<ByteString> LibraryList::Copy(EntryRange range) const {
  std::vector<ByteString> out;
  const OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return out;
  // Starts at 0 for a negative first and stops at the last entry, ignoring any part of the range
  // outside the library.
  for (int i = std::max(range.first, 0); i < range.first + range.count && i < static_cast<int>(library->entries.size());
       ++i) {
    out.push_back(library->entries[static_cast<std::size_t>(i)]);
  }
  return out;
}

void LibraryList::Delete(EntryRange range) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr || range.count <= 0) return;
  // SelectedRowsSpan takes the library's size and the inclusive last row, first + count - 1.
  const auto [first, count] = SelectedRowsSpan(library->entries.size(), range.first, range.first + range.count - 1);
  if (count > 0) Splice(*library, first, count, {}, {});
}

bool LibraryList::Rename(int entry, std::string_view name) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr || entry < 0 || entry >= static_cast<int>(library->entries.size())) return false;
  // Renamed in a copy and put back by replacing one entry, so the rename is one undoable step and
  // keeps its date.
  std::vector<ByteString> renamed{library->entries[static_cast<std::size_t>(entry)]};
  if (!RenameEntry(m_kind, renamed.front(), name)) return false;
  const std::int64_t added = AddedAt(entry);
  Splice(*library, static_cast<std::size_t>(entry), 1, std::move(renamed), {added});
  return true;
}

bool LibraryList::SortStepFits(const std::vector<SortStep>& steps) const {
  const OpenLibrary* library = CurrentLibrary();
  // A sort step fits only the current library while its entry history is as deep as when the sort
  // was made; a later edit or undo changes that depth.
  return library != nullptr && !steps.empty() && steps.back().libraryId == library->id &&
         steps.back().depth == library->history.UndoCount();
}

bool LibraryList::CanUndo() const {
  const OpenLibrary* library = CurrentLibrary();
  return library != nullptr && (library->history.CanUndo() || SortStepFits(m_sortUndo));
}

bool LibraryList::CanRedo() const {
  const OpenLibrary* library = CurrentLibrary();
  return library != nullptr && (library->history.CanRedo() || SortStepFits(m_sortRedo));
}

bool LibraryList::Undo() {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return false;
  // A sort made after the library's last edit goes first.
  if (SortStepFits(m_sortUndo)) {
    m_sort = m_sortUndo.back().before;
    m_sortRedo.push_back(m_sortUndo.back());
    m_sortUndo.pop_back();
    return true;
  }
  // Entries and dates step back together so they stay aligned.
  if (!library->history.Undo(library->entries)) return false;
  library->addedHistory.Undo(library->added);
  library->modified = true;
  return true;
}

bool LibraryList::Redo() {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return false;
  if (SortStepFits(m_sortRedo)) {
    m_sort = m_sortRedo.back().after;
    m_sortUndo.push_back(m_sortRedo.back());
    m_sortRedo.pop_back();
    return true;
  }
  if (!library->history.Redo(library->entries)) return false;
  library->addedHistory.Redo(library->added);
  library->modified = true;
  return true;
}

bool LibraryList::SetSort(EntrySort sort) {
  // The same sort again records no step.
  if (sort == m_sort) return false;
  OpenLibrary* library = CurrentLibrary();
  if (library != nullptr) {
    // A new step: what was undone before it is no longer redone.
    library->history.BeginStep();
    library->history.EndStep();
    library->addedHistory.BeginStep();
    library->addedHistory.EndStep();
    m_sortRedo.clear();
    // The step records the depth as it stands now, so Undo reverses this sort first until an entry
    // edit follows.
    m_sortUndo.push_back({m_sort, sort, library->id, library->history.UndoCount()});
  }
  m_sort = sort;
  return true;
}

std::int64_t LibraryList::Now() const {
  // A clock set by SetClock replaces the system time.
  if (m_now) return m_now();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t LibraryList::AddedAt(int entry) const {
  const OpenLibrary* library = CurrentLibrary();
  if (library == nullptr || entry < 0 || entry >= static_cast<int>(library->added.size())) return 0;
  return library->added[static_cast<std::size_t>(entry)];
}

void LibraryList::Splice(OpenLibrary& library, std::size_t at, std::size_t removed, std::vector<ByteString> entries,
                         std::vector<std::int64_t> added) {
  // Dates of entries that came without (an older list) are taken as now.
  if (library.added.size() != library.entries.size()) library.added.resize(library.entries.size(), Now());
  library.history.Splice(library.entries, at, removed, std::move(entries));
  library.addedHistory.Splice(library.added, at, removed, std::move(added));
  library.modified = true;
  // An edit after undoing a sort: the sort is not redone.
  std::erase_if(m_sortRedo, [&library](const SortStep& step) { return step.libraryId == library.id; });
}

void LibraryList::ForgetHistory(OpenLibrary& library) {
  library.history.Clear();
  library.addedHistory.Clear();
  const auto mine = [&library](const SortStep& step) { return step.libraryId == library.id; };
  std::erase_if(m_sortUndo, mine);
  std::erase_if(m_sortRedo, mine);
}

void LibraryList::DateFromFile(OpenLibrary& library) {
  ForgetHistory(library);
  library.modified = false;
  const auto kept = m_dates.find(library.path);
  // Kept dates count only when their number matches the entries; otherwise the file's write time
  // is used.
  if (kept != m_dates.end() && kept->second.size() == library.entries.size()) {
    library.added = kept->second;
    return;
  }
  // Dates not kept (a file from elsewhere, or changed since): the file's own date.
  std::int64_t date = Now();
  std::error_code error;
  const auto written = std::filesystem::last_write_time(library.path, error);
  if (!error) {
    // Moves the write time from the file clock to the system clock by the gap between the two
    // clocks' current readings.
    const auto system = written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now();
    date = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
  }
  // Every entry of such a file gets the same date.
  library.added.assign(library.entries.size(), date);
}

std::vector<int> LibraryList::Rows(std::string_view filter) const {
  // The filtered rows come rising, then OrderEntries puts them in the sort shared by all
  // libraries.
  std::vector<int> rows = Filter(filter);
  const OpenLibrary* library = CurrentLibrary();
  if (library != nullptr) OrderEntries(m_kind, library->entries, library->added, m_sort, rows);
  return rows;
}

std::vector<int> LibraryList::UnsavedRows() const {
  std::vector<int> rows;
  for (std::size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].modified && !(m_rows[r].path.empty() && m_rows[r].entries.empty())) rows.push_back(static_cast<int>(r));
  return rows;
}

void LibraryList::ReadDates(const std::filesystem::path& file) {
  // When no bytes come back, m_dates stays as it was.
  const auto bytes = ReadFileUpTo(file, kLargestLibraryFile);
  if (!bytes) return;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    // Lines without a tab, or with nothing after it, are skipped.
    if (tab == std::string::npos || tab + 1 == line.size()) continue;
    std::vector<std::int64_t> dates;
    const char* at = line.data();
    const char* end = line.data() + tab;
    bool ok = true;
    while (at < end) {
      std::int64_t date = 0;
      // Example: "10,20\tlib/a._bl" parses 10, skips the comma, parses 20, then keeps {10, 20}
      // under "lib/a._bl".
      const auto [next, error] = std::from_chars(at, end, date);
      if (error != std::errc()) {
        ok = false;
        break;
      }
      dates.push_back(date);
      at = next < end && *next == ',' ? next + 1 : next;
      // Any character other than a comma after a number, e.g. "10;20", rejects the whole line.
      if (at == next && next < end) {
        ok = false;
        break;
      }
    }
    // A later line for the same path replaces an earlier one.
    if (ok) m_dates[line.substr(tab + 1)] = std::move(dates);
  }
}

bool LibraryList::WriteDates(const std::filesystem::path& file, const AtomicWriteOptions& options) const {
  std::string text;
  for (const OpenLibrary& row : m_rows) {
    const auto kept = m_dates.find(row.path);
    // Only listed rows with a path and kept dates are written, so dates of files no longer listed
    // are dropped.
    if (row.path.empty() || kept == m_dates.end()) continue;
    for (std::size_t i = 0; i < kept->second.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(kept->second[i]);
    }
    text += '\t' + row.path + std::string(kLineBreak);
  }
  // With nothing to write, the old file stays.
  if (text.empty()) return false;
  return WriteFileAtomically(file, ByteString(text.begin(), text.end()), options);
}

std::vector<int> LibraryList::Filter(std::string_view text) const {
  const OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return {};
  // FilterByName works on row numbers and reads each entry's name through the lambda.
  return FilterByName(library->entries.size(), [&](std::size_t i) { return EntryName(m_kind, library->entries[i]); }, text);
}

void LibraryList::ReadSettings(const std::filesystem::path& file) {
  const auto bytes = ReadFileUpTo(file, kLargestSettingsFile);
  if (!bytes) return;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each path becomes a row at the end, not current and not read until selected.
    if (!line.empty()) AddBottom(line);
  }
}

bool LibraryList::WriteSettings(const std::filesystem::path& file, const AtomicWriteOptions& options) const {
  std::string text;
  for (const OpenLibrary& row : m_rows) {
    // Rows without a path are not written.
    if (!row.path.empty()) text += row.path + std::string(kLineBreak);
  }
  if (text.empty()) return false;
  const ByteString bytes(text.begin(), text.end());
  return WriteFileAtomically(file, bytes, options);
}

}  // namespace patchora
