#pragma once
// One message as it arrives from a MIDI input, after SysEx reassembly.
#include <array>
#include <cstdint>

#include "core/ByteString.h"

namespace patchora {

// One received message: a channel message (status, data 1, data 2) or a whole SysEx
// message from F0 to F7 (status F0h, sysex filled).
struct MidiMessage {
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  ByteString sysex;
  friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};

// Channel-message filter: true for a status byte drops that message. SysEx always passes.
using StatusFilter = std::array<bool, 256>;

}  // namespace patchora
