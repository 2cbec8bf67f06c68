#include "core/ManualScheduler.h"

namespace patchora {

Scheduler::TimerId ManualScheduler::StartTimer(Micros interval, std::function<void()> callback) {
  // A zero interval would make AdvanceTo spin forever; the shortest timer is one microsecond.
  if (interval < Micros{1}) interval = Micros{1};
  const TimerId id = m_nextId++;
  m_timers[id] = Timer{interval, m_now + interval, std::move(callback)};
  return id;
}

void ManualScheduler::StopTimer(TimerId id) { m_timers.erase(id); }

Scheduler::TimerId ManualScheduler::NextDue(Micros limit) const {
  TimerId best = 0;
  Micros bestDue{};
  for (const auto& [id, timer] : m_timers) {
    if (timer.due > limit) continue;
    if (best == 0 || timer.due < bestDue) {
      best = id;
      bestDue = timer.due;
    }
  }
  return best;
}

void ManualScheduler::AdvanceTo(Micros target) {
  while (const TimerId id = NextDue(target)) {
    auto it = m_timers.find(id);
    m_now = it->second.due;
    it->second.due += it->second.interval;
    // The callback may stop its own timer, so it runs from a copy.
    const auto callback = it->second.callback;
    callback();
  }
  if (target > m_now) m_now = target;
}

bool ManualScheduler::RunUntil(const std::function<bool()>& done, Micros limit) {
  while (!done()) {
    const TimerId id = NextDue(limit);
    if (id == 0) return done();
    AdvanceTo(m_timers.at(id).due);
  }
  return true;
}

}  // namespace patchora
