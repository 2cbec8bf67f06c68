/*
 * Gives a likely reason for a failed write by testing, in order: whether the folder exists,
 * whether a folder has the file's name, and, on POSIX systems, whether the folder is writable.
 * Otherwise it suggests a full disk.
 */
#include "files/WriteFailure.h"

#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace patchora {

std::string WhyNotWritten(const std::filesystem::path& path) {
  const std::string lead = "The file could not be written: ";
  std::error_code ec;
  // A bare file name is tested against the current folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) return lead + "the folder does not exist.";
  if (std::filesystem::is_directory(path, ec)) return lead + "a folder of that name is there.";
#if defined(__unix__) || defined(__APPLE__)
  if (::access(folder.c_str(), W_OK) != 0) return lead + "there is no right to write in the folder.";
#endif
  return lead + "the disk may be full.";
}

}  // namespace patchora
