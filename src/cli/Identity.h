#pragma once
// Reading the instrument's answer to the universal identity request.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace patchora::cli {

struct IdentityInfo {
  std::string caption;                  // "MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 16"
  std::optional<std::uint8_t> deviceId;  // set when the reply comes from an RS-5/9
};

// Empty for a message that is no identity reply (F0 7E dev 06 02 ... F7).
std::optional<IdentityInfo> ReadIdentityReply(std::span<const std::uint8_t> message);

}  // namespace patchora::cli
