#include "core/MessageAssembler.h"

#include "core/MidiStatus.h"
#include "core/SysexCodec.h"

namespace patchora {

void MessageAssembler::Feed(std::span<const std::uint8_t> bytes, std::vector<MidiMessage>& out) {
  for (const std::uint8_t byte : bytes) {
    if (byte & kStatusBit) {
      FeedStatus(byte, out);
    } else {
      FeedData(byte, out);
    }
  }
}

void MessageAssembler::Reset() {
  m_state = State::Idle;
  m_sysex.clear();
  m_runningStatus = 0;
  m_dataCount = 0;
}

void MessageAssembler::AbandonSysex() {
  if (m_state == State::Sysex) {
    ++m_droppedSysex;  // an over-long message was counted when it was cut off
  }
  m_sysex.clear();
  m_state = State::Idle;
}

void MessageAssembler::EmitShort(std::vector<MidiMessage>& out) {
  MidiMessage message;
  message.status = m_status;
  message.data1 = m_dataCount > 0 ? m_data[0] : 0;
  message.data2 = m_dataCount > 1 ? m_data[1] : 0;
  out.push_back(std::move(message));
  m_dataCount = 0;
}

void MessageAssembler::FeedStatus(std::uint8_t status, std::vector<MidiMessage>& out) {
  if (status >= kFirstRealTimeStatus) {
    // Real-time bytes may appear anywhere, even inside a SysEx message; they interrupt
    // nothing. Inside SysEx they are passed over, elsewhere they are messages of their own.
    if (m_state != State::Sysex && m_state != State::DiscardingSysex) {
      MidiMessage message;
      message.status = status;
      out.push_back(std::move(message));
    }
    return;
  }
  if (status == kSysexEnd) {
    if (m_state == State::Sysex) {
      m_sysex.push_back(status);
      MidiMessage message;
      message.status = kSysexStart;
      message.sysex = std::move(m_sysex);
      out.push_back(std::move(message));
      m_sysex.clear();
      m_state = State::Idle;
    } else if (m_state == State::DiscardingSysex) {
      m_state = State::Idle;
    }
    // A stray F7 outside SysEx ends nothing.
    m_runningStatus = 0;
    return;
  }
  // Any other status byte ends a SysEx message that has not seen its F7: drop it.
  AbandonSysex();
  if (status == kSysexStart) {
    m_state = State::Sysex;
    m_sysex.push_back(status);
    m_runningStatus = 0;
    return;
  }
  m_status = status;
  m_dataNeeded = MidiDataBytes(status);
  m_dataCount = 0;
  m_runningStatus = status < kFirstSystemStatus ? status : 0;
  if (m_dataNeeded == 0) {
    EmitShort(out);
    m_state = State::Idle;
  } else {
    m_state = State::ChannelData;
  }
}

void MessageAssembler::FeedData(std::uint8_t data, std::vector<MidiMessage>& out) {
  switch (m_state) {
    case State::Sysex:
      m_sysex.push_back(data);
      // Keep room for the closing F7 within the limit.
      if (m_sysex.size() >= kMaxSysexBytes) {
        ++m_droppedSysex;
        m_sysex.clear();
        m_sysex.shrink_to_fit();
        m_state = State::DiscardingSysex;
      }
      return;
    case State::DiscardingSysex:
      return;
    case State::Idle:
      if (m_runningStatus == 0) {
        return;  // a data byte without any status to belong to
      }
      m_status = m_runningStatus;
      m_dataNeeded = MidiDataBytes(m_status);
      m_dataCount = 0;
      m_state = State::ChannelData;
      [[fallthrough]];
    case State::ChannelData:
      m_data[m_dataCount++] = data;
      if (m_dataCount == m_dataNeeded) {
        EmitShort(out);
        m_state = State::Idle;
      }
      return;
  }
}

bool PassesFilter(const StatusFilter& filter, const MidiMessage& message) {
  if (message.status == kSysexStart) {
    return true;
  }
  return !filter[message.status];
}

}  // namespace patchora
