#pragma once
// The held arrow of the editors: a press steps once at once and then every 90 ms while the
// arrow stays down; a release, or a step that is refused (a limit reached), stops it. Time goes
// through the program's Scheduler, so tests drive the repeat with a manual clock.
#include <chrono>
#include <functional>

#include "core/Scheduler.h"

namespace patchora {

inline constexpr Micros kArrowRepeatInterval = std::chrono::milliseconds(90);

class ArrowRepeat {
 public:
  // `clock` may be null: then a press steps once and nothing repeats.
  explicit ArrowRepeat(Scheduler* clock, Micros interval = kArrowRepeatInterval);
  ~ArrowRepeat();
  ArrowRepeat(const ArrowRepeat&) = delete;
  ArrowRepeat& operator=(const ArrowRepeat&) = delete;

  // Steps once; while `step` returns true, steps again every interval until Release.
  void Press(std::function<bool()> step);
  void Release();
  bool running() const { return m_timer != 0; }

 private:
  void Tick();

  Scheduler* m_clock;
  Micros m_interval;
  Scheduler::TimerId m_timer = 0;
  std::function<bool()> m_step;
};

}  // namespace patchora
