#include "kit/AreaFit.h"

#include <QApplication>

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace patchora {

namespace {

// Set on a frame a fit made smaller than it wanted to be.
const char* const kShrunk = "areaFitShrunk";
// Set on a window whose frame opens centred and cannot be resized.
const char* const kCentred = "areaFitCentred";

// A scroll area that asks for the room of all it holds: a window opens at its contents' size
// and scrolls only when it is made smaller than that.
class ContentScroller : public QScrollArea {
 public:
  explicit ContentScroller(QWidget* parent) : QScrollArea(parent) {}
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    if (widget() == nullptr) return QScrollArea::sizeHint();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).expandedTo(widget()->minimumSize()) +
           QSize(frame, frame);
  }

 protected:
  // Keys are the window's (arrows step values, letters play notes): the contents scroll to the
  // control that takes the focus, not by keys.
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
  void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }
};

bool Centred(const QMdiSubWindow& frame) {
  return frame.widget() != nullptr && frame.widget()->property(kCentred).toBool();
}

// Opening, a frame takes its contents' size (at least the size it was given), else it keeps
// its size; either way no more than the area's view, and moved into it.
void Fit(QMdiSubWindow& frame, bool opening) {
  QMdiArea* area = frame.mdiArea();
  if (area == nullptr || !frame.isVisible() || frame.isMaximized() || frame.isMinimized()) return;
  const QRect room = area->viewport()->rect();
  if (room.isEmpty()) return;
  const bool centred = Centred(frame);
  // A frame made smaller by an earlier fit grows back as the area's room allows.
  const bool shrunk = frame.property(kShrunk).toBool();
  const QSize wanted =
      centred ? frame.sizeHint() : opening || shrunk ? frame.size().expandedTo(frame.sizeHint()) : frame.size();
  QSize size = wanted.boundedTo(room.size()).expandedTo(frame.minimumSizeHint().boundedTo(room.size()));
  // Made lower, the window keeps the room of the scroll bar that now shows beside its
  // contents where the area has it, so it needs no scroll bar across too; likewise made narrower.
  const int bar = frame.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &frame);
  if (!centred && size.height() < wanted.height()) size.setWidth(std::min(room.width(), size.width() + bar));
  if (!centred && size.width() < wanted.width()) size.setHeight(std::min(room.height(), size.height() + bar));
  if (centred) {
    frame.setFixedSize(size);
    // A window of a fixed size has nothing to maximise.
    if (frame.windowFlags() & Qt::WindowMaximizeButtonHint)
      frame.setWindowFlags(frame.windowFlags() & ~Qt::WindowMaximizeButtonHint);
  } else if (frame.size() != size) {
    frame.resize(size);
  }
  frame.setProperty(kShrunk, size.width() < wanted.width() || size.height() < wanted.height());
  QPoint at = frame.pos();
  if (centred && opening) at = room.center() - QRect(QPoint(0, 0), size).center();
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
  if (at != frame.pos()) frame.move(at);
}

// Fits a frame once the events of its showing are done (the area places a new frame itself).
class FrameWatch : public QObject {
 public:
  explicit FrameWatch(QMdiSubWindow& frame) : QObject(&frame), m_frame(&frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Shown, it opens whole; made larger by its window (the drum kit's key grid), it stays
    // inside the area.
    const bool opening = event->type() == QEvent::Show;
    if (watched == m_frame && (opening || event->type() == QEvent::Resize) && !m_due) {
      m_due = true;
      m_opening = m_opening || opening;
      QTimer::singleShot(0, this, [this] {
        m_due = false;
        const bool open = std::exchange(m_opening, false);
        if (m_frame) Fit(*m_frame, open);
      });
    } else if (watched == m_frame && opening) {
      m_opening = true;
    }
    return false;
  }

 private:
  QPointer<QMdiSubWindow> m_frame;
  bool m_due = false;
  bool m_opening = false;
};

// Fits every shown frame again when the area's view changes size, once per turn.
class AreaWatch : public QObject {
 public:
  explicit AreaWatch(QMdiArea& area) : QObject(&area), m_area(&area) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && !m_due) {
      m_due = true;
      QTimer::singleShot(0, this, [this] {
        m_due = false;
        if (m_area == nullptr) return;
        for (QMdiSubWindow* frame : m_area->subWindowList()) Fit(*frame, false);
      });
    }
    return false;
  }

 private:
  QPointer<QMdiArea> m_area;
  bool m_due = false;
};

}  // namespace

void ScrollContents(QWidget& window) {
  QLayout* contents = window.layout();
  if (contents == nullptr) return;
  QWidget* bar = contents->menuBar();
  if (bar != nullptr) contents->setMenuBar(nullptr);
  auto* inner = new QWidget;
  inner->setObjectName(QStringLiteral("windowContents"));
  // The window's own minimum is its contents' now: the window itself may become smaller.
  inner->setMinimumSize(window.minimumSize());
  window.setMinimumSize(0, 0);
  // The controls the window placed by hand go with the laid-out ones, keeping their places.
  const QList<QWidget*> placed = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  inner->setLayout(contents);
  for (QWidget* child : placed)
    if (child != bar && !child->isWindow() && child->parentWidget() == &window) {
      const QRect at = child->geometry();
      const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
      child->setParent(inner);
      child->setGeometry(at);
      if (hidden) child->hide();
    }
  auto* scroller = new ContentScroller(&window);
  scroller->setObjectName(QStringLiteral("windowScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  // The window's own background shows through.
  scroller->viewport()->setAutoFillBackground(false);
  inner->setAutoFillBackground(false);
  scroller->setWidget(inner);
  // A control that takes the focus in any way (Tab, a click, a screen reader's focus) is
  // scrolled into view.
  QObject::connect(qApp, &QApplication::focusChanged, scroller, [scroller](QWidget*, QWidget* now) {
    if (now != nullptr && scroller->widget() != nullptr && scroller->widget()->isAncestorOf(now))
      scroller->ensureWidgetVisible(now);
  });
  auto* outer = new QVBoxLayout(&window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  if (bar != nullptr) outer->setMenuBar(bar);
  outer->addWidget(scroller);
}

void KeepInArea(QMdiSubWindow& frame) { frame.installEventFilter(new FrameWatch(frame)); }

void KeepFramesInArea(QMdiArea& area) { area.viewport()->installEventFilter(new AreaWatch(area)); }

void FitInArea(QMdiSubWindow& frame) { Fit(frame, false); }

void OpenCentredInArea(QWidget& window) { window.setProperty(kCentred, true); }

}  // namespace patchora
