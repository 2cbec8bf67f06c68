#pragma once
// One writer per data folder. The windowed program holds the lock while it runs; a command-line
// command that writes the folder (received banks, the demo files) holds it while it works. The
// lock is an advisory lock on the folder's lock file, so the system releases it when its holder
// ends for any reason: a crashed run leaves nothing stale behind.
#include <filesystem>
#include <string>
#include <string_view>

namespace patchora {

inline constexpr std::string_view kDataFolderLockFileName = "Patchora.lock";
// The names the two programs write into the lock file.
inline constexpr std::string_view kProgramLockName = "patchora";
inline constexpr std::string_view kCommandLineLockName = "patchora-cli";

enum class DataFolderLockState {
  Held,       // this object holds the lock
  Busy,       // another live process holds it (see Holder())
  ReadOnly,   // the folder cannot be written: nothing can be kept there
  Failed,     // the lock file could not be opened for another reason (see Error())
};

class DataFolderLock {
 public:
  // `program` is written into the lock file so that a refused process can say who holds it.
  DataFolderLock(std::filesystem::path folder, std::string program);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Tries once, without waiting. Calling it again while held keeps the lock.
  DataFolderLockState Acquire();
  // Gives the lock up (also done by the destructor).
  void Release();

  bool IsHeld() const { return m_fd >= 0 && m_held; }
  // The program named in the lock file by its holder ("patchora", "patchora-cli"), when Busy.
  const std::string& Holder() const { return m_holder; }
  // The system's text for the failure, when ReadOnly or Failed.
  const std::string& Error() const { return m_error; }
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
  std::string m_program;
  std::string m_holder;
  std::string m_error;
  int m_fd = -1;
  bool m_held = false;
};

}  // namespace patchora
