/*
 * Shared is held in a shared_ptr, and every posted call keeps only a weak_ptr to it, so a call
 * that runs after the queue is gone does nothing. Messages are assembled, filtered and queued
 * under the mutex. The arrivalPosted flag keeps at most one delivery posted at a time, and the
 * posting itself happens after the lock is released. Handlers and deliveryEnabled are touched
 * without the lock, so they must only be used on the consumer's thread.
 */
#include "midi/InputQueue.h"

#include <utility>
#include <vector>

namespace patchora {

struct InputQueue::Shared {
  // Guarded by mutex: touched by backend threads and the consumer.
  mutable std::mutex mutex;
  std::deque<MidiMessage> queue;
  MessageAssembler assembler;
  StatusFilter filter{};
  bool arrivalPosted = false;

  // Consumer thread only.
  std::function<void()> arrivalHandler;
  std::function<void(const std::string&)> errorHandler;
  bool deliveryEnabled = true;

  // Runs on the consumer's thread for every posted arrival.
  void DeliverArrival() {
    bool pending = false;
    {
      std::lock_guard lock(mutex);
      // The flag is cleared before the handler runs, so bytes arriving during the handler post a
      // fresh arrival rather than being missed.
      arrivalPosted = false;
      pending = !queue.empty();
    }
    // The handler runs outside the lock, so it can call TakeMessage, which locks, without
    // deadlocking. While delivery is disabled the arrival is dropped but the messages stay queued.
    if (pending && deliveryEnabled && arrivalHandler) {
      arrivalHandler();
    }
  }
};

InputQueue::InputQueue(ThreadPoster poster)
    : m_poster(std::move(poster)), m_shared(std::make_shared<Shared>()) {}

InputQueue::~InputQueue() = default;

void InputQueue::ReceiveBytes(std::span<const std::uint8_t> bytes) {
  std::vector<MidiMessage> assembled;
  bool post = false;
  {
    std::lock_guard lock(m_shared->mutex);
    // The assembler keeps a partial message across calls. Messages the filter rejects are dropped
    // here and never queued.
    m_shared->assembler.Feed(bytes, assembled);
    bool queuedAny = false;
    for (MidiMessage& message : assembled) {
      if (PassesFilter(m_shared->filter, message)) {
        m_shared->queue.push_back(std::move(message));
        queuedAny = true;
      }
    }
    // One posted arrival covers everything queued until it runs.
    if (queuedAny && !m_shared->arrivalPosted) {
      m_shared->arrivalPosted = true;
      post = true;
    }
  }
  if (post) {
    PostDelivery();
  }
}

void InputQueue::ReportError(const std::string& text) {
  std::weak_ptr<Shared> weak = m_shared;
  // The text is captured by value, because the handler runs later on the consumer's thread.
  m_poster([weak, text] {
    auto shared = weak.lock();
    if (shared && shared->errorHandler) {
      shared->errorHandler(text);
    }
  });
}

std::optional<MidiMessage> InputQueue::TakeMessage() {
  std::lock_guard lock(m_shared->mutex);
  if (m_shared->queue.empty()) {
    return std::nullopt;
  }
  MidiMessage message = std::move(m_shared->queue.front());
  m_shared->queue.pop_front();
  return message;
}

std::size_t InputQueue::PendingCount() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->queue.size();
}

void InputQueue::SetFilter(const StatusFilter& filter) {
  std::lock_guard lock(m_shared->mutex);
  m_shared->filter = filter;
}

void InputQueue::SetArrivalHandler(std::function<void()> handler) {
  m_shared->arrivalHandler = std::move(handler);
}

void InputQueue::SetErrorHandler(std::function<void(const std::string&)> handler) {
  m_shared->errorHandler = std::move(handler);
}

void InputQueue::SetDeliveryEnabled(bool enabled) {
  m_shared->deliveryEnabled = enabled;
  if (enabled) {
    // Does nothing when the queue is empty or an arrival is already posted.
    PostArrival();
  }
}

bool InputQueue::DeliveryEnabled() const { return m_shared->deliveryEnabled; }

void InputQueue::ResetAssembly() {
  std::lock_guard lock(m_shared->mutex);
  m_shared->assembler.Reset();
}

void InputQueue::PostArrival() {
  {
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->queue.empty() || m_shared->arrivalPosted) {
      return;
    }
    m_shared->arrivalPosted = true;
  }
  PostDelivery();
}

void InputQueue::PostDelivery() {
  // The posted call may run after this queue is gone; it then does nothing.
  std::weak_ptr<Shared> weak = m_shared;
  m_poster([weak] {
    if (auto shared = weak.lock()) {
      shared->DeliverArrival();
    }
  });
}

}  // namespace patchora
