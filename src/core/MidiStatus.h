#pragma once
// MIDI status bytes and how many data bytes follow each: the one place the program knows the
// shape of a short message (the input's assembler, the output, the monitor's decoder).
#include <cstddef>
#include <cstdint>

namespace patchora {

inline constexpr std::uint8_t kStatusBit = 0x80;
inline constexpr std::uint8_t kChannelMask = 0x0F;
inline constexpr std::uint8_t kTypeMask = 0xF0;
inline constexpr std::uint8_t kNoteOffStatus = 0x80;
inline constexpr std::uint8_t kNoteOnStatus = 0x90;
inline constexpr std::uint8_t kPolyPressureStatus = 0xA0;
inline constexpr std::uint8_t kControlChangeStatus = 0xB0;
inline constexpr std::uint8_t kProgramChangeStatus = 0xC0;
inline constexpr std::uint8_t kChannelPressureStatus = 0xD0;
inline constexpr std::uint8_t kPitchBendStatus = 0xE0;
inline constexpr std::uint8_t kFirstSystemStatus = 0xF0;
inline constexpr std::uint8_t kTimeCodeStatus = 0xF1;
inline constexpr std::uint8_t kSongPositionStatus = 0xF2;
inline constexpr std::uint8_t kSongSelectStatus = 0xF3;
inline constexpr std::uint8_t kFirstRealTimeStatus = 0xF8;

// Data bytes that follow a status byte: 1 or 2 for channel messages and the system common
// messages with data, 0 for every other (SysEx, tune request, real-time) and for a data byte.
constexpr std::size_t MidiDataBytes(std::uint8_t status) {
  if (status < kStatusBit) return 0;
  if (status < kFirstSystemStatus) {
    const std::uint8_t type = status & kTypeMask;
    return type == kProgramChangeStatus || type == kChannelPressureStatus ? 1 : 2;
  }
  switch (status) {
    case kTimeCodeStatus:
    case kSongSelectStatus: return 1;
    case kSongPositionStatus: return 2;
    default: return 0;
  }
}

}  // namespace patchora
