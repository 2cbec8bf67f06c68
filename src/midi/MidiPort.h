#pragma once
// The port seam: MIDI inputs and outputs by index and name. Backends (RtMidi, the built-in
// simulated instrument) implement these; the rest of the program sees only this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/MessageOutput.h"
#include "core/MidiMessage.h"

namespace patchora {

// Runs a callback on the consumer's thread (the GUI's event loop, the command line's loop).
// Backend threads use it to post the arrival notification; they never call handlers directly.
using ThreadPoster = std::function<void(std::function<void()>)>;

// The text shown when a port cannot be opened or closed: tag, line break, this.
inline constexpr const char* kInterfaceNotSet = "Interface could not be set!";

class MidiOutput : public MessageOutput {
 public:
  // The output list: entry 0 is the system's default output (the first hardware output or,
  // where there is none, the simulated instrument); entry j is port j-1.
  virtual std::vector<std::string> PortNames() = 0;
  virtual bool Open(int listIndex) = 0;
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string LastError() const = 0;
};

// The text a lost port is reported with: its direction, then this.
inline constexpr const char* kOutputLostText = "MIDI OUT - port lost";
inline constexpr const char* kInputLostText = "MIDI IN - port lost";
// The text an output whose backend takes no messages is reported with.
inline constexpr const char* kOutputStalledText = "MIDI OUT stalled";

class MidiInput {
 public:
  virtual ~MidiInput() = default;
  // The input list: entry j is port j.
  virtual std::vector<std::string> PortNames() = 0;
  virtual bool Open(int listIndex) = 0;
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string LastError() const = 0;
  // True once the open port has gone (the MIDI system stopped, the device was unplugged).
  virtual bool Lost() const { return false; }

  virtual void SetFilter(const StatusFilter& filter) = 0;
  // Oldest queued message, removed from the queue; empty when none is queued.
  virtual std::optional<MidiMessage> TakeMessage() = 0;
  virtual std::size_t PendingCount() const = 0;
  // Called on the consumer's thread whenever messages were queued and delivery is enabled.
  virtual void SetArrivalHandler(std::function<void()> handler) = 0;
  // Suspends (false) or resumes (true) arrival notifications; messages stay queued.
  virtual void SetDeliveryEnabled(bool enabled) = 0;
  // Called on the consumer's thread with the port's tag, a line break and the error text.
  virtual void SetErrorHandler(std::function<void(const std::string&)> handler) = 0;
};

}  // namespace patchora
