#pragma once
// A connection to the instrument for one command, made of the program's own MIDI pieces: the
// port registry (the system's ports and the built-in simulated instrument), the MIDI setup
// logic that routes what arrives (identity replies to DeviceInq, data to the receiver), the
// receiver with its request chains, and the receive and transmit sessions that pace sends.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliLoop.h"
#include "cli/Progress.h"
#include "core/Instrument.h"
#include "library/SyncSlots.h"
#include "midi/ReceiveCounters.h"
#include "midi/SendQueue.h"
#include "midi/SendVerifier.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
class BankFileWriter;
class SimulatedPort;
}

namespace patchora::cli {

class MidiSession {
 public:
  // With `systemPorts` the ports are the program's: the MIDI system's ports first ("alsa",
  // "jack" or empty for the environment's setting, else automatic), the built-in simulated
  // instrument last, so that list indexes mean what they mean in the program's MIDI setup.
  // Without, only the built-in simulated instrument.
  MidiSession(CliLoop& loop, Instrument& inst, Progress& progress, bool systemPorts, const std::string& api,
              SimOptions sim);
  ~MidiSession();
  MidiSession(const MidiSession&) = delete;
  MidiSession& operator=(const MidiSession&) = delete;

  // Why the MIDI system's ports are not available; empty when they are (or not asked for).
  std::string SystemPortsError() const;

  std::vector<std::string> InputNames() const;
  std::vector<std::string> OutputNames() const;

  // Opens the input and the output of the given list indexes. False with `error` set when an
  // index is not in its list or the port cannot be opened.
  bool Open(int input, int output, std::string& error);
  std::string InputName() const { return m_inputName; }
  std::string OutputName() const { return m_outputName; }

  // Sends the identity request and waits up to `timeout` for the answer. Returns the setup
  // caption ("MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 16"); an RS answer also
  // sets the device ID in use. Empty when nothing answered.
  std::optional<std::string> Identify(Micros timeout);

  // Runs a receive chain to its end. The time-out counts from the last byte that arrived.
  bool Receive(TransferKind kind, Micros timeout, std::string& error);
  // Asks for the system block alone.
  bool ReceiveSystem(Micros timeout, std::string& error);
  // True once the open output or input has gone (the MIDI system stopped, a device was
  // unplugged); receives and sends then stop at once with LostText() in their error.
  bool PortLost() const;
  std::string LostText() const;

  // Reads the slots' names alone (one short request each); their names in slot order, empty
  // when the instrument stopped answering (`error` says why).
  std::optional<std::vector<std::string>> ReadSlotNames(const std::vector<SyncSlot>& slots, Micros timeout,
                                                        std::string& error);
  // Reads every block of the slots into the image, one request after the other.
  bool ReadSlots(const std::vector<SyncSlot>& slots, Micros timeout, std::string& error);

  // Sends a transmit kind from the image through the paced transmit session (42 ms ticks,
  // never faster than the cable), then reads back what was sent unless verification is off.
  // Returns the number of entries sent, -1 when the output's port went away meanwhile.
  int Transmit(TransferKind kind, std::string& error);
  // Sends prepared queue entries through the simple send session (42 ms ticks), verified the
  // same way.
  int SendQueued(SendQueue& queue, std::string& error);
  // On by default (`--no-verify` turns it off).
  void SetVerify(bool verify) {
    m_verification.enabled = [verify] { return verify; };
  }
  // The verification of the last Transmit or SendQueued; empty when none ran.
  const std::optional<VerifyOutcome>& LastVerification() const { return m_verified; }
  // Requests the receive chains sent again after a silence, over every receive so far.
  int RequestRepeats() const { return m_repeatsBefore + CurrentRepeats(); }

  // Where a user bank received whole is written (the data folder's bank files).
  void SetBankFileWriter(BankFileWriter* files);
  SimulatedPort* Simulated();

 private:
  struct Parts;

  void OnArrival();
  int CurrentRepeats() const;
  bool WaitForAnswer(const std::function<bool()>& done, Micros timeout);
  // The same, sending `repeat`'s request again after a silence (false: nothing to repeat).
  bool WaitForAnswer(const std::function<bool()>& done, Micros timeout, const std::function<bool()>& repeat);
  void WaitForTheCable(int entriesSent);

  struct Backends;

  CliLoop& m_loop;
  Instrument& m_inst;
  std::unique_ptr<Backends> m_backends;
  std::unique_ptr<Parts> m_parts;
  std::string m_inputName;
  std::string m_outputName;
  Micros m_lastActivity{0};
  SendVerification m_verification;
  int m_repeatsBefore = 0;  // of the receives before the current one
  std::optional<VerifyOutcome> m_verified;
};

// The list index of `wanted` (a number, an exact name, or the only name containing it);
// empty when none or several match. Names are looked for from `firstNamed` on: entry 0 of
// the output list is the default output, another name of a port listed after it.
std::optional<int> FindPort(const std::vector<std::string>& names, const std::string& wanted, int firstNamed = 0);

// "2.5" for two and a half seconds.
std::string SecondsText(Micros span);

}  // namespace patchora::cli
