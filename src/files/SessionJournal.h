#pragma once
// The edit buffer kept safe between saves: within a second of every change the buffer's image
// is written (atomically) to the data folder's journal file, and a clean exit removes it. A
// journal found at start is what a run that ended without its exit (a crash, a power cut, a
// killed process) left behind, and is offered back. Further contents (the unsaved libraries)
// are kept the same way, each in a journal file of its own name.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Scheduler.h"
#include "model/EditModel.h"

namespace patchora {

inline constexpr std::string_view kJournalFileName = "buffer.journal";
inline constexpr std::string_view kJournalExtension = ".journal";
inline constexpr Micros kJournalDelay = std::chrono::seconds(1);

// What a previous run left: the buffer's image (an RS buffer file's bytes; empty when the
// buffer was not changed), the further contents by name, and when the last was written.
// Journal files that are damaged are not among them: each is kept aside as NAME.damaged and
// told in `damaged`.
struct JournalFound {
  ByteString image;
  std::filesystem::file_time_type written;
  std::map<std::string, ByteString> kept;
  std::vector<std::string> damaged;
  // Whether there is anything to offer back.
  bool HasSession() const { return !image.empty() || !kept.empty(); }
};

// Why the further contents kept under `name` are unsound (empty when they are sound).
using JournalContentsCheck = std::function<std::string(const std::string& name, std::span<const std::uint8_t> bytes)>;

class SessionJournal {
 public:
  // Starts watching `model` at once; what it holds now counts as kept.
  SessionJournal(EditModel& model, Scheduler& clock, std::filesystem::path folder);
  ~SessionJournal();
  SessionJournal(const SessionJournal&) = delete;
  SessionJournal& operator=(const SessionJournal&) = delete;

  // Keeps further contents under `name` (letters, digits and '-'): `contents` gives their bytes
  // whenever Touch says they changed; empty bytes remove the file. Replaces an earlier giver
  // of the same name; an empty giver forgets the name and leaves its file as it is.
  void Keep(const std::string& name, std::function<ByteString()> contents);
  void Touch(const std::string& name);

  // Writes a pending change now.
  void Flush();
  // The session ended cleanly (the buffer is saved): the journal goes, and nothing more is
  // written.
  void Close();
  // False when the last write failed (a full disk): the next change tries again.
  bool LastWriteSucceeded() const { return m_lastWriteOk; }

  // The journal a previous run left in `folder`: a whole, sound buffer image and the further
  // contents `check` finds sound (all non-empty ones without a check). A damaged journal file
  // is copied aside and removed, and said so in `damaged`.
  static JournalFound Find(const std::filesystem::path& folder, const JournalContentsCheck& check = {});
  static void Remove(const std::filesystem::path& folder);

 private:
  void Changed();
  void StartTimer();
  void Write();

  EditModel& m_model;
  Scheduler& m_clock;
  std::filesystem::path m_path;
  Subscription m_watch;
  Scheduler::TimerId m_timer = 0;
  bool m_pending = false;
  bool m_bufferChanged = false;
  struct Kept {
    std::function<ByteString()> contents;
    bool changed = false;
  };
  std::map<std::string, Kept> m_kept;
  bool m_closed = false;
  bool m_lastWriteOk = true;
};

}  // namespace patchora
