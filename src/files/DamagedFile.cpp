#include "files/DamagedFile.h"

#include <system_error>

namespace patchora {

std::string KeepDamagedCopy(const std::filesystem::path& path, std::string_view why, std::string_view after) {
  std::filesystem::path copy = path;
  copy += kDamagedSuffix;
  std::error_code error;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  std::string text = path.filename().string() + " is damaged (" + std::string(why) + ")";
  if (error) text += " and no copy of it could be kept (" + error.message() + ").";
  else text += ": a copy is kept as " + copy.string() + ".";
  if (!after.empty()) text += " " + std::string(after);
  return text;
}

std::optional<std::string> KeepIfNotOfLength(const std::filesystem::path& path, std::uintmax_t length,
                                             std::string_view after) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  if (!std::filesystem::is_regular_file(path, error)) return KeepDamagedCopy(path, "not a file", after);
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return KeepDamagedCopy(path, error.message(), after);
  if (size == length) return std::nullopt;
  return KeepDamagedCopy(path, std::to_string(size) + " bytes where " + std::to_string(length) + " belong", after);
}

}  // namespace patchora
