#pragma once
// Renaming a buffer library file inside its own folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace patchora {

// True when a typed file name stays inside its folder: not empty, no path separator ("/" or
// "\"), no "..", no drive colon.
bool IsPlainFileName(std::string_view name);

// Gives `file` the name `name` + "._bl" in its own folder and returns the new path. Empty when
// the name is refused, the file is missing, another file already has the new name, or the
// rename fails; the file is then untouched.
std::optional<std::filesystem::path> RenameLibraryFile(const std::filesystem::path& file, std::string_view name);

}  // namespace patchora
