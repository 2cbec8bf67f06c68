/*
 * Runs repeating timers and a microsecond clock on Qt's event loop for code that only sees the
 * scheduler interface. Each started timer gets a new number and a QTimer owned by the scheduler,
 * and StopTimer removes both. MakeGuiThreadPoster queues work into the event loop of a given
 * object.
 */
#include "app/QtScheduler.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace patchora {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) { m_clock.start(); }

QtScheduler::~QtScheduler() = default;

// nsecsElapsed counts from construction, so the times are relative to when the scheduler was made.
Micros QtScheduler::Now() const { return Micros(m_clock.nsecsElapsed() / 1000); }

Scheduler::TimerId QtScheduler::StartTimer(Micros interval, std::function<void()> callback) {
  const TimerId id = m_nextId++;
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  // Whole milliseconds, rounded up: a timer never fires before the time asked for.
  timer->setInterval(static_cast<int>(std::max<long long>(0, (interval.count() + 999) / 1000)));
  connect(timer, &QTimer::timeout, this, [cb = std::move(callback)] { cb(); });
  m_timers[id] = timer;
  timer->start();
  return id;
}

void QtScheduler::StopTimer(TimerId id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  it->second->stop();
  // deleteLater lets a callback stop its own timer without deleting the QTimer during its own
  // signal.
  it->second->deleteLater();
  m_timers.erase(it);
}

ThreadPoster MakeGuiThreadPoster(QObject* context) {
  QPointer<QObject> target(context);
  return [target](std::function<void()> fn) {
    // QPointer becomes null once the context is destroyed, so later posts are dropped.
    if (!target) return;
    QMetaObject::invokeMethod(target.data(), std::move(fn), Qt::QueuedConnection);
  };
}

}  // namespace patchora
