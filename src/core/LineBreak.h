#pragma once
// The line break of every text the program shows in its message window and writes into its
// messages: carriage return and line feed.
#include <string_view>

namespace patchora {

inline constexpr std::string_view kLineBreak = "\r\n";

}  // namespace patchora
