#pragma once
// File names as the command line prints them, one sound or file per line: a name may hold
// any byte but the separator, so control characters are written as escapes (\n, \t, \r,
// \xNN) and a backslash is doubled. A name without them is printed as it is.
#include <filesystem>
#include <string>
#include <string_view>

namespace patchora::cli {

std::string EscapedName(std::string_view name);
inline std::string EscapedPath(const std::filesystem::path& path) { return EscapedName(path.string()); }

}  // namespace patchora::cli
