#pragma once
// Sending to the instrument: single-parameter changes, whole SysEx strings, channel messages.
#include <cstdint>

#include "core/ByteString.h"
#include "core/MessageOutput.h"
#include "core/SysexAddress.h"

namespace patchora {

// Hands one message or a concatenation of messages to the output. Nothing with a data byte
// above 7Fh between F0 and F7 is sent: such a string is refused (returns false).
bool SendSysex(MessageOutput& out, const ByteString& message);

// One DT1 with the value byte(s) at the address (block address + offset in the last byte).
bool SendParameter(MessageOutput& out, std::uint8_t deviceId, const SysexAddress& address, const ByteString& value);

void SendChannelMessage(MessageOutput& out, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

}  // namespace patchora
