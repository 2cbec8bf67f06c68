#pragma once
// The command line's event loop: the scheduler for timers, and the place where MIDI backend
// threads post their arrival notifications. Everything posted and every timer runs on the
// thread that calls RunUntil.
//
// With virtual time the clock jumps to the next timer or deadline instead of waiting, so the
// command logic can be driven in tests without sleeping.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "midi/MidiPort.h"
#include "core/Scheduler.h"

namespace patchora::cli {

class CliLoop : public Scheduler {
 public:
  explicit CliLoop(bool virtualTime = false);

  Micros Now() const override;
  TimerId StartTimer(Micros interval, std::function<void()> callback) override;
  void StopTimer(TimerId id) override;

  // Any thread.
  void Post(std::function<void()> work);
  ThreadPoster Poster();

  // Runs posted work and due timers until `done` returns true or the clock reaches
  // `deadline()` (read again after every step, so a caller may move it; it ends the run even
  // while work keeps coming). Returns `done()`.
  bool RunUntil(const std::function<bool()>& done, const std::function<Micros()>& deadline);
  // Runs for `span` of the clock.
  void RunFor(Micros span);

 private:
  bool RunPosted();
  bool RunOneDueTimer();
  Micros NextTimerDue() const;

  struct Timer {
    Micros interval{};
    Micros due{};
    std::function<void()> callback;
  };

  const bool m_virtual;
  const std::chrono::steady_clock::time_point m_start;
  Micros m_virtualNow{0};
  std::map<TimerId, Timer> m_timers;
  TimerId m_nextId = 1;

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_posted;
};

}  // namespace patchora::cli
