#pragma once
// A scheduler whose clock moves only when told to. Tests and benchmarks drive timers with it
// so that pacing and time-outs are checked without sleeping.
#include <functional>
#include <map>

#include "core/Scheduler.h"

namespace patchora {

class ManualScheduler : public Scheduler {
 public:
  Micros Now() const override { return m_now; }
  TimerId StartTimer(Micros interval, std::function<void()> callback) override;
  void StopTimer(TimerId id) override;

  // Moves the clock to `target`, running every timer that falls due on the way, in time order
  // (timers due at the same moment run in the order they were started). A callback may start
  // or stop timers.
  void AdvanceTo(Micros target);
  void AdvanceBy(Micros step) { AdvanceTo(m_now + step); }
  // Runs timers until `done` returns true or the clock would pass `limit`; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, Micros limit);

  std::size_t ActiveTimerCount() const { return m_timers.size(); }
  bool IsActive(TimerId id) const { return m_timers.count(id) != 0; }

 private:
  struct Timer {
    Micros interval{};
    Micros due{};
    std::function<void()> callback;
  };
  // The timer due first (earliest, then lowest id) at or before `limit`; 0 when none.
  TimerId NextDue(Micros limit) const;

  Micros m_now{0};
  TimerId m_nextId = 1;
  std::map<TimerId, Timer> m_timers;
};

}  // namespace patchora
