/*
 * Implements an input port over the registry's input list. Open turns a list index into a backend
 * port and gives that backend the InputQueue to fill. TakeMessage pulls messages from the queue
 * and, when a traffic log is set, records each one under the open port's name. Filter, arrival,
 * delivery and error settings pass straight to the queue, and error texts get this input's tag in
 * front. Opening and closing reset the queue's assembly but leave messages already queued.
 */
#include "midi/PortInput.h"

#include "core/MidiStatus.h"

#include <utility>

#include "midi/PortOutput.h"

namespace patchora {

PortInput::PortInput(const PortRegistry& registry, std::string tag, ThreadPoster poster)
    : m_registry(registry), m_tag(std::move(tag)), m_queue(std::move(poster)) {}

PortInput::~PortInput() { m_connection.reset(); }

std::vector<std::string> PortInput::PortNames() { return m_registry.InputNames(); }

bool PortInput::Open(int listIndex) {
  // Any previous connection is dropped and the assembly is reset before opening, so a reopen
  // starts fresh even if the new open fails.
  m_connection.reset();
  m_queue.ResetAssembly();
  std::string error;
  if (const auto location = m_registry.LocateInput(listIndex)) {
    m_connection = location->backend->OpenInput(location->port, m_queue, error);
  }
  // An index with no port and a backend that fails to open both end here; the backend's own error
  // text is not used, only the tag and kInterfaceNotSet.
  if (!m_connection) {
    m_lastError = TaggedText(m_tag, kInterfaceNotSet);
    return false;
  }
  const auto names = m_registry.InputNames();
  // The name comes from a fresh listing by the same index; an index outside it leaves an empty
  // name for the traffic log.
  m_portName = listIndex >= 0 && listIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(listIndex)] : std::string();
  m_lastError.clear();
  return true;
}

bool PortInput::Close() {
  m_connection.reset();
  m_queue.ResetAssembly();
  return true;
}

bool PortInput::IsOpen() const { return m_connection != nullptr; }

std::string PortInput::LastError() const { return m_lastError; }

bool PortInput::Lost() const { return m_connection != nullptr && m_connection->Lost(); }

void PortInput::SetFilter(const StatusFilter& filter) { m_queue.SetFilter(filter); }

std::optional<MidiMessage> PortInput::TakeMessage() {
  auto message = m_queue.TakeMessage();
  if (message && m_traffic != nullptr) {
    if (!message->sysex.empty()) {
      m_traffic->Record(TrafficDirection::In, m_portName, message->sysex);
    } else {
      const std::uint8_t bytes[] = {message->status, message->data1, message->data2};
      // A short message is rebuilt from its fields, and only the status plus as many data bytes as
      // MidiDataBytes gives for it are recorded.
      m_traffic->Record(TrafficDirection::In, m_portName, std::span(bytes, 1 + MidiDataBytes(message->status)));
    }
  }
  return message;
}

std::size_t PortInput::PendingCount() const { return m_queue.PendingCount(); }

void PortInput::SetArrivalHandler(std::function<void()> handler) { m_queue.SetArrivalHandler(std::move(handler)); }

void PortInput::SetDeliveryEnabled(bool enabled) { m_queue.SetDeliveryEnabled(enabled); }

void PortInput::SetErrorHandler(std::function<void(const std::string&)> handler) {
  if (!handler) {
    m_queue.SetErrorHandler(nullptr);
    return;
  }
  // The tag is copied into the wrapper, so the handler keeps the tag that was current when it was
  // set.
  m_queue.SetErrorHandler([tag = m_tag, handler = std::move(handler)](const std::string& text) {
    handler(TaggedText(tag, text));
  });
}

}  // namespace patchora
