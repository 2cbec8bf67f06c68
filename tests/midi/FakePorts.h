#pragma once
// Port stand-ins with fixed port lists; delivered messages queue up and the arrival handler
// runs when the test says so.
#include <deque>
#include <string>
#include <vector>

#include "MidiTestDoubles.h"
#include "midi/MidiPort.h"

namespace patchora::test {

class FakeInput : public MidiInput {
 public:
  explicit FakeInput(std::vector<std::string> names) : names(std::move(names)) {}
  std::vector<std::string> PortNames() override { return names; }
  // Every attempt is logged in openedAt, even one that fails; only an index within names leaves
  // the port open.
  bool Open(int index) override {
    openedAt.push_back(index);
    open = index >= 0 && static_cast<std::size_t>(index) < names.size();
    return open;
  }
  bool Close() override {
    open = false;
    return true;
  }
  bool IsOpen() const override { return open; }
  std::string LastError() const override { return {}; }
  void SetFilter(const StatusFilter& f) override { filter = f; }
  std::optional<MidiMessage> TakeMessage() override {
    if (queue.empty()) return std::nullopt;
    MidiMessage m = std::move(queue.front());
    queue.pop_front();
    return m;
  }
  std::size_t PendingCount() const override { return queue.size(); }
  void SetArrivalHandler(std::function<void()> h) override { arrival = std::move(h); }
  void SetDeliveryEnabled(bool) override {}
  void SetErrorHandler(std::function<void(const std::string&)> h) override { error = std::move(h); }

  void Queue(MidiMessage m) { queue.push_back(std::move(m)); }
  // A SysEx is carried with status 0xF0 and its bytes in the last field, with both data bytes left
  // at zero.
  void QueueSysex(ByteString bytes) { queue.push_back(MidiMessage{0xF0, 0, 0, std::move(bytes)}); }
  // Nothing is taken from the queue here, so messages stay until the handler pulls them; with no
  // handler or an empty queue the call does nothing.
  void Deliver() {
    if (arrival && !queue.empty()) arrival();
  }

  std::vector<std::string> names;
  std::vector<int> openedAt;
  bool open = false;
  StatusFilter filter{};
  std::deque<MidiMessage> queue;
  std::function<void()> arrival;
  std::function<void(const std::string&)> error;
};

class FakeOutput : public MidiOutput {
 public:
  explicit FakeOutput(std::vector<std::string> names) : names(std::move(names)) {}
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { sent.SendShortMessage(s, d1, d2); }
  void SendSysexBytes(const ByteString& bytes) override { sent.SendSysexBytes(bytes); }
  std::vector<std::string> PortNames() override { return names; }
  bool Open(int index) override {
    openedAt.push_back(index);
    // failOpen forces a failed open, but the index is still recorded.
    open = failOpen ? false : index >= 0 && static_cast<std::size_t>(index) < names.size();
    return open;
  }
  bool Close() override {
    open = false;
    return true;
  }
  bool IsOpen() const override { return open; }
  std::string LastError() const override { return {}; }
  bool Lost() const override { return lost; }

  std::vector<std::string> names;
  std::vector<int> openedAt;
  bool open = false;
  bool failOpen = false;
  bool lost = false;  // the MIDI system took the port away
  RecordingOutput sent;
};

}  // namespace patchora::test
