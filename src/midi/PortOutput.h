#pragma once
// The MIDI output the program sends through: one port of the registry's output list. Its
// messages go to the backend on an output thread of the port's own (OutputThread), so the
// sender never waits on a backend; only a connection that sends in place is called directly.
#include <cstdint>
#include <memory>
#include <string>

#include "midi/MidiPort.h"
#include "midi/OutputThread.h"
#include "midi/PortRegistry.h"
#include "midi/decode/TrafficLog.h"

namespace patchora {

class PortOutput : public MidiOutput {
 public:
  // `tag` labels this output in error texts ("MIDI OUT -  Sysex").
  PortOutput(const PortRegistry& registry, std::string tag);

  std::vector<std::string> PortNames() override;
  bool Open(int listIndex) override;
  bool Close() override;
  bool IsOpen() const override;
  std::string LastError() const override;
  bool Lost() const override;
  bool Stalled() const override;
  bool Sending() const override;
  // Waits until the queued messages have gone to the backend, at most `limit`; true when they
  // have (or nothing was queued).
  bool WaitUntilSent(std::chrono::milliseconds limit);
  // When a port opened from now on counts as stalled and how long closing it waits.
  void SetTiming(OutputTiming timing) { m_timing = timing; }
  // Every message handed to the port from now on is also recorded there (null: none).
  void SetTrafficLog(TrafficLog* log) { m_traffic = log; }

  // Short messages with a status byte below 80h or a data byte above 7Fh are not sent.
  void SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  // A string of several SysEx messages goes out message by message; bytes outside a
  // message are not sent. Nothing is sent while the port is closed.
  void SendSysexBytes(const ByteString& bytes) override;

 private:
  void Send(std::span<const std::uint8_t> message);

  const PortRegistry& m_registry;
  std::string m_tag;
  std::unique_ptr<OutputConnection> m_connection;  // a connection that sends in place
  std::unique_ptr<OutputThread> m_thread;          // any other, on its thread
  OutputTiming m_timing;
  mutable std::string m_lastError;
  TrafficLog* m_traffic = nullptr;
  std::string m_portName;  // of the open port, for the traffic log
};

// The tag, a line break and the text: how a port's failures are shown.
std::string TaggedText(const std::string& tag, const std::string& text);

}  // namespace patchora
