/*
 * Text helpers for the exports: names with code 0 blanked and padded to a width, zero-padded
 * numbers, and lines that each end in CR LF.
 */
#include "export/ExportText.h"

#include <algorithm>

namespace patchora {

std::string ExportName(std::string_view name, std::size_t length) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\0', ' ');
  if (out.size() < length) out.resize(length, ' ');
  return out;
}

std::string ZeroPadded(int value, int digits) {
  std::string text = std::to_string(value);
  // A value already as wide as digits is left as it is: 7 with 3 gives 007, and 1234 with 3 stays
  // 1234.
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

}  // namespace patchora
