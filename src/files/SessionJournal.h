#pragma once
// The edit buffer kept safe between saves: within a second of every change the buffer's image
// is written (atomically) to the data folder's journal file, and a clean exit removes it. A
// journal found at start is what a run that ended without its exit (a crash, a power cut, a
// killed process) left behind, and is offered back.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/ByteString.h"
#include "core/Scheduler.h"
#include "model/EditModel.h"

namespace patchora {

inline constexpr std::string_view kJournalFileName = "buffer.journal";
inline constexpr Micros kJournalDelay = std::chrono::seconds(1);

// What a previous run left: the buffer's image (an RS buffer file's bytes) and when it was
// written.
struct JournalFound {
  ByteString image;
  std::filesystem::file_time_type written;
};

class SessionJournal {
 public:
  // Starts watching `model` at once; what it holds now counts as kept.
  SessionJournal(EditModel& model, Scheduler& clock, std::filesystem::path folder);
  ~SessionJournal();
  SessionJournal(const SessionJournal&) = delete;
  SessionJournal& operator=(const SessionJournal&) = delete;

  // Writes a pending change now.
  void Flush();
  // The session ended cleanly (the buffer is saved): the journal goes, and nothing more is
  // written.
  void Close();
  // False when the last write failed (a full disk): the next change tries again.
  bool LastWriteSucceeded() const { return m_lastWriteOk; }

  // The journal a previous run left in `folder`, when there is a readable one.
  static std::optional<JournalFound> Find(const std::filesystem::path& folder);
  static void Remove(const std::filesystem::path& folder);

 private:
  void Changed();
  void Write();

  EditModel& m_model;
  Scheduler& m_clock;
  std::filesystem::path m_path;
  Subscription m_watch;
  Scheduler::TimerId m_timer = 0;
  bool m_pending = false;
  bool m_closed = false;
  bool m_lastWriteOk = true;
};

}  // namespace patchora
