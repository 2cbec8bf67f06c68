/*
 * Converts between text and the fixed-length name fields inside blocks; NameAt returns the stored
 * bytes as they are, without cleaning them.
 */
#include "core/Names.h"

#include "core/BlockSizes.h"

namespace patchora {

std::string CleanName(std::string_view text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (char c : text) {
    // The loop stops once the field is full, so longer text is cut off.
    if (out.size() == length) break;
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u >= 32 && u <= 126 ? c : ' ');
  }
  // Short or empty text is padded with blanks: "Piano" at length 12 gains seven blanks.
  out.resize(length, ' ');
  return out;
}

bool SetName(ByteString& block, std::size_t offset, std::string_view text) {
  if (block.size() < offset + kNameLength) return false;
  const std::string name = CleanName(text, kNameLength);
  for (std::size_t i = 0; i < kNameLength; ++i) block[offset + i] = static_cast<std::uint8_t>(name[i]);
  return true;
}

std::string NameAt(const ByteString& block, std::size_t offset) {
  if (block.size() < offset + kNameLength) return {};
  return std::string(block.begin() + static_cast<std::ptrdiff_t>(offset),
                     block.begin() + static_cast<std::ptrdiff_t>(offset + kNameLength));
}

}  // namespace patchora
