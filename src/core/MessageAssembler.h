#pragma once
// Turns the bytes an input port delivers into whole messages. Backends may hand over a SysEx
// message in fragments; this joins them, passes over real-time bytes inside a SysEx message,
// and drops a SysEx message that is interrupted by another status byte or grows beyond
// kMaxSysexBytes, so that nothing is ever delivered half.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/MidiMessage.h"

namespace patchora {

// The longest SysEx message accepted, F0 and F7 included.
inline constexpr std::size_t kMaxSysexBytes = 64 * 1024;

class MessageAssembler {
 public:
  // Consumes the bytes in arrival order and appends every message they complete to `out`.
  void Feed(std::span<const std::uint8_t> bytes, std::vector<MidiMessage>& out);
  // Forgets a message in progress (used when a port is closed or reopened).
  void Reset();
  // How many SysEx messages were dropped as interrupted or over-long.
  std::size_t DroppedSysexCount() const { return m_droppedSysex; }

 private:
  enum class State { Idle, Sysex, DiscardingSysex, ChannelData };

  void FeedStatus(std::uint8_t status, std::vector<MidiMessage>& out);
  void FeedData(std::uint8_t data, std::vector<MidiMessage>& out);
  void AbandonSysex();
  void EmitShort(std::vector<MidiMessage>& out);

  State m_state = State::Idle;
  ByteString m_sysex;
  std::uint8_t m_status = 0;        // status of the short message being collected
  std::uint8_t m_runningStatus = 0; // channel status reused by data bytes without status
  std::uint8_t m_data[2] = {0, 0};
  std::size_t m_dataCount = 0;
  std::size_t m_dataNeeded = 0;
  std::size_t m_droppedSysex = 0;
};

// True when the message passes the filter: SysEx always does, any other message only
// when the filter's flag for its status byte is false.
bool PassesFilter(const StatusFilter& filter, const MidiMessage& message);

}  // namespace patchora
