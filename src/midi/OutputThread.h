#pragma once
// Sends one open output port's messages on a thread of its own, in order, behind a bounded
// queue: the caller (the window thread, the command line's loop) only queues them and never
// waits on the backend. A backend that stops taking messages (a frozen MIDI server) leaves
// the caller running: the queue fills, further messages are refused, and the output reports
// itself stalled until the backend takes messages again.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "core/ByteString.h"
#include "midi/PortBackend.h"

namespace patchora {

struct OutputTiming {
  // A message the backend has not taken for this long stalls the output.
  std::chrono::milliseconds stall{1000};
  // How long closing waits for the queued messages to go out.
  std::chrono::milliseconds closeWait{1000};
};

class OutputThread {
 public:
  // Bytes the queue holds at most: several seconds of a MIDI cable's traffic.
  static constexpr std::size_t kCapacityBytes = 64 * 1024;

  explicit OutputThread(std::unique_ptr<OutputConnection> connection, OutputTiming timing = {});
  // Sends what is still queued when the backend takes it within the close wait (no wait when
  // the output is stalled); a backend that does not is left to its thread, which closes the
  // port once the backend returns.
  ~OutputThread();
  OutputThread(const OutputThread&) = delete;
  OutputThread& operator=(const OutputThread&) = delete;

  // Queues one whole message; false (nothing queued) when the queue is full.
  bool Push(ByteString message);
  // The backend holds a message longer than the stall time, or a message was refused for a full
  // queue and none has gone out since.
  bool Stalled() const;
  bool Lost() const;
  // A message is queued or with the backend.
  bool Sending() const;
  // The last error the backend gave since the last call; empty when none.
  std::string TakeError();
  // Waits until every queued message has gone to the backend, at most `limit`; true when
  // they have.
  bool WaitUntilSent(std::chrono::milliseconds limit);

 private:
  struct Shared;
  static void Run(std::shared_ptr<Shared> shared);

  bool StalledLocked() const;

  OutputTiming m_timing;
  std::shared_ptr<Shared> m_shared;
  std::thread m_thread;
};

}  // namespace patchora
