#pragma once
// The folder a library window showed at the end of the previous run, kept as the first line
// of a small text file in the data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace patchora {

// The first line of the file without the blanks around it; empty when the file is missing
// or cannot be read.
std::string ReadRememberedFolder(const std::filesystem::path& file);
// Writes `folder` and a line break as the whole file; false when it could not be written.
bool WriteRememberedFolder(const std::filesystem::path& file, std::string_view folder);

}  // namespace patchora
