/*
 * Vets outgoing messages and hands them to a MessageOutput, wrapping parameter values in a DT1
 * first.
 */
#include "core/Send.h"

#include "core/SysexCodec.h"

namespace patchora {

bool SendSysex(MessageOutput& out, const ByteString& message) {
  if (message.empty()) return false;
  // F0 and F7 pass wherever they stand, so several messages can go as one string.
  for (auto b : message)
    if (b > kMaxDataByte && b != kSysexStart && b != kSysexEnd) return false;
  out.SendSysexBytes(message);
  return true;
}

bool SendParameter(MessageOutput& out, std::uint8_t deviceId, const SysexAddress& address, const ByteString& value) {
  if (value.empty()) return false;
  return SendSysex(out, BuildDt1(deviceId, address, value));
}

void SendChannelMessage(MessageOutput& out, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // Data bytes are masked, not refused: 85h goes out as 05h.
  out.SendShortMessage(status, data1 & kMaxDataByte, data2 & kMaxDataByte);
}

}  // namespace patchora
