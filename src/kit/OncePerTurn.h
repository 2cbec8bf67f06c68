#pragma once
// Runs an action once on the next turn of the event loop however often it was asked for during
// this one: a window that redraws a whole list or row for a change notice asks through it, so
// thousands of notices in one turn cost one redraw.
#include <QObject>
#include <functional>
#include <utility>

namespace patchora {

class OncePerTurn : public QObject {
 public:
  explicit OncePerTurn(std::function<void()> action, QObject* parent = nullptr)
      : QObject(parent), m_action(std::move(action)) {}

  void Ask() {
    if (m_queued) return;
    m_queued = true;
    QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
  }
  bool queued() const { return m_queued; }
  // Runs the action now when it was asked for (the queued call then does nothing).
  void Run() {
    if (!m_queued) return;
    m_queued = false;
    m_action();
  }

 private:
  std::function<void()> m_action;
  bool m_queued = false;
};

}  // namespace patchora
