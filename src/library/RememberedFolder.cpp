/*
 * Keeps one folder as a single text line. Writing adds a line break and replaces the whole file
 * atomically; reading cuts at the first line feed and trims the blanks around the rest.
 */
#include "library/RememberedFolder.h"

#include <cstdint>
#include <span>

#include "core/LineBreak.h"
#include "files/AtomicFile.h"

namespace patchora {

std::string ReadRememberedFolder(const std::filesystem::path& file) {
  const auto bytes = ReadFileUpTo(file, kLargestSettingsFile);
  if (!bytes) return {};
  std::string line(bytes->begin(), bytes->end());
  line = line.substr(0, line.find('\n'));
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  // The blank set includes \r, so a carriage return left before the line feed is trimmed along
  // with the others. A line of nothing but blanks gives an empty result.
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

bool WriteRememberedFolder(const std::filesystem::path& file, std::string_view folder) {
  const std::string text = std::string(folder) + std::string(kLineBreak);
  return WriteFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace patchora
