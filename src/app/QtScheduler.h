#pragma once
// The scheduler of the user-interface thread: repeating QTimers, time from a monotonic clock.
#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>

#include "midi/MidiPort.h"
#include "core/Scheduler.h"

class QTimer;

namespace patchora {

class QtScheduler : public QObject, public Scheduler {
 public:
  explicit QtScheduler(QObject* parent = nullptr);
  ~QtScheduler() override;
  Micros Now() const override;
  TimerId StartTimer(Micros interval, std::function<void()> callback) override;
  void StopTimer(TimerId id) override;

 private:
  QElapsedTimer m_clock;
  std::map<TimerId, QTimer*> m_timers;
  TimerId m_nextId = 1;
};

// Posts a callback to the thread of `context` (the GUI thread) through its event queue.
// Backend threads use it for the arrival notification; it never runs the callback itself.
ThreadPoster MakeGuiThreadPoster(QObject* context);

}  // namespace patchora
