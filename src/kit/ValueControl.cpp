/*
 * Implements the drag controls. A left-button press starts a drag. Each move turns the pointer's
 * position into twips, and the kind's arithmetic (ValueAtTwips) turns that into a value. SetValue
 * clamps the value and places the thumb through ThumbFor, repainting only when the thumb's twip
 * position changes. Holding Shift switches to a fine drag that moves the value a tenth as fast,
 * counted from where Shift took over. Painting converts twips to pixels and picks theme colours at
 * paint time. A ThumbHighlight shared by a window's controls moves the single highlight on each
 * press.
 */
#include "kit/ValueControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "kit/ControlAccessible.h"
#include "kit/FocusFrame.h"
#include "kit/Theme.h"
#include "kit/Twips.h"
#include "params/ValueArithmetic.h"

namespace patchora {

namespace {
// Thumb length along the travel and the control's breadth across it, both in twips.
constexpr int kThumbTwips = 150;
constexpr int kControlBreadthTwips = 300;
}  // namespace

ValueControl::ValueControl(ValueControlKind kind, int maximum, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_maximum(maximum) {
  // The thumb starts at the place of value 0, matching m_value's initial 0.
  m_thumb = ThumbFor(0);
  // The control takes no keyboard focus of its own; ValueGestures::Attach gives it StrongFocus for
  // the key gestures.
  setFocusPolicy(Qt::NoFocus);
  // The travel is fixed in twips: a control stretched by its layout would draw its thumb away
  // from the value it stands for.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// BarSlider and Fader share kBarTravel through the default case.
int ValueControl::TravelTwips() const {
  switch (m_kind) {
    case ValueControlKind::ValueSlider: return kValueSliderTravel;
    case ValueControlKind::LongBar: return kLongBarTravel;
    default: return kBarTravel;
  }
}

// Each kind has its own twips-to-value function; the final return 0 is reached only by a value
// outside the enumeration.
int ValueControl::ValueAtTwips(int c) const {
  switch (m_kind) {
    case ValueControlKind::ValueSlider:
      return ValueSliderValue(m_maximum, c);
    case ValueControlKind::BarSlider:
      return BarSliderValue(m_maximum, c);
    case ValueControlKind::Fader:
      return FaderValue(m_maximum, c);
    case ValueControlKind::LongBar:
      return LongBarValue(m_maximum, c);
  }
  return 0;
}

// The inverse of ValueAtTwips; the bar and fader functions get a minimum of 0, so every kind spans
// 0 to m_maximum.
int ValueControl::ThumbFor(int value) const {
  switch (m_kind) {
    case ValueControlKind::ValueSlider:
      return ValueSliderThumbTop(m_maximum, value);
    case ValueControlKind::BarSlider:
      return BarSliderThumbLeft(0, m_maximum, value);
    case ValueControlKind::Fader:
      return FaderThumbTop(0, m_maximum, value);
    case ValueControlKind::LongBar:
      return LongBarThumbLeft(0, m_maximum, value);
  }
  return 0;
}

void ValueControl::SetValue(int value) {
  const int before = m_value;
  m_value = std::clamp(value, 0, m_maximum);
  // Accessibility hears only a real change of the clamped value. With maximum 127, SetValue(200)
  // stores 127, and a second SetValue(200) is silent.
  if (m_value != before) AnnounceValue(this);
  const int thumb = ThumbFor(m_value);
  // The thumb only moves when its position changes.
  if (thumb == m_thumb) return;
  m_thumb = thumb;
  update();
}

// Clamping first makes the comparison and the emitted value both the stored one. dragStarted and
// dragFinished are sent even when nothing changes, so listeners always see a complete drag.
void ValueControl::EditTo(int value) {
  const int target = std::clamp(value, 0, m_maximum);
  emit dragStarted();
  if (target != m_value) {
    SetValue(target);
    emit valueEdited(target);
  }
  emit dragFinished();
}

void ValueControl::SetMaximum(int maximum) {
  // A negative maximum becomes 0.
  m_maximum = std::max(maximum, 0);
  m_value = std::clamp(m_value, 0, m_maximum);
  // The thumb is placed anew even when the value stays, since the same value sits elsewhere on a
  // different range.
  m_thumb = ThumbFor(m_value);
  update();
}

void ValueControl::SetHighlighted(bool on) {
  if (m_highlighted == on) return;
  m_highlighted = on;
  update();
}

QSize ValueControl::sizeHint() const {
  // The travel plus kMouseOffset twips at each end, converted at the widget's logical DPI.
  const int along = TwipsToPixels(this, TravelTwips() + 2 * kMouseOffset);
  const int across = TwipsToPixels(this, kControlBreadthTwips);
  return Vertical() ? QSize(across, along) : QSize(along, across);
}

// A tenth of the value change the pointer's move from where Shift took over would make.
int ValueControl::FineValue(double pixels) const {
  const double travel = TwipsToPixels(this, TravelTwips());
  // With no travel or a zero maximum there is nothing to scale, so the value held when Shift was
  // pressed stays.
  if (travel <= 0 || m_maximum == 0) return m_fineValue;
  // Vertical controls grow upwards, bars to the right.
  const double moved = Vertical() ? m_fineFrom - pixels : pixels - m_fineFrom;
  // Example: travel 200 pixels, maximum 127, Shift pressed at y 100, pointer now at y 60 on a
  // vertical control. Then moved is 40, and 40*127/200/10 = 2.54 rounds to 3, which is added to
  // the value held at Shift.
  const int value = m_fineValue + static_cast<int>(std::lround(moved * m_maximum / travel / 10.0));
  return std::clamp(value, 0, m_maximum);
}

void ValueControl::TrackMouse(QMouseEvent* event) {
  const double pixels = Vertical() ? event->position().y() : event->position().x();
  const bool fine = (event->modifiers() & Qt::ShiftModifier) != 0;
  // Pressing Shift mid-drag anchors the fine drag at the pointer's current place and value.
  // Releasing it drops the anchor, so a later Shift anchors afresh.
  if (fine && !m_fine) {
    m_fine = true;
    m_fineFrom = pixels;
    m_fineValue = m_value;
  }
  if (!fine) m_fine = false;
  // A coarse drag follows the pointer's absolute position, not its move, so leaving Shift can make
  // the value jump.
  const int value = fine ? FineValue(pixels) : ValueAtTwips(static_cast<int>(std::lround(PixelsToTwips(this, pixels))));
  // An unchanged value is reported only by controls set to report every move.
  if (value == m_value && !m_everyMove) return;
  SetValue(value);
  emit valueEdited(value);
}

// Only the left button drags; a press of another button is taken and does nothing, so it
// neither edits the value nor reaches the window behind the control.
void ValueControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // m_dragging stops a second left press from starting a second drag with an unpaired dragStarted.
  if (event->button() != Qt::LeftButton || m_dragging) return;
  m_dragging = true;
  m_fine = false;
  // The highlight moves before dragStarted, and the press itself already sets a value through
  // TrackMouse.
  if (m_group) m_group->Press(this);
  emit dragStarted();
  TrackMouse(event);
}

void ValueControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Only the left button's release ends a drag begun by it, keeping dragStarted and dragFinished
  // paired.
  if (event->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  emit dragFinished();
}

void ValueControl::mouseMoveEvent(QMouseEvent* event) {
  // A move counts only during a drag with the left button still held.
  if (m_dragging && (event->buttons() & Qt::LeftButton)) TrackMouse(event);
}

void ValueControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ThemeColourOf(ThemeColour::Track));
  // Twips are converted here, so the thumb follows the widget's current DPI.
  const int thumb = TwipsToPixels(this, m_thumb);
  const int size = TwipsToPixels(this, kThumbTwips);
  const QRect thumbRect = Vertical() ? QRect(0, thumb, width(), size) : QRect(thumb, 0, size, height());
  painter.fillRect(thumbRect, ThemeColourOf(m_highlighted ? ThemeColour::ThumbHighlighted : ThemeColour::Thumb));
  if (hasFocus()) DrawFocusFrame(painter, rect());
}

// Pressing the same control again changes nothing. Otherwise the old thumb loses its highlight
// before the new one gains it; a null control just clears the highlight.
void ThumbHighlight::Press(ValueControl* control) {
  if (m_current == control) return;
  if (m_current) m_current->SetHighlighted(false);
  m_current = control;
  if (control) control->SetHighlighted(true);
}

}  // namespace patchora
