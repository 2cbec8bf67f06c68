#pragma once
// A MIDI input the program receives from: one port of the registry's input list, with the
// queue, filter and arrival notification of InputQueue.
#include <memory>
#include <string>

#include "midi/InputQueue.h"
#include "midi/MidiPort.h"
#include "midi/PortRegistry.h"
#include "midi/decode/TrafficLog.h"

namespace patchora {

class PortInput : public MidiInput {
 public:
  // `tag` labels this input in error texts ("MIDI IN - Sysex"); `poster` runs the arrival
  // and error handlers on the consumer's thread.
  PortInput(const PortRegistry& registry, std::string tag, ThreadPoster poster);
  ~PortInput() override;

  std::vector<std::string> PortNames() override;
  bool Open(int listIndex) override;
  // Releases the port; messages already queued stay queued.
  bool Close() override;
  bool IsOpen() const override;
  std::string LastError() const override;
  bool Lost() const override;

  // Every message taken from the input from now on is also recorded there (null: none).
  void SetTrafficLog(TrafficLog* log) { m_traffic = log; }

  void SetFilter(const StatusFilter& filter) override;
  std::optional<MidiMessage> TakeMessage() override;
  std::size_t PendingCount() const override;
  void SetArrivalHandler(std::function<void()> handler) override;
  void SetDeliveryEnabled(bool enabled) override;
  // The handler gets the tag, a line break and the backend's error text.
  void SetErrorHandler(std::function<void(const std::string&)> handler) override;

 private:
  const PortRegistry& m_registry;
  std::string m_tag;
  InputQueue m_queue;
  std::unique_ptr<InputConnection> m_connection;  // after m_queue: closed before it goes
  std::string m_lastError;
  TrafficLog* m_traffic = nullptr;
  std::string m_portName;  // of the open port, for the traffic log
};

}  // namespace patchora
