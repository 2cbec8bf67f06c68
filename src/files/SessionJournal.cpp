/*
 * Mirrors the edit buffer and any registered further contents into journal files, written by a
 * one-shot timer that collects every change within kJournalDelay into a single write. Model byte
 * changes and Touch set changed flags and start the timer; Flush or the timer runs Write, which
 * writes only what is flagged. After Close nothing is written and the files are gone. Find and
 * Remove work on a folder without an instance: Find checks each file and sets damaged ones aside.
 */
#include "files/SessionJournal.h"

#include <system_error>

#include "files/AtomicFile.h"
#include "files/DamagedFile.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"

namespace patchora {

SessionJournal::SessionJournal(EditModel& model, Scheduler& clock, std::filesystem::path folder)
    : m_model(model), m_clock(clock), m_path(std::move(folder) / kJournalFileName) {
  // Only byte changes mark the buffer; the subscription lives as long as m_watch.
  m_watch = m_model.Observe([this](const Change& change) {
    if (change.kind == Change::Kind::Bytes) Changed();
  });
}

SessionJournal::~SessionJournal() {
  // The timer's callback holds this, so it is stopped before the object goes.
  if (m_pending) m_clock.StopTimer(m_timer);
}

void SessionJournal::Changed() {
  m_bufferChanged = true;
  StartTimer();
}

void SessionJournal::StartTimer() {
  // At most one timer is pending, so further changes within the delay share its write.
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
  // operator[] adds the name when it is new; Touch then flags it so the new giver's bytes are
  // written.
  m_kept[name].contents = std::move(contents);
  Touch(name);
}

void SessionJournal::Touch(const std::string& name) {
  const auto kept = m_kept.find(name);
  // Unknown names and anything after Close are ignored.
  if (kept == m_kept.end() || m_closed) return;
  kept->second.changed = true;
  StartTimer();
}

void SessionJournal::Flush() {
  if (!m_pending) return;
  // Flush may run before the timer fires, so the timer is stopped to avoid a second write.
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
    // Empty contents mean nothing to keep, so the file is deleted instead of written empty.
    if (bytes.empty()) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    } else if (!WriteFileAtomically(file, bytes)) {
      ok = false;
      // No timer is started here, so the retry waits for the next change or Touch.
      kept.changed = true;  // tried again with the next change
    }
  }
  // Any failure flags the buffer as well, so the next write rewrites it too.
  if (!ok) m_bufferChanged = true;
  m_lastWriteOk = ok;
}

void SessionJournal::Close() {
  if (m_pending) m_clock.StopTimer(m_timer);
  m_pending = false;
  m_closed = true;
  // Removes every journal file in the folder, including names not kept this run.
  Remove(m_path.parent_path());
}

namespace {

// The further journal files in `folder`, by name.
std::vector<std::pair<std::string, std::filesystem::path>> KeptFiles(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::error_code error;
  // Uses error codes, so a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    const std::string name = file.filename().string();
    // The buffer's own file is skipped; "lib-1.journal" is listed as "lib-1".
    if (file.extension() != kJournalExtension || name == kJournalFileName) continue;
    files.emplace_back(file.stem().string(), file);
  }
  return files;
}

}  // namespace

namespace {

constexpr std::string_view kNotOffered = "It is not offered back.";

// Why a buffer journal's bytes are no whole, sound buffer image (empty when they are one).
std::string BufferJournalTrouble(const std::optional<ByteString>& bytes, ReadRefusal refusal) {
  if (!bytes) return refusal == ReadRefusal::TooLong ? "longer than an edit buffer" : "it cannot be read";
  // Only the exact buffer image length is accepted; a file of any other length is refused.
  if (bytes->size() != kBufferImageLength)
    return std::to_string(bytes->size()) + " bytes where " + std::to_string(kBufferImageLength) + " belong";
  Instrument scratch;
  // The image is loaded into a throwaway Instrument to test it; its messages are discarded.
  const DataFileLoadResult result = LoadDataImage(*bytes, scratch, [](std::span<const std::uint8_t>) {});
  if (!result.loaded) return DescribeNotLoaded(result);
  if (result.passedOver > 0) return std::to_string(result.passedOver) + " unsound messages";
  return {};
}

}  // namespace

JournalFound SessionJournal::Find(const std::filesystem::path& folder, const JournalContentsCheck& check) {
  JournalFound found;
  bool any = false;
  // Keeps the latest write time; a file whose time cannot be read is not offered.
  const auto note = [&](const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return false;
    if (!any || written > found.written) found.written = written;
    any = true;
    return true;
  };
  // A damaged journal file is copied aside and goes: it is told once, never offered.
  const auto setAside = [&](const std::filesystem::path& file, const std::string& why) {
    found.damaged.push_back(KeepDamagedCopy(file, why, kNotOffered));
    std::filesystem::path copy = file;
    copy += kDamagedSuffix;
    std::error_code error;
    // The original is deleted only after its copy exists, so a failed copy leaves the file where
    // it was.
    if (std::filesystem::exists(copy, error)) std::filesystem::remove(file, error);
  };
  std::error_code error;
  const std::filesystem::path path = folder / kJournalFileName;
  if (std::filesystem::exists(path, error)) {
    ReadRefusal refusal = ReadRefusal::None;
    // The limit is the image length, so a longer file is refused as TooLong before being read.
    auto image = ReadFileUpTo(path, kBufferImageLength, &refusal);
    if (const std::string why = BufferJournalTrouble(image, refusal); !why.empty()) setAside(path, why);
    else if (note(path)) found.image = std::move(*image);
  }
  for (const auto& [name, file] : KeptFiles(folder)) {
    ReadRefusal refusal = ReadRefusal::None;
    auto bytes = ReadFileUpTo(file, kLargestLibraryFile, &refusal);
    std::string why;
    // Kept contents are refused when unreadable, too long, empty or failing check.
    if (!bytes) why = refusal == ReadRefusal::TooLong ? "longer than any library" : "it cannot be read";
    else if (bytes->empty()) why = "it is empty";
    else if (check) why = check(name, *bytes);
    if (!why.empty()) setAside(file, why);
    else if (note(file)) found.kept[name] = std::move(*bytes);
  }
  return found;
}

void SessionJournal::Remove(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove(folder / kJournalFileName, ignored);
  for (const auto& kept : KeptFiles(folder)) std::filesystem::remove(kept.second, ignored);
}

}  // namespace patchora
