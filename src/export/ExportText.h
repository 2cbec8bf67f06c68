#pragma once
// Small text helpers shared by the sequencer exports and listings.
#include <string>
#include <string_view>

#include "core/BlockSizes.h"

namespace patchora {

inline constexpr std::string_view kLineEnd = "\r\n";

// A stored name as the exports write it: characters of code 0 become blanks and a name shorter
// than `length` (a block never received) is padded with blanks; nothing else changes.
std::string ExportName(std::string_view name, std::size_t length = kNameLength);

// `value` with at least `digits` digits, zero-padded ("001").
std::string ZeroPadded(int value, int digits);

// Appends `line` and a line end.
void AppendLine(std::string& out, std::string_view line = {});

}  // namespace patchora
