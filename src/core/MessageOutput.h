#pragma once
// Where outgoing MIDI goes. The MIDI output ports implement it; tests record into it.
#include <cstdint>

#include "core/ByteString.h"

namespace patchora {

class MessageOutput {
 public:
  virtual ~MessageOutput() = default;
  // One short channel message (status, data 1, data 2), sent at once.
  virtual void SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
  // One complete SysEx message or a concatenation of several; bytes go out unchanged, in order.
  virtual void SendSysexBytes(const ByteString& bytes) = 0;
  // True once the port behind it has gone (the MIDI system stopped, the device was unplugged):
  // nothing sent arrives anywhere, and transfers stop.
  virtual bool Lost() const { return false; }
  // True while the port behind it takes no messages (a frozen MIDI server): what is sent now
  // waits or is refused, and transfers say so.
  virtual bool Stalled() const { return false; }
  // True while messages handed over have not all gone to the port yet (an output that sends
  // on a thread of its own): a paced transfer hands over its next entry only once they have.
  virtual bool Sending() const { return false; }
};

// An output that sends nothing: for loading files, where nothing goes to the instrument.
class DiscardingOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString&) override {}
};

}  // namespace patchora
