#include "files/SessionJournal.h"

#include <system_error>

#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"

namespace patchora {

SessionJournal::SessionJournal(EditModel& model, Scheduler& clock, std::filesystem::path folder)
    : m_model(model), m_clock(clock), m_path(std::move(folder) / kJournalFileName) {
  m_watch = m_model.Observe([this](const Change& change) {
    if (change.kind == Change::Kind::Bytes) Changed();
  });
}

SessionJournal::~SessionJournal() {
  if (m_pending) m_clock.StopTimer(m_timer);
}

void SessionJournal::Changed() {
  m_bufferChanged = true;
  StartTimer();
}

void SessionJournal::StartTimer() {
  if (m_closed || m_pending) return;
  m_pending = true;
  m_timer = m_clock.StartTimer(kJournalDelay, [this] { Flush(); });
}

void SessionJournal::Keep(const std::string& name, std::function<ByteString()> contents) {
  if (!contents) {
    // The giver goes (its window ends); what was written stays for the next start.
    m_kept.erase(name);
    return;
  }
  m_kept[name].contents = std::move(contents);
  Touch(name);
}

void SessionJournal::Touch(const std::string& name) {
  const auto kept = m_kept.find(name);
  if (kept == m_kept.end() || m_closed) return;
  kept->second.changed = true;
  StartTimer();
}

void SessionJournal::Flush() {
  if (!m_pending) return;
  m_clock.StopTimer(m_timer);
  m_pending = false;
  Write();
}

void SessionJournal::Write() {
  bool ok = true;
  if (m_bufferChanged) {
    m_bufferChanged = false;
    ok = WriteFileAtomically(m_path, BuildFileImage(m_model.image(), "rbf"));
  }
  for (auto& [name, kept] : m_kept) {
    if (!kept.changed) continue;
    kept.changed = false;
    const std::filesystem::path file = m_path.parent_path() / (name + std::string(kJournalExtension));
    const ByteString bytes = kept.contents ? kept.contents() : ByteString();
    if (bytes.empty()) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    } else if (!WriteFileAtomically(file, bytes)) {
      ok = false;
      kept.changed = true;  // tried again with the next change
    }
  }
  if (!ok) m_bufferChanged = true;
  m_lastWriteOk = ok;
}

void SessionJournal::Close() {
  if (m_pending) m_clock.StopTimer(m_timer);
  m_pending = false;
  m_closed = true;
  Remove(m_path.parent_path());
}

namespace {

// The further journal files in `folder`, by name.
std::vector<std::pair<std::string, std::filesystem::path>> KeptFiles(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    const std::string name = file.filename().string();
    if (file.extension() != kJournalExtension || name == kJournalFileName) continue;
    files.emplace_back(file.stem().string(), file);
  }
  return files;
}

}  // namespace

std::optional<JournalFound> SessionJournal::Find(const std::filesystem::path& folder) {
  JournalFound found;
  bool any = false;
  const auto note = [&](const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return false;
    if (!any || written > found.written) found.written = written;
    any = true;
    return true;
  };
  const std::filesystem::path path = folder / kJournalFileName;
  if (auto image = ReadFileUpTo(path, kBufferImageLength); image && image->size() == kBufferImageLength && note(path))
    found.image = std::move(*image);
  for (const auto& [name, file] : KeptFiles(folder)) {
    auto bytes = ReadFileUpTo(file, kLargestLibraryFile);
    if (bytes && !bytes->empty() && note(file)) found.kept[name] = std::move(*bytes);
  }
  if (!any) return std::nullopt;
  return found;
}

void SessionJournal::Remove(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove(folder / kJournalFileName, ignored);
  for (const auto& kept : KeptFiles(folder)) std::filesystem::remove(kept.second, ignored);
}

}  // namespace patchora
