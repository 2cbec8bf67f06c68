/*
 * Escapes a name byte by byte so that it prints on one line. Backslash and the three named control
 * characters get short escapes, and every other control byte gets a hex escape.
 */
#include "cli/OutputText.h"

#include <cstdio>

namespace patchora::cli {

std::string EscapedName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    // The cast makes bytes 0x80 and above compare as large values, so they pass through unchanged
    // instead of being taken for control bytes.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace patchora::cli
