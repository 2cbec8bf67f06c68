#pragma once
// The queue behind every input port. Backend threads only hand bytes over: they are
// assembled into messages, filtered and queued under a lock, and the arrival is posted to
// the consumer's thread through a ThreadPoster. Handlers run only on the consumer's thread.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "midi/MidiPort.h"
#include "midi/PortBackend.h"
#include "core/MessageAssembler.h"

namespace patchora {

class InputQueue : public InputSink {
 public:
  explicit InputQueue(ThreadPoster poster);
  ~InputQueue() override;
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;

  // Any thread.
  void ReceiveBytes(std::span<const std::uint8_t> bytes) override;
  void ReportError(const std::string& text) override;

  // Consumer thread.
  std::optional<MidiMessage> TakeMessage();
  std::size_t PendingCount() const;
  void SetFilter(const StatusFilter& filter);
  // Called after messages were queued, once per posted arrival, while delivery is enabled.
  // The handler is expected to take what it wants; later arrivals notify again.
  void SetArrivalHandler(std::function<void()> handler);
  void SetErrorHandler(std::function<void(const std::string&)> handler);
  // While disabled no arrival handler runs and messages stay queued; enabling again posts
  // an arrival when messages are waiting.
  void SetDeliveryEnabled(bool enabled);
  bool DeliveryEnabled() const;
  // Forgets a half-received message (the port was closed or reopened); the queue stays.
  void ResetAssembly();

 private:
  struct Shared;
  void PostArrival();   // posts unless nothing is queued or an arrival is already posted
  void PostDelivery();  // posts unconditionally

  ThreadPoster m_poster;
  std::shared_ptr<Shared> m_shared;
};

}  // namespace patchora
