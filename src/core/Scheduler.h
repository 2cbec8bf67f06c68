#pragma once
// Time for pacing, repeat timers and time-outs. The GUI implements it with QTimer, the
// command line with its own loop, tests with a manual clock, so no test sleeps.
#include <chrono>
#include <functional>

namespace patchora {

using Micros = std::chrono::microseconds;

class Scheduler {
 public:
  using TimerId = int;
  virtual ~Scheduler() = default;
  virtual Micros Now() const = 0;
  // A repeating timer; the callback runs on the consumer's thread every `interval`.
  virtual TimerId StartTimer(Micros interval, std::function<void()> callback) = 0;
  virtual void StopTimer(TimerId id) = 0;
};

}  // namespace patchora
