/*
 * Sends messages to one port of the registry's output list. Open resolves the index to a backend
 * port. A connection that sends in place is kept and called directly; any other connection is
 * handed to an OutputThread built with the current timing. Every message goes through Send, which
 * records it in the traffic log and then either pushes it to the thread or sends it on the
 * connection. Failures are kept as tagged text in m_lastError, and the thread's errors are
 * collected into it only when LastError is read. Stalled, Sending and WaitUntilSent report on the
 * thread case only.
 */
#include "midi/PortOutput.h"

#include "core/LineBreak.h"

#include <array>
#include <utility>

#include "core/MidiStatus.h"
#include "core/SysexCodec.h"

namespace patchora {

// For example, tag "MIDI IN - Sysex" and text "T" give that tag, kLineBreak, then "T".
std::string TaggedText(const std::string& tag, const std::string& text) { return tag + std::string(kLineBreak) + text; }

PortOutput::PortOutput(const PortRegistry& registry, std::string tag) : m_registry(registry), m_tag(std::move(tag)) {}

std::vector<std::string> PortOutput::PortNames() { return m_registry.OutputNames(); }

bool PortOutput::Open(int listIndex) {
  // Closing first means a reopen never holds two connections, and a failed open leaves the port
  // closed.
  Close();
  std::string error;
  std::unique_ptr<OutputConnection> connection;
  if (const auto location = m_registry.LocateOutput(listIndex)) {
    connection = location->backend->OpenOutput(location->port, error);
  }
  if (!connection) {
    m_lastError = TaggedText(m_tag, kInterfaceNotSet);
    return false;
  }
  const auto names = m_registry.OutputNames();
  // In the output list entry 0 is the default entry, so opening index 0 logs traffic under the
  // default output's name rather than the port's own.
  m_portName = listIndex >= 0 && listIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(listIndex)] : std::string();
  if (connection->SendsInPlace()) {
    m_connection = std::move(connection);
  } else {
    // The thread takes ownership of the connection. m_timing is read only here, so a SetTiming
    // after Open applies to the next open.
    m_thread = std::make_unique<OutputThread>(std::move(connection), m_timing);
  }
  m_lastError.clear();
  return true;
}

bool PortOutput::Close() {
  m_thread.reset();
  m_connection.reset();
  return true;
}

bool PortOutput::IsOpen() const { return m_connection != nullptr || m_thread != nullptr; }

std::string PortOutput::LastError() const {
  if (m_thread) {
    // Reading the error moves a pending thread error into m_lastError, which is why that member is
    // mutable. An empty thread error keeps the previous text.
    if (std::string error = m_thread->TakeError(); !error.empty()) m_lastError = TaggedText(m_tag, error);
  }
  return m_lastError;
}

bool PortOutput::Lost() const {
  if (m_thread) return m_thread->Lost();
  return m_connection != nullptr && m_connection->Lost();
}

bool PortOutput::Stalled() const { return m_thread != nullptr && m_thread->Stalled(); }

bool PortOutput::Sending() const { return m_thread != nullptr && m_thread->Sending(); }

bool PortOutput::WaitUntilSent(std::chrono::milliseconds limit) { return !m_thread || m_thread->WaitUntilSent(limit); }

void PortOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // The first byte must be a status byte other than SysEx start or end, and both data bytes must
  // be below 80h; otherwise nothing is sent or logged.
  if (!(status & kStatusBit) || status == kSysexStart || status == kSysexEnd || (data1 & kStatusBit) ||
      (data2 & kStatusBit)) {
    return;
  }
  const std::array<std::uint8_t, 3> bytes{status, data1, data2};
  // Only the status and its data bytes go out, so unused data arguments are dropped.
  Send(std::span(bytes.data(), 1 + MidiDataBytes(status)));
}

void PortOutput::SendSysexBytes(const ByteString& bytes) {
  if (!IsOpen()) {
    return;
  }
  // SplitSysex decides the message boundaries, and each message is a separate Send, so each gets
  // its own log entry and queue slot.
  for (const ByteString& message : SplitSysex(bytes)) {
    Send(message);
  }
}

void PortOutput::Send(std::span<const std::uint8_t> message) {
  // Recorded before it goes: a port that answers in place answers after its question.
  if (m_traffic != nullptr) m_traffic->Record(TrafficDirection::Out, m_portName, message);
  if (m_thread) {
    // A full queue: the backend has not taken messages for a while; this one is not sent.
    if (!m_thread->Push(ByteString(message.begin(), message.end()))) m_lastError = TaggedText(m_tag, kOutputStalledText);
    return;
  }
  if (!m_connection) {
    return;
  }
  std::string error;
  // A failed direct send keeps the backend's text under this port's tag; there is no retry.
  if (!m_connection->Send(message, error)) {
    m_lastError = TaggedText(m_tag, error);
  }
}

}  // namespace patchora
