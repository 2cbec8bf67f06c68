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
  if (m_closed || m_pending) return;
  m_pending = true;
  m_timer = m_clock.StartTimer(kJournalDelay, [this] { Flush(); });
}

void SessionJournal::Flush() {
  if (!m_pending) return;
  m_clock.StopTimer(m_timer);
  m_pending = false;
  Write();
}

void SessionJournal::Write() {
  m_lastWriteOk = WriteFileAtomically(m_path, BuildFileImage(m_model.image(), "rbf"));
}

void SessionJournal::Close() {
  if (m_pending) m_clock.StopTimer(m_timer);
  m_pending = false;
  m_closed = true;
  std::error_code ignored;
  std::filesystem::remove(m_path, ignored);
}

std::optional<JournalFound> SessionJournal::Find(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kJournalFileName;
  auto image = ReadFileUpTo(path, kBufferImageLength);
  if (!image || image->size() != kBufferImageLength) return std::nullopt;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return JournalFound{std::move(*image), written};
}

void SessionJournal::Remove(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove(folder / kJournalFileName, ignored);
}

}  // namespace patchora
