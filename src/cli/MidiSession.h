#pragma once
// A connection to the instrument for one command: the port registry with the chosen
// backend, the two ports, and the receiver that stores what arrives in the instrument image.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliLoop.h"
#include "cli/Identity.h"
#include "core/Instrument.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "midi/Receiver.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
class SimulatedPort;
}

namespace patchora::cli {

class MidiSession {
 public:
  MidiSession(CliLoop& loop, Instrument& inst, ViewSink& view);
  ~MidiSession();
  MidiSession(const MidiSession&) = delete;
  MidiSession& operator=(const MidiSession&) = delete;

  // Backends: the built-in simulated instrument, or the system's MIDI ports ("alsa", "jack"
  // or empty for automatic). False with `error` set when no real MIDI backend is built in.
  void AddSimulated(SimOptions options);
  bool AddHardware(const std::string& api, std::string& error);

  std::vector<std::string> InputNames() const { return m_registry.InputNames(); }
  std::vector<std::string> OutputNames() const { return m_registry.OutputNames(); }

  // Opens the ports named by list index or name; without names, the simulated instrument's
  // ports when it is a backend. False with `error` set when a port is unknown or cannot open.
  bool Open(const std::optional<std::string>& in, const std::optional<std::string>& out, std::string& error);

  // Sends the identity request and waits up to `timeout` for the answer.
  std::optional<IdentityInfo> Identify(Micros timeout);
  // Runs a receive chain to its end. The time-out counts from the last message that arrived.
  bool Receive(TransferKind kind, Micros timeout, std::string& error);
  // Asks for the system block alone.
  bool ReceiveSystem(Micros timeout, std::string& error);
  // Sends whole SysEx messages, one after the other, never faster than a MIDI cable carries
  // them. `onSent` gets the count sent so far.
  void SendMessages(const std::vector<ByteString>& messages, const std::function<void(int)>& onSent);

  Receiver& GetReceiver() { return m_receiver; }
  SimulatedPort* Simulated() { return m_sim.get(); }

 private:
  void OnArrival();
  bool WaitWithTimeout(const std::function<bool()>& done, Micros timeout);

  CliLoop& m_loop;
  Instrument& m_inst;
  Receiver m_receiver;
  PortRegistry m_registry;
  std::shared_ptr<SimulatedPort> m_sim;
  std::unique_ptr<PortInput> m_input;
  std::unique_ptr<PortOutput> m_output;
  std::optional<IdentityInfo> m_identity;
  Micros m_lastActivity{0};
  bool m_chainEnded = false;
};

// The list index of `wanted` (a number, an exact name, or the only name containing it);
// empty when none or several match.
std::optional<int> FindPort(const std::vector<std::string>& names, const std::string& wanted);

}  // namespace patchora::cli
