/*
 * Keeps this hint sized to the editor area's viewport and visible only while no other widget in
 * the viewport is shown. The constructor watches the viewport and each widget already in it.
 * Widgets added later are watched as they arrive. Viewport resizes refit the label. A child added
 * or removed, or a watched window shown or hidden, calls Update, which scans the viewport's
 * children again.
 */
#include "kit/EmptyAreaHint.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>

#include "kit/Theme.h"

namespace patchora {

// Made a child of the viewport, so it is among the children Update scans and must skip itself.
EmptyAreaHint::EmptyAreaHint(QMdiArea* area) : QLabel(kEmptyAreaHintText, area->viewport()), m_area(area) {
  setObjectName(QStringLiteral("emptyAreaHint"));
  setAccessibleName(QStringLiteral("Getting started"));
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setMargin(24);
  SetLook(this, QStringLiteral("hint"));
  // Clicks pass through the hint to the area behind it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(area->viewport()->rect());
  area->viewport()->installEventFilter(this);
  for (QObject* child : area->viewport()->children())
    if (child != this && child->isWidgetType()) child->installEventFilter(this);
  Update();
}

bool EmptyAreaHint::eventFilter(QObject* watched, QEvent* event) {
  QWidget* viewport = m_area->viewport();
  switch (event->type()) {
    case QEvent::Resize:
      if (watched == viewport) setGeometry(viewport->rect());
      break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      if (watched == viewport) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Only an added widget gets the filter; a removed one needs none, but both cases rescan.
        if (child != this && child->isWidgetType() && event->type() == QEvent::ChildAdded)
          child->installEventFilter(this);
        Update();
      }
      break;
    case QEvent::Show:
    case QEvent::Hide:
      // Only child windows count here; the viewport's own showing or hiding does not change
      // whether a window is open.
      if (watched != viewport) Update();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}

void EmptyAreaHint::Update() {
  bool windowShown = false;
  for (QObject* child : m_area->viewport()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // A single child that is not explicitly hidden is enough to hide the hint.
    if (widget != nullptr && widget != this && !widget->isHidden()) windowShown = true;
  }
  setVisible(!windowShown);
  // Kept below every window, so a window shown later lies on top of it.
  if (!windowShown) lower();
}

}  // namespace patchora
