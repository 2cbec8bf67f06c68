/*
 * Keeps the list of library folders as text in the data folder, one path a line. Each change reads
 * the whole list, edits it in memory and writes it back whole with WriteFileAtomically. Paths are
 * compared in their Normal form, so the same folder written two ways is listed only once.
 */
#include "files/LibraryFolders.h"

#include <algorithm>
#include <string>

#include "files/AtomicFile.h"

namespace patchora {

namespace fs = std::filesystem;

namespace {

fs::path FileOf(const fs::path& dataFolder) { return dataFolder / kLibraryFoldersFileName; }

// The same folder however it was written: made absolute, ".." and "." resolved, no trailing
// separator.
fs::path Normal(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error);
  // If the path cannot be made absolute, it is used as given and still normalized.
  if (error) absolute = folder;
  absolute = absolute.lexically_normal();
  // A trailing separator leaves an empty filename; taking the parent turns "/a/b/" into "/a/b".
  // The root "/" stays as it is.
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

std::vector<fs::path> ReadLibraryFolders(const fs::path& dataFolder) {
  std::vector<fs::path> folders;
  const auto bytes = ReadFileUpTo(FileOf(dataFolder), kLargestSettingsFile);
  if (!bytes) return folders;
  std::string line;
  const auto take = [&] {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) {
      const fs::path folder = Normal(line);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    line.clear();
  };
  for (const std::uint8_t byte : *bytes) {
    if (byte == '\n')
      take();
    else
      line.push_back(static_cast<char>(byte));
  }
  // Takes the last line even when the file does not end in a newline.
  take();
  return folders;
}

bool WriteLibraryFolders(const fs::path& dataFolder, const std::vector<fs::path>& folders) {
  std::string text;
  // Writes each path as it is given. Only Add normalizes a new entry before writing.
  for (const fs::path& folder : folders) text += folder.string() + "\n";
  return WriteFileAtomically(FileOf(dataFolder),
                             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AddLibraryFolder(const fs::path& dataFolder, const fs::path& folder) {
  auto folders = ReadLibraryFolders(dataFolder);
  const fs::path normal = Normal(folder);
  // Compared in normal form, so "/a/b/" is found when "/a/b" is listed.
  if (std::find(folders.begin(), folders.end(), normal) != folders.end()) return false;
  folders.push_back(normal);
  return WriteLibraryFolders(dataFolder, folders);
}

bool RemoveLibraryFolder(const fs::path& dataFolder, const fs::path& folder) {
  auto folders = ReadLibraryFolders(dataFolder);
  // The list was normalized on reading, so the folder is normalized too before the search.
  const auto it = std::find(folders.begin(), folders.end(), Normal(folder));
  if (it == folders.end()) return false;
  folders.erase(it);
  return WriteLibraryFolders(dataFolder, folders);
}

}  // namespace patchora
