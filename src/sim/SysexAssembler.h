#pragma once
// Assembles whole SysEx messages from a MIDI byte stream that arrives in any chunking.
// Real-time bytes (F8h-FFh) inside a message are passed over; a message interrupted by
// another status byte or longer than the limit is dropped, never handed on in part.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/ByteString.h"

namespace patchora {

// Longer than any message the instrument understands (a 128-byte block DT1 is 140 bytes).
inline constexpr std::size_t kMaxSysexLength = 512;

class SysexAssembler {
 public:
  explicit SysexAssembler(std::size_t maxLength = kMaxSysexLength) : m_maxLength(maxLength) {}

  // Feeds one byte; returns the message that this byte completed (F0 to F7).
  std::optional<ByteString> Feed(std::uint8_t byte);
  // Messages dropped so far (interrupted or over-long).
  std::size_t Dropped() const { return m_dropped; }
  bool InsideMessage() const { return m_inside; }

 private:
  void Drop();

  std::size_t m_maxLength;
  ByteString m_current;
  bool m_inside = false;
  std::size_t m_dropped = 0;
};

}  // namespace patchora
