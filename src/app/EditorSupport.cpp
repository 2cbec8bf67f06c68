/*
 * Tracks whether an editor window is closed, open or active by filtering the window's own events,
 * and can make closing hide it instead. StartRename lays a line edit over a label for renaming in
 * place.
 */
#include "app/EditorSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QWidget>

namespace patchora {

EditorOpenState::EditorOpenState(QWidget* window, bool hidesOnClose)
    : QObject(window), m_window(window), m_hidesOnClose(hidesOnClose) {
  window->installEventFilter(this);
}

bool EditorOpenState::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_window) return false;
  switch (event->type()) {
    case QEvent::Show:
      // Only a closed window is promoted, so an active one stays active.
      if (m_value == kClosed) m_value = kOpen;
      break;
    case QEvent::WindowActivate:
      m_value = kActive;
      break;
    case QEvent::WindowDeactivate:
      if (m_value != kClosed) m_value = kOpen;
      break;
    case QEvent::Close:
      m_value = kClosed;
      if (m_hidesOnClose) {
        // Ignoring the event keeps the widget alive, and returning true stops it reaching the
        // window.
        static_cast<QCloseEvent*>(event)->ignore();
        m_window->hide();
        // Inside the editor area its frame goes too.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget())) frame->hide();
        return true;
      }
      break;
    case QEvent::Hide:
      // With hidesOnClose set, only Close marks the window closed, so a hide from elsewhere leaves
      // it open.
      if (!m_hidesOnClose) m_value = kClosed;
      break;
    default:
      break;
  }
  return false;
}

void StartRename(QWidget* window, QLabel* panel, QLineEdit* box) {
  window->setFocusPolicy(Qt::NoFocus);
  box->setText(panel->text());
  box->move(panel->mapTo(box->parentWidget(), QPoint(0, 0)));
  box->resize(panel->width(), box->sizeHint().height());
  box->selectAll();
  box->show();
  box->raise();
  box->setFocus();
}

}  // namespace patchora
