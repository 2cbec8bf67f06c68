/*
 * Press runs the step once and, if it succeeds and a clock exists, starts a timer; each tick runs
 * it again until it refuses or Release stops it.
 */
#include "kit/ArrowRepeat.h"

namespace patchora {

ArrowRepeat::ArrowRepeat(Scheduler* clock, Micros interval) : m_clock(clock), m_interval(interval) {}

ArrowRepeat::~ArrowRepeat() { Release(); }

void ArrowRepeat::Press(std::function<bool()> step) {
  Release();
  m_step = std::move(step);
  if (!m_step || !m_step()) return;
  if (m_clock) m_timer = m_clock->StartTimer(m_interval, [this] { Tick(); });
}

void ArrowRepeat::Tick() {
  if (!m_step || !m_step()) Release();
}

void ArrowRepeat::Release() {
  if (m_timer != 0 && m_clock) m_clock->StopTimer(m_timer);
  m_timer = 0;
}

}  // namespace patchora
