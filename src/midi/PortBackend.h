#pragma once
// What a MIDI backend (RtMidi, the built-in simulated instrument, a test double) offers to
// the port objects: its own lists of input and output ports and connections to them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace patchora {

// Where an open input connection hands what it receives. May be called on any thread.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // Bytes in arrival order: whole messages or fragments of a SysEx message.
  virtual void ReceiveBytes(std::span<const std::uint8_t> bytes) = 0;
  virtual void ReportError(const std::string& text) = 0;
};

// An open output port. Closing it is destroying it.
class OutputConnection {
 public:
  virtual ~OutputConnection() = default;
  // One whole message (a short message or one SysEx message). False with `error` set when
  // the backend refused it.
  virtual bool Send(std::span<const std::uint8_t> message, std::string& error) = 0;
  // True once the port or the whole MIDI system has gone; every later send is refused. May be
  // asked on any thread.
  virtual bool Lost() const { return false; }
  // True for a connection that hands a message on at once and never waits (the built-in
  // simulated instrument): the port calls it on the sender's thread. Any other connection is
  // called on the port's output thread only, so a backend that blocks never holds the window.
  virtual bool SendsInPlace() const { return false; }
};

// An open input port. Destroying it closes the port; after the destructor returns the
// connection no longer calls its sink.
class InputConnection {
 public:
  virtual ~InputConnection() = default;
  // True once the port or the whole MIDI system has gone; nothing more arrives.
  virtual bool Lost() const { return false; }
};

class PortBackend {
 public:
  virtual ~PortBackend() = default;
  virtual std::vector<std::string> InputNames() = 0;
  virtual std::vector<std::string> OutputNames() = 0;
  // Null with `error` set when the port cannot be opened.
  virtual std::unique_ptr<OutputConnection> OpenOutput(int port, std::string& error) = 0;
  virtual std::unique_ptr<InputConnection> OpenInput(int port, InputSink& sink, std::string& error) = 0;
};

}  // namespace patchora
