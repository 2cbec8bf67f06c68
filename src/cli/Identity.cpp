/*
 * Parses a universal identity reply into a caption and, for an RS-5/9, its device ID. A message
 * shorter than 15 bytes or without F0 7E, 06 02 and a final F7 is rejected; any other manufacturer
 * or family still yields an IdentityInfo, with no device ID and a caption of "MIDI OK - " plus
 * whatever was recognized.
 */
#include "cli/Identity.h"

namespace patchora::cli {

namespace {
constexpr std::size_t kIdentityReplyLength = 15;
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::uint8_t kGeneralInformation = 0x06;
constexpr std::uint8_t kIdentityReplyId = 0x02;
constexpr std::uint8_t kRolandId = 0x41;
constexpr std::uint8_t kRsFamily = 0x3C;
constexpr std::size_t kDeviceByte = 2;
constexpr std::size_t kManufacturerByte = 5;
constexpr std::size_t kFamilyByte = 6;
constexpr std::size_t kVersionByte = 10;
}  // namespace

std::optional<IdentityInfo> ReadIdentityReply(std::span<const std::uint8_t> m) {
  if (m.size() < kIdentityReplyLength || m[0] != 0xF0 || m[1] != kUniversalNonRealTime ||
      m[3] != kGeneralInformation || m[4] != kIdentityReplyId || m.back() != 0xF7)
    return std::nullopt;
  IdentityInfo info;
  std::string text;
  if (m[kManufacturerByte] == kRolandId) {
    text = "Roland ";
    if (m[kFamilyByte] == kRsFamily) {
      info.deviceId = m[kDeviceByte];
      // Each of the four version bytes prints in decimal, so bytes 1, 0, 2, 0 read "10.20".
      const auto v = [&](std::size_t i) { return std::to_string(m[kVersionByte + i]); };
      text += "RS-5/9 Soft Ver." + v(0) + v(1) + "." + v(2) + v(3) + " ***** Dev. ID: " +
              std::to_string(m[kDeviceByte]);
    }
  }
  info.caption = "MIDI OK - " + text;
  return info;
}

}  // namespace patchora::cli
