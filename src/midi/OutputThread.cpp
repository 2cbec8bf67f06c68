#include "midi/OutputThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <utility>

namespace patchora {

using Clock = std::chrono::steady_clock;

// What the caller and the sending thread share; the thread keeps it alive when it outlives
// its OutputThread (a backend that never returned).
struct OutputThread::Shared {
  explicit Shared(std::unique_ptr<OutputConnection> c) : connection(std::move(c)) {}

  std::unique_ptr<OutputConnection> connection;
  mutable std::mutex mutex;
  std::condition_variable work;  // a message queued, or closing
  std::condition_variable idle;  // the queue emptied and no message is with the backend
  std::deque<ByteString> queue;
  std::size_t queuedBytes = 0;
  bool closing = false;
  bool busy = false;     // a message is with the backend
  bool refused = false;  // a message was refused for a full queue since the last one went out
  Clock::time_point callStarted{};
  std::string error;
};

OutputThread::OutputThread(std::unique_ptr<OutputConnection> connection, OutputTiming timing)
    : m_timing(timing), m_shared(std::make_shared<Shared>(std::move(connection))) {
  m_thread = std::thread(&OutputThread::Run, m_shared);
}

OutputThread::~OutputThread() {
  Shared& s = *m_shared;
  {
    std::unique_lock lock(s.mutex);
    s.closing = true;
    s.work.notify_all();
    const auto wait = StalledLocked() ? std::chrono::milliseconds(0) : m_timing.closeWait;
    const bool sent = s.idle.wait_for(lock, wait, [&] { return s.queue.empty() && !s.busy; });
    if (!sent) {
      // The backend holds a message: what is queued behind it is dropped, and the thread
      // ends on its own once the backend returns.
      s.queue.clear();
      s.queuedBytes = 0;
      lock.unlock();
      m_thread.detach();
      return;
    }
  }
  m_thread.join();
}

void OutputThread::Run(std::shared_ptr<Shared> shared) {
  Shared& s = *shared;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.work.wait(lock, [&] { return s.closing || !s.queue.empty(); });
    if (s.queue.empty()) break;  // closing, everything sent
    ByteString message = std::move(s.queue.front());
    s.queue.pop_front();
    s.queuedBytes -= message.size();
    s.busy = true;
    s.callStarted = Clock::now();
    lock.unlock();
    std::string error;
    const bool ok = s.connection->Send(std::span<const std::uint8_t>(message.data(), message.size()), error);
    lock.lock();
    s.busy = false;
    s.refused = false;
    if (!ok) s.error = std::move(error);
    if (s.queue.empty()) s.idle.notify_all();
  }
  // The port is closed on this thread, outside the lock.
  std::unique_ptr<OutputConnection> connection = std::move(s.connection);
  lock.unlock();
  connection.reset();
}

bool OutputThread::Push(ByteString message) {
  Shared& s = *m_shared;
  std::lock_guard lock(s.mutex);
  if (s.queuedBytes + message.size() > kCapacityBytes && !s.queue.empty()) {
    s.refused = true;
    return false;
  }
  s.queuedBytes += message.size();
  s.queue.push_back(std::move(message));
  s.work.notify_one();
  return true;
}

bool OutputThread::Stalled() const {
  std::lock_guard lock(m_shared->mutex);
  return StalledLocked();
}

bool OutputThread::StalledLocked() const {
  const Shared& s = *m_shared;
  return s.refused || (s.busy && Clock::now() - s.callStarted >= m_timing.stall);
}

bool OutputThread::Lost() const {
  // The connection lives until this object goes (the thread closes it only after that), and
  // a backend's Lost may be asked from any thread.
  return m_shared->connection != nullptr && m_shared->connection->Lost();
}

bool OutputThread::Sending() const {
  std::lock_guard lock(m_shared->mutex);
  return !m_shared->queue.empty() || m_shared->busy;
}

std::string OutputThread::TakeError() {
  Shared& s = *m_shared;
  std::lock_guard lock(s.mutex);
  return std::exchange(s.error, {});
}

bool OutputThread::WaitUntilSent(std::chrono::milliseconds limit) {
  Shared& s = *m_shared;
  std::unique_lock lock(s.mutex);
  return s.idle.wait_for(lock, limit, [&] { return s.queue.empty() && !s.busy; });
}

}  // namespace patchora
