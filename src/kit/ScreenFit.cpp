#include "kit/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace patchora {

QRect FirstWindowGeometry(const QRect& available, double share) {
  const QSize size(static_cast<int>(std::lround(available.width() * share)),
                   static_cast<int>(std::lround(available.height() * share)));
  QRect place(QPoint(), size);
  place.moveCenter(available.center());
  return place;
}

QRect ClampToScreen(const QRect& window, const QRect& available) {
  QRect place(window.topLeft(), window.size().boundedTo(available.size()));
  place.moveLeft(std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
  place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
  return place;
}

QRect BesideParent(const QSize& size, const QRect& parent, const QRect& available) {
  QRect place(QPoint(parent.right() + 1, parent.top()), size);
  if (place.right() > available.right()) place.moveRight(parent.left() - 1);
  if (place.left() < available.left()) place.moveRight(parent.right());
  return ClampToScreen(place, available);
}

QRect CentredOver(const QSize& size, const QRect& over, const QRect& available) {
  QRect place(QPoint(), size);
  place.moveCenter(over.center());
  return ClampToScreen(place, available);
}

QRect AvailableScreenArea(const QWidget& widget) {
  if (QScreen* screen = widget.screen()) return screen->availableGeometry();
  if (QScreen* primary = QGuiApplication::primaryScreen()) return primary->availableGeometry();
  return {};
}

void KeepWholeOnScreen(QWidget& window) {
  if (window.isMaximized() || window.isFullScreen()) return;
  const QRect available = AvailableScreenArea(window);
  if (available.isEmpty()) return;
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  const QRect place = ClampToScreen(frame, available);
  if (place == frame) return;
  // The frame's edges around the window stay as they are.
  window.setGeometry(place.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                    inner.right() - frame.right(), inner.bottom() - frame.bottom()));
}

void PlaceBesideParent(QWidget& window) {
  const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  const QRect available = AvailableScreenArea(parent != nullptr ? *parent : window);
  if (available.isEmpty()) return;
  // The frame's edges count: the title bar of a window placed at the screen's top stays on it.
  // A window not shown yet has no frame: it will get one like its parent's.
  QSize frame = window.frameGeometry().size() - window.geometry().size();
  if (frame.isNull() && parent != nullptr) frame = parent->frameGeometry().size() - parent->geometry().size();
  // A window not sized yet opens at its size hint, as showing it would give it; one being shown
  // has its size.
  const bool sized = window.testAttribute(Qt::WA_Resized) || window.isVisible();
  const QSize own = sized ? window.size() : window.sizeHint();
  const QSize size = own.expandedTo(window.minimumSizeHint()) + frame;
  const QRect place = parent != nullptr ? BesideParent(size, parent->frameGeometry(), available)
                                        : ClampToScreen(QRect(window.frameGeometry().topLeft(), size), available);
  window.resize(place.size() - frame);
  window.move(place.topLeft());
}

namespace {

// The frame's edges of `window` (none before the window system gave it a frame: then those of
// `like`, which it will get too).
QSize FrameEdges(const QWidget& window, const QWidget* like) {
  QSize frame = window.frameGeometry().size() - window.geometry().size();
  if (frame.isNull() && like != nullptr) frame = like->frameGeometry().size() - like->geometry().size();
  return frame;
}

// The program's main window: the top-level main window that is shown, else any.
const QWidget* ProgramMainWindow() {
  const QWidget* any = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(top) == nullptr) continue;
    if (top->isVisible()) return top;
    if (any == nullptr) any = top;
  }
  return any;
}

}  // namespace

void PlaceOverParent(QWidget& window) {
  const QWidget* over = window.parentWidget() ? window.parentWidget()->window() : ProgramMainWindow();
  if (over == &window) over = nullptr;
  const QRect available = AvailableScreenArea(over != nullptr ? *over : window);
  if (available.isEmpty()) return;
  const QSize frame = FrameEdges(window, over);
  const bool sized = window.testAttribute(Qt::WA_Resized) || window.isVisible();
  const QSize own = sized ? window.size() : window.sizeHint();
  const QSize size = own.expandedTo(window.minimumSizeHint()) + frame;
  const QRect place = CentredOver(size, over != nullptr ? over->frameGeometry() : available, available);
  window.resize(place.size() - frame);
  window.move(place.topLeft());
}

namespace {

// Places each dialog window as it is shown, before the window system maps it.
class DialogPlacement : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_showing || event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    // A window its code moved keeps that place; the toolkit's own centring does not count
    // as a move.
    if (!window->isWindow() || window->windowType() != Qt::Dialog || window->testAttribute(Qt::WA_Moved)) return false;
    // The window takes its show event first, for some (a message box) set their final size there;
    // then it is placed, still before it is mapped.
    m_showing = true;
    QCoreApplication::sendEvent(window, event);
    m_showing = false;
    PlaceOverParent(*window);
    return true;
  }

 private:
  bool m_showing = false;
};

}  // namespace

void InstallDialogPlacement() {
  auto* app = QCoreApplication::instance();
  const QString name = QStringLiteral("dialogPlacement");
  if (app == nullptr || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* placement = new DialogPlacement(app);
  placement->setObjectName(name);
  app->installEventFilter(placement);
}

QSize TableRoom(const QTableView& table, int rows) {
  const int frame = 2 * table.frameWidth();
  const int bar = table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table.verticalScrollBar());
  const QHeaderView* columns = table.horizontalHeader();
  const int header = columns->isHidden() ? 0 : columns->sizeHint().height();
  const QHeaderView* numbers = table.verticalHeader();
  const int numberWidth = numbers->isHidden() ? 0 : numbers->sizeHint().width();
  return {frame + numberWidth + columns->length() + bar, frame + header + rows * numbers->defaultSectionSize()};
}

}  // namespace patchora
