#pragma once
// The library folders: folders beyond the data folder whose sounds the catalogue indexes,
// kept as a setting in a small text file of the data folder (one folder a line), so that the
// windowed program and the command line index the same folders, and a catalogue rebuilt from
// the files keeps them.
#include <filesystem>
#include <vector>

namespace patchora {

inline constexpr const char* kLibraryFoldersFileName = "folders.ini";

// The folders in the data folder's settings file, in the order they were added; none when the
// file is missing or unreadable. Empty lines and repeats are passed over.
std::vector<std::filesystem::path> ReadLibraryFolders(const std::filesystem::path& dataFolder);
// Writes the list whole (an empty list leaves an empty file). False when it could not.
bool WriteLibraryFolders(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& folders);
// Adds a folder at the end (false when it is listed already or could not be written) or takes
// one out (false when it was not listed or could not be written).
bool AddLibraryFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& folder);
bool RemoveLibraryFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& folder);

}  // namespace patchora
