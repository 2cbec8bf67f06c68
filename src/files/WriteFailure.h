#pragma once
// Why a file could not be written, in the words the windows show.
#include <filesystem>
#include <string>

namespace patchora {

// Why a write of `path` failed: "The file could not be written: the folder does not exist." (or:
// a folder of that name is there; there is no right to write in the folder; the disk may be
// full).
std::string WhyNotWritten(const std::filesystem::path& path);

}  // namespace patchora
