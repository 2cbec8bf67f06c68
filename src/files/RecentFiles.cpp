/*
 * Keeps recently used paths grouped by lower-case extension, both the kinds and the paths in each
 * kind ordered most recent first. Add and Remove keep a file listed at most once across all kinds,
 * dropping a kind when its last path goes. Read and Write carry the lists through a tab-separated
 * text file, one line per path, so reading back restores the same order.
 */
#include "files/RecentFiles.h"

#include <algorithm>
#include <sstream>

#include "core/AsciiCase.h"
#include "files/AtomicFile.h"

namespace patchora {
namespace {

// "Bank.RBF" gives "rbf"; a path without an extension gives the empty kind.
std::string ExtensionOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return LowerAscii(extension);
}

// equivalent() only matches files that exist, so a lexical comparison still matches a listed file
// that has been deleted, for example "a/./b.rbf" and "a/b.rbf".
bool SameFile(const std::string& listed, const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::equivalent(listed, path, error) && !error) return true;
  return std::filesystem::path(listed).lexically_normal() == path.lexically_normal();
}

}  // namespace

void RecentFiles::Add(const std::filesystem::path& path) {
  // Removing first makes a listed file move instead of appearing twice; it may also drop its kind,
  // which the lines below then make anew.
  Remove(path);
  const std::string extension = ExtensionOf(path);
  auto kind = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const Kind& k) { return k.extension == extension; });
  Kind entry = kind != m_kinds.end() ? std::move(*kind) : Kind{extension, {}};
  if (kind != m_kinds.end()) m_kinds.erase(kind);
  entry.paths.insert(entry.paths.begin(), path.string());
  if (entry.paths.size() > kRecentFilesPerKind) entry.paths.resize(kRecentFilesPerKind);
  // The kind goes to the front so Kinds() follows the latest use.
  m_kinds.insert(m_kinds.begin(), std::move(entry));
}

void RecentFiles::Remove(const std::filesystem::path& path) {
  for (Kind& kind : m_kinds)
    std::erase_if(kind.paths, [&](const std::string& listed) { return SameFile(listed, path); });
  std::erase_if(m_kinds, [](const Kind& kind) { return kind.paths.empty(); });
}

void RecentFiles::Read(const std::filesystem::path& file) {
  m_kinds.clear();
  // A file over the size limit or unreadable leaves the lists empty.
  const auto bytes = ReadFileUpTo(file, kLargestSettingsFile);
  if (!bytes) return;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    // Lines without a tab, or with nothing after it, are skipped; an empty extension is kept.
    if (tab == std::string::npos || tab + 1 >= line.size()) continue;
    const std::string extension = LowerAscii(line.substr(0, tab));
    const std::string path = line.substr(tab + 1);
    auto kind = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const Kind& k) { return k.extension == extension; });
    if (kind == m_kinds.end()) kind = m_kinds.insert(m_kinds.end(), Kind{extension, {}});
    // Kinds keep file order; paths past the eighth of a kind are dropped.
    if (kind->paths.size() < kRecentFilesPerKind) kind->paths.push_back(path);
  }
}

bool RecentFiles::Write(const std::filesystem::path& file) const {
  std::string text;
  for (const Kind& kind : m_kinds)
    for (const std::string& path : kind.paths)
      if (path.find_first_of("\t\r\n") == std::string::npos) text += kind.extension + '\t' + path + '\n';
  return WriteFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace patchora
