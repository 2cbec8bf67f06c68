/*
 * Runs the command-line event loop: work posted from other threads, repeating timers and a clock
 * that is either real or virtual. RunUntil alternates between draining posted work and firing one
 * due timer, then sleeps until the next timer or deadline. In virtual mode it jumps the clock
 * forward instead of sleeping. Posted work is guarded by the mutex; timers and the virtual clock
 * are used only on the loop's thread.
 */
#include "cli/CliLoop.h"

#include <algorithm>

namespace patchora::cli {

namespace {
constexpr Micros kNever = Micros::max();
}

CliLoop::CliLoop(bool virtualTime) : m_virtual(virtualTime), m_start(std::chrono::steady_clock::now()) {}

Micros CliLoop::Now() const {
  if (m_virtual) return m_virtualNow;
  return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - m_start);
}

Scheduler::TimerId CliLoop::StartTimer(Micros interval, std::function<void()> callback) {
  const TimerId id = m_nextId++;
  // At least one microsecond, so firing always moves due forward and a timer cannot stay due
  // forever at one instant.
  interval = std::max(interval, Micros{1});
  m_timers[id] = Timer{interval, Now() + interval, std::move(callback)};
  return id;
}

void CliLoop::StopTimer(TimerId id) { m_timers.erase(id); }

void CliLoop::Post(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(work));
  }
  m_wake.notify_one();
}

ThreadPoster CliLoop::Poster() {
  return [this](std::function<void()> work) { Post(std::move(work)); };
}

bool CliLoop::RunPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(m_mutex);
    // Swapped out under the lock and run without it, so posted work can post more; that new work
    // runs on the next round.
    work.swap(m_posted);
  }
  for (auto& w : work) w();
  return !work.empty();
}

Micros CliLoop::NextTimerDue() const {
  Micros next = kNever;
  for (const auto& [id, timer] : m_timers) next = std::min(next, timer.due);
  return next;
}

bool CliLoop::RunOneDueTimer() {
  const Micros now = Now();
  auto due = m_timers.end();
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
    if (it->second.due <= now && (due == m_timers.end() || it->second.due < due->second.due)) due = it;
  if (due == m_timers.end()) return false;
  // Advanced from the old due time, not from now, so a late timer keeps its cadence and catches up
  // by firing on later passes.
  due->second.due += due->second.interval;
  const auto callback = due->second.callback;  // the callback may stop its own timer
  callback();
  return true;
}

bool CliLoop::RunUntil(const std::function<bool()>& done, const std::function<Micros()>& deadline) {
  while (!done()) {
    // The deadline holds even when work never stops coming (timers that are always due on a
    // slow machine, a flood of arrivals).
    const bool worked = RunPosted() || RunOneDueTimer();
    const Micros limit = deadline();
    if (Now() >= limit) return done();
    if (worked) continue;
    const Micros wakeAt = std::min(limit, NextTimerDue());
    if (m_virtual) {
      // Virtual time jumps straight to the next timer or the deadline, whichever comes first, and
      // never runs backwards.
      m_virtualNow = std::max(m_virtualNow, wakeAt);
      continue;
    }
    std::unique_lock lock(m_mutex);
    // The predicate wakes the loop early when work is posted and ignores spurious wake-ups.
    m_wake.wait_until(lock, m_start + wakeAt, [this] { return !m_posted.empty(); });
  }
  return true;
}

void CliLoop::RunFor(Micros span) {
  // Since done never returns true, this returns only once the deadline is reached.
  const Micros end = Now() + span;
  RunUntil([] { return false; }, [end] { return end; });
}

}  // namespace patchora::cli
