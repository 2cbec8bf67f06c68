#pragma once
// A ThreadPoster for tests: posted calls wait in a list until the test runs them on its own
// thread, as an event loop would.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "midi/MidiPort.h"

namespace patchora::testing_support {

class QueuedCalls {
 public:
  ThreadPoster Poster() {
    return [this](std::function<void()> call) {
      {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
      }
      m_changed.notify_all();
    };
  }

  // Runs posted calls, including those posted meanwhile, until none is left.
  int RunAll() {
    int ran = 0;
    while (RunOne()) {
      ++ran;
    }
    return ran;
  }

  // Waits until a call is posted or `stop` says to give up; runs it. False when stopped.
  bool WaitAndRunOne(const std::function<bool()>& stop) {
    std::function<void()> call;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [&] { return !m_calls.empty() || stop(); });
      if (m_calls.empty()) {
        return false;
      }
      call = std::move(m_calls.front());
      m_calls.pop_front();
    }
    call();
    return true;
  }

  // Wakes a WaitAndRunOne so that it checks its stop condition.
  void Wake() {
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
  }

 private:
  bool RunOne() {
    std::function<void()> call;
    {
      std::lock_guard lock(m_mutex);
      if (m_calls.empty()) {
        return false;
      }
      call = std::move(m_calls.front());
      m_calls.pop_front();
    }
    call();
    return true;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_calls;
};

}  // namespace patchora::testing_support
