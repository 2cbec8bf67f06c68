/*
 * Checks a typed name and renames a library file to that name plus "._bl" in the same folder,
 * refusing to replace any existing file.
 */
#include "library/LibraryFileRename.h"

#include <string>
#include <system_error>

namespace patchora {

bool IsPlainFileName(std::string_view name) {
  if (name.empty()) return false;
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  // Refuses any name holding "..", even one inside it such as "a..b".
  return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> RenameLibraryFile(const std::filesystem::path& file, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::filesystem::path target = file.parent_path() / (std::string(name) + "._bl");
  // Renaming to the current name succeeds with nothing done.
  if (target == file) return target;
  // Renaming over another library would lose it without a word.
  if (std::filesystem::exists(target, error)) return std::nullopt;
  std::filesystem::rename(file, target, error);
  if (error) return std::nullopt;
  return target;
}

}  // namespace patchora
