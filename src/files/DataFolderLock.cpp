#include "files/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace patchora {

namespace {

// The first line of a lock file is its holder's process id, the second its program name.
std::string ReadHolder(int fd) {
  char text[256] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return {};
  std::string_view content(text, static_cast<std::size_t>(got));
  const auto firstEnd = content.find('\n');
  if (firstEnd == std::string_view::npos) return {};
  content.remove_prefix(firstEnd + 1);
  return std::string(content.substr(0, content.find('\n')));
}

bool IsReadOnlyError(int error) { return error == EACCES || error == EROFS || error == EPERM; }

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder, std::string program)
    : m_folder(std::move(folder)), m_program(std::move(program)) {}

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLockState DataFolderLock::Acquire() {
  if (IsHeld()) return DataFolderLockState::Held;
  m_holder.clear();
  m_error.clear();
  const std::filesystem::path path = m_folder / kDataFolderLockFileName;
  if (m_fd < 0) {
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder where the lock file can be neither created nor opened for writing keeps nothing.
    if (m_fd < 0) {
      const int error = errno;
      m_error = std::strerror(error);
      return IsReadOnlyError(error) ? DataFolderLockState::ReadOnly : DataFolderLockState::Failed;
    }
  }
  if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      m_holder = ReadHolder(m_fd);
      return DataFolderLockState::Busy;
    }
    m_error = std::strerror(error);
    close(m_fd);
    m_fd = -1;
    return DataFolderLockState::Failed;
  }
  m_held = true;
  const std::string content = std::to_string(getpid()) + "\n" + m_program + "\n";
  // The content only names the holder for a refused process; the lock itself is the flock.
  if (ftruncate(m_fd, 0) == 0) (void)!pwrite(m_fd, content.data(), content.size(), 0);
  return DataFolderLockState::Held;
}

void DataFolderLock::Release() {
  if (m_fd < 0) return;
  if (m_held) flock(m_fd, LOCK_UN);
  close(m_fd);
  m_fd = -1;
  m_held = false;
}

}  // namespace patchora
