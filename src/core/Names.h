#pragma once
// Fixed 12-character name fields inside blocks.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/BlockSizes.h"
#include "core/ByteString.h"

namespace patchora {

// A name as it may go to the instrument: every character outside printable ASCII (32-126)
// becomes a blank, then the text is cut or padded with blanks to `length` characters.
std::string CleanName(std::string_view text, std::size_t length = kNameLength);

// Writes `text` as a fixed 12-character field at `offset` of `block` (0 for a performance
// common, 4 for a tone, 2 for drum block 0). A block too short for the field is left alone;
// returns whether the name was written.
bool SetName(ByteString& block, std::size_t offset, std::string_view text);

// The 12 name characters at `offset`; empty when the block is too short to hold them.
std::string NameAt(const ByteString& block, std::size_t offset);

}  // namespace patchora
