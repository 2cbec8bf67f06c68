#include "midi/PortOutput.h"

#include "core/LineBreak.h"

#include <array>
#include <utility>

#include "core/SysexCodec.h"

namespace patchora {
namespace {

constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kTypeMask = 0xF0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kFirstSystem = 0xF0;

// Bytes of a short message with this status, status included. System messages other than
// the ones with data go out as the status byte alone.
std::size_t ShortMessageLength(std::uint8_t status) {
  if (status >= kFirstSystem) {
    switch (status) {
      case 0xF1:
      case 0xF3:
        return 2;
      case 0xF2:
        return 3;
      default:
        return 1;
    }
  }
  const std::uint8_t type = status & kTypeMask;
  return (type == kProgramChange || type == kChannelPressure) ? 2 : 3;
}

}  // namespace

std::string TaggedText(const std::string& tag, const std::string& text) { return tag + std::string(kLineBreak) + text; }

PortOutput::PortOutput(const PortRegistry& registry, std::string tag) : m_registry(registry), m_tag(std::move(tag)) {}

std::vector<std::string> PortOutput::PortNames() { return m_registry.OutputNames(); }

bool PortOutput::Open(int listIndex) {
  m_connection.reset();
  std::string error;
  if (const auto location = m_registry.LocateOutput(listIndex)) {
    m_connection = location->backend->OpenOutput(location->port, error);
  }
  if (!m_connection) {
    m_lastError = TaggedText(m_tag, kInterfaceNotSet);
    return false;
  }
  m_lastError.clear();
  return true;
}

bool PortOutput::Close() {
  m_connection.reset();
  return true;
}

bool PortOutput::IsOpen() const { return m_connection != nullptr; }

std::string PortOutput::LastError() const { return m_lastError; }

bool PortOutput::Lost() const { return m_connection != nullptr && m_connection->Lost(); }

void PortOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  if (!(status & kStatusBit) || status == kSysexStart || status == kSysexEnd || (data1 & kStatusBit) ||
      (data2 & kStatusBit)) {
    return;
  }
  const std::array<std::uint8_t, 3> bytes{status, data1, data2};
  Send(std::span(bytes.data(), ShortMessageLength(status)));
}

void PortOutput::SendSysexBytes(const ByteString& bytes) {
  if (!m_connection) {
    return;
  }
  for (const ByteString& message : SplitSysex(bytes)) {
    Send(message);
  }
}

void PortOutput::Send(std::span<const std::uint8_t> message) {
  if (!m_connection) {
    return;
  }
  std::string error;
  if (!m_connection->Send(message, error)) {
    m_lastError = TaggedText(m_tag, error);
  }
}

}  // namespace patchora
