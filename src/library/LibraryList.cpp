#include "library/LibraryList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/AsciiCase.h"
#include "core/LineBreak.h"
#include "library/ListOperations.h"

namespace patchora {

std::string LibraryList::NewLibraryName() const {
  return m_kind == EntryKind::Performance ? "New Performance Library" : "New Tone Library";
}

OpenLibrary* LibraryList::CurrentLibrary() {
  return m_current >= 0 && m_current < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(m_current)]
                                                                       : nullptr;
}

const OpenLibrary* LibraryList::CurrentLibrary() const { return const_cast<LibraryList*>(this)->CurrentLibrary(); }

int LibraryList::AddTop(const std::string& path) {
  OpenLibrary row{path.empty() ? NewLibraryName() : LibraryNameOf(path), path, m_nextId++, {}, {}};
  m_rows.insert(m_rows.begin(), std::move(row));
  m_current = 0;
  return 0;
}

void LibraryList::AddBottom(const std::string& path) {
  m_rows.push_back(OpenLibrary{LibraryNameOf(path), path, m_nextId++, {}, {}});
}

bool LibraryList::Select(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  m_current = row;
  OpenLibrary& library = m_rows[static_cast<std::size_t>(row)];
  if (library.path.empty() || !library.entries.empty()) return true;
  const auto bytes = ReadFileUpTo(library.path, kLargestLibraryFile);
  if (!bytes) return false;
  library.entries = ReadEntries(m_kind, *bytes);
  library.history.Clear();
  return true;
}

void LibraryList::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  m_rows.erase(m_rows.begin() + row);
  m_current = -1;
}

int LibraryList::RowOfFile(const std::filesystem::path& path) const {
  for (std::size_t row = 0; row < m_rows.size(); ++row) {
    const std::string& listed = m_rows[row].path;
    if (listed.empty()) continue;
    std::error_code error;
    if (std::filesystem::equivalent(listed, path, error) && !error) return static_cast<int>(row);
    if (std::filesystem::path(listed).lexically_normal() == path.lexically_normal()) return static_cast<int>(row);
  }
  return -1;
}

bool LibraryList::Load(const std::filesystem::path& path) {
  if (const int listed = RowOfFile(path); listed >= 0) {
    // Its entries in memory (unsaved changes included) stay as they are.
    Select(listed);
    return true;
  }
  const auto bytes = ReadFileUpTo(path, kLargestLibraryFile);
  if (!bytes || bytes->empty()) return false;
  std::vector<ByteString> entries = ReadEntries(m_kind, *bytes);
  if (entries.empty()) return false;
  AddTop(path.string());
  m_rows.front().entries = std::move(entries);
  return true;
}

LibraryList::LoadOutcome LibraryList::LoadChosen(const std::filesystem::path& path) {
  LoadOutcome outcome;
  outcome.alreadyListed = RowOfFile(path) >= 0;
  outcome.loaded = Load(path);
  if (outcome.loaded) return outcome;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
    outcome.message = "Can't find " + std::string(kLineBreak) + path.string();
  return outcome;
}

bool LibraryList::LoadDropped(const std::filesystem::path& path) {
  const auto bytes = ReadFileUpTo(path, kLargestLibraryFile);
  return bytes && AcceptsDroppedLength(m_kind, bytes->size()) && Load(path);
}

bool LibraryList::SaveCurrent(const std::filesystem::path& path, EntryFileFormat format, std::uint8_t deviceId,
                              const AtomicWriteOptions& options) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return false;
  if (!WriteEntryFile(path, m_kind, library->entries, format, deviceId, options)) return false;
  library->path = path.string();
  library->name = LibraryNameOf(path);
  library->history.Clear();
  return true;
}

EntryRange LibraryList::Paste(const std::vector<ByteString>& clip, int selected) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return {};
  std::vector<ByteString> fitting;
  for (const ByteString& entry : clip) {
    if (entry.size() == EntrySize(m_kind)) fitting.push_back(entry);
  }
  auto& entries = library->entries;
  const int size = static_cast<int>(entries.size());
  const int at = size > 0 && selected >= 0 && selected < size - 1 ? selected : size;
  const int count = static_cast<int>(fitting.size());
  if (count > 0) library->history.Splice(entries, static_cast<std::size_t>(at), 0, std::move(fitting));
  return {at, count};
}

std::vector<ByteString> LibraryList::Copy(EntryRange range) const {
  std::vector<ByteString> out;
  const OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return out;
  for (int i = std::max(range.first, 0); i < range.first + range.count && i < static_cast<int>(library->entries.size());
       ++i) {
    out.push_back(library->entries[static_cast<std::size_t>(i)]);
  }
  return out;
}

void LibraryList::Delete(EntryRange range) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr || range.count <= 0) return;
  const auto [first, count] = SelectedRowsSpan(library->entries.size(), range.first, range.first + range.count - 1);
  if (count > 0) library->history.Splice(library->entries, first, count, {});
}

bool LibraryList::Rename(int entry, std::string_view name) {
  OpenLibrary* library = CurrentLibrary();
  if (library == nullptr || entry < 0 || entry >= static_cast<int>(library->entries.size())) return false;
  std::vector<ByteString> renamed{library->entries[static_cast<std::size_t>(entry)]};
  if (!RenameEntry(m_kind, renamed.front(), name)) return false;
  library->history.Splice(library->entries, static_cast<std::size_t>(entry), 1, std::move(renamed));
  return true;
}

bool LibraryList::CanUndo() const {
  const OpenLibrary* library = CurrentLibrary();
  return library != nullptr && library->history.CanUndo();
}

bool LibraryList::CanRedo() const {
  const OpenLibrary* library = CurrentLibrary();
  return library != nullptr && library->history.CanRedo();
}

bool LibraryList::Undo() {
  OpenLibrary* library = CurrentLibrary();
  return library != nullptr && library->history.Undo(library->entries);
}

bool LibraryList::Redo() {
  OpenLibrary* library = CurrentLibrary();
  return library != nullptr && library->history.Redo(library->entries);
}

std::vector<int> LibraryList::Filter(std::string_view text) const {
  const OpenLibrary* library = CurrentLibrary();
  if (library == nullptr) return {};
  return FilterByName(library->entries.size(), [&](std::size_t i) { return EntryName(m_kind, library->entries[i]); }, text);
}

void LibraryList::ReadSettings(const std::filesystem::path& file) {
  const auto bytes = ReadFileUpTo(file, kLargestSettingsFile);
  if (!bytes) return;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) AddBottom(line);
  }
}

bool LibraryList::WriteSettings(const std::filesystem::path& file, const AtomicWriteOptions& options) const {
  std::string text;
  for (const OpenLibrary& row : m_rows) {
    if (!row.path.empty()) text += row.path + std::string(kLineBreak);
  }
  if (text.empty()) return false;
  const ByteString bytes(text.begin(), text.end());
  return WriteFileAtomically(file, bytes, options);
}

}  // namespace patchora
