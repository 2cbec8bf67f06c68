/*
 * A floating frame with a value label over a slider, bound to one parameter at a time. Bind sets
 * the domain and label, places the frame beside the anchor and shows it. Slider drags pass through
 * DragTo into Store with SetAlways. Gestures go into Store with Set. Store then redraws the thumb
 * and label from the model. A model observer redraws on byte changes to the bound block that came
 * from elsewhere. Releasing the mouse outside the slider dismisses it.
 */
#include "kit/PopupSlider.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "kit/ControlAccessible.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"

namespace patchora {

PopupSlider::PopupSlider(EditModel& model, QWidget* parent)
    : QFrame(parent), m_model(model), m_control(new ValueControl(ValueControlKind::ValueSlider, 127, this)),
      m_panel(new QLabel(this)) {
  setObjectName(QStringLiteral("popupSlider"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  m_panel->setAlignment(Qt::AlignCenter);
  m_panel->setMinimumWidth(64);
  column->addWidget(m_panel);
  ExposeValueText(m_control, m_panel);
  column->addWidget(m_control, 0, Qt::AlignHCenter);
  hide();
  Wire();
  // While hidden the slider takes no focus; showEvent and hideEvent switch this, so only a shown
  // slider can take keys.
  m_control->setFocusPolicy(Qt::NoFocus);
  m_control->SetReportsEveryMove(true);
  // The gestures read the reference through a lambda, so they follow each later Bind.
  new ValueGestures(m_control, {&m_model, [this] { return m_ref; }, [this](int value) { return Store(value); }});
  m_watch = m_model.Observe([this](const Change& change) {
    // Ignored while unbound, for changes other than bytes, and for other blocks.
    if (!m_ref || change.kind != Change::Kind::Bytes || !change.Touches(m_ref->block)) return;
    // Changes this slider made are skipped, because Store has already redrawn.
    if (change.origin == this) return;
    Redraw();
  });
}

bool PopupSlider::Bind(const ParamRef& ref, QWidget* anchor) {
  const auto domain = SliderDomainOf(MapKindOf(ref.block), ref.offset);
  // A parameter without a slider domain is refused before anything changes: the previous binding
  // and the frame's visibility stay as they were.
  if (!domain) return false;
  m_ref = ref;
  m_domain = *domain;
  m_control->SetMaximum(m_domain.maximum);
  const QString label = QString::fromStdString(ParameterLabel(MapKindOf(ref.block), ref.offset));
  m_control->setAccessibleName(label);
  m_control->setToolTip(label);
  Redraw();
  // The frame is sized for the new label before it is placed, so the width checked below is
  // current.
  adjustSize();
  if (anchor != nullptr && parentWidget() != nullptr) {
    const QPoint topLeft = anchor->mapTo(parentWidget(), QPoint(0, 0));
    int x = topLeft.x() + anchor->width() + 4;
    // Right of the anchor, else left, with a margin of 8 kept on the right. For example, anchor x
    // 100 and width 50, popup width 80: x is 154. In a parent 300 wide, 234 ≤ 292 keeps it right.
    // In a parent 220 wide, 234 > 212 moves it to max(0, 100-80-4) = 16.
    if (x + width() > parentWidget()->width() - 8) x = std::max(0, topLeft.x() - width() - 4);
    // The bottom stays inside the parent; a popup taller than the parent sits at y 0.
    const int y = std::clamp(topLeft.y(), 0, std::max(0, parentWidget()->height() - height()));
    move(x, y);
  }
  show();
  raise();
  return true;
}

void PopupSlider::Wire() {
  connect(m_control, &ValueControl::valueEdited, this, &PopupSlider::DragTo);
  connect(m_control, &ValueControl::dragStarted, this, [this] {
    if (m_ref) m_model.BeginStep(ParameterLabel(MapKindOf(m_ref->block), m_ref->offset));
  });
  connect(m_control, &ValueControl::dragFinished, this, [this] {
    if (m_ref) m_model.EndStep();
  });
  // Releasing the button outside the slider's picture puts the slider away.
  m_control->installEventFilter(this);
}

bool PopupSlider::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_control && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && !m_control->rect().contains(mouse->position().toPoint()))
      QMetaObject::invokeMethod(this, &PopupSlider::Dismiss, Qt::QueuedConnection);
  }
  return QFrame::eventFilter(watched, event);
}

void PopupSlider::Dismiss() { hide(); }

void PopupSlider::showEvent(QShowEvent* event) {
  m_control->setFocusPolicy(Qt::StrongFocus);
  QFrame::showEvent(event);
}

void PopupSlider::hideEvent(QHideEvent* event) {
  m_control->setFocusPolicy(Qt::NoFocus);
  QFrame::hideEvent(event);
}

QString PopupSlider::panelText() const { return m_panel->text(); }

void PopupSlider::DragTo(int position) {
  if (m_ref) Store(m_domain.ValueAt(position), true);
}

bool PopupSlider::Store(int value, bool always) {
  if (!m_ref) return false;
  // A refused value beeps and reports not stored; the model, thumb and label are left untouched.
  if (guard && !guard(*m_ref, value)) {
    QApplication::beep();
    emit dragged(value, false);
    return false;
  }
  const bool stored = always ? m_model.SetAlways(*m_ref, value, this) : m_model.Set(*m_ref, value, this);
  // The thumb follows a value set by a key or a typed text as well as by the drag.
  if (const auto now = m_model.Value(*m_ref)) m_control->SetValue(m_domain.PositionOf(*now));
  m_panel->setText(QString::fromStdString(m_model.Text(*m_ref)));
  // The value reported is the one asked for, with whether the model took it.
  emit dragged(value, stored);
  return stored;
}

void PopupSlider::Redraw() {
  if (!m_ref) return;
  if (const auto value = m_model.Value(*m_ref)) m_control->SetValue(m_domain.PositionOf(*value));
  m_panel->setText(QString::fromStdString(m_model.Text(*m_ref)));
}

}  // namespace patchora
