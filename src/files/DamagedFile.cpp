/*
 * Sets a damaged data file aside as NAME.damaged, by copying it or by renaming it, and builds the
 * message that tells the user so. WrongLength gives the reason text for a file whose size is not
 * the expected one.
 */
#include "files/DamagedFile.h"

#include <system_error>

namespace patchora {

std::string KeepDamagedCopy(const std::filesystem::path& path, std::string_view why, std::string_view after) {
  std::filesystem::path copy = path;
  copy += kDamagedSuffix;
  std::error_code error;
  // Errors go to `error` instead of throwing, so a failed copy still yields a message; the
  // original file stays where it is either way.
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  std::string text = path.filename().string() + " is damaged (" + std::string(why) + ")";
  if (error) text += " and no copy of it could be kept (" + error.message() + ").";
  else text += ": a copy is kept as " + copy.string() + ".";
  if (!after.empty()) text += " " + std::string(after);
  return text;
}

SetAside MoveDamagedAside(const std::filesystem::path& path, std::string_view why, std::string_view after) {
  std::filesystem::path aside = path;
  aside += kDamagedSuffix;
  std::error_code error;
  // When the rename fails the file keeps its path, and `placed` then returns that old path.
  std::filesystem::rename(path, aside, error);
  std::string text = path.filename().string() + " is damaged (" + std::string(why) + ")";
  if (error) text += " and could not be moved aside (" + error.message() + ").";
  else text += ": it was moved aside as " + aside.string() + ".";
  if (!after.empty()) text += " " + std::string(after);
  return {text, error ? path : aside};
}

std::optional<std::string> WrongLength(const std::filesystem::path& path, std::uintmax_t length) {
  std::error_code error;
  // exists() also returns false when its own check fails, so an entry that cannot be examined
  // counts as missing and gets no reason.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  // A directory of that name, for example, is reported as not a file.
  if (!std::filesystem::is_regular_file(path, error)) return "not a file";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return error.message();
  if (size == length) return std::nullopt;
  return std::to_string(size) + " bytes where " + std::to_string(length) + " belong";
}

}  // namespace patchora
