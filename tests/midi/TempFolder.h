/*
 * Gives each test a directory of its own, created with a unique name under the system temp
 * directory and deleted with everything in it when the object is destroyed. Copying is deleted, so
 * only one object owns the directory.
 */
#pragma once
// A fresh folder for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace patchora::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "patchora-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. If it fails, m_path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace patchora::test
