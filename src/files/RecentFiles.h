#pragma once
// The files loaded or saved last, kept per kind (the file's extension, compared without case)
// for File > Recent Files, and remembered across starts in a small text file of the data
// folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace patchora {

inline constexpr std::size_t kRecentFilesPerKind = 8;
inline constexpr const char* kRecentFilesFileName = "recent.ini";

class RecentFiles {
 public:
  struct Kind {
    std::string extension;            // lower case, without the dot; empty for a file without one
    std::vector<std::string> paths;   // the most recent first, at most kRecentFilesPerKind
  };

  // The file goes to the top of its kind's list (moved there when it was listed already); the
  // oldest of a full list drops out.
  void Add(const std::filesystem::path& path);
  // Takes a file out of the lists (it could not be opened any more).
  void Remove(const std::filesystem::path& path);
  // The kinds in the order their latest file was used, the most recent first.
  const std::vector<Kind>& Kinds() const { return m_kinds; }

  // One line per file: extension, a tab, the path; kinds and files in list order. Reading
  // replaces the lists; a missing or unreadable file leaves them empty.
  void Read(const std::filesystem::path& file);
  bool Write(const std::filesystem::path& file) const;

 private:
  std::vector<Kind> m_kinds;
};

}  // namespace patchora
