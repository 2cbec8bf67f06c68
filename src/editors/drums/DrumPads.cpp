/*
 * Lays twelve QLabel pads in a row and plays them with the mouse through an event filter on each
 * pad. PadAt turns a pointer position into a pad index, and PressPad, DragOver and Release carry
 * the drag. Play emits noteOn once per pad reached and records the key in m_sounding. m_lastKey
 * stops a repeat while the pointer stays on the same pad. Release emits noteOff for every recorded
 * key and draws all pads raised again.
 */
#include "editors/drums/DrumPads.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "kit/ControlAccessible.h"
#include "kit/Theme.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {
// The highest MIDI key number; pads past it are empty.
constexpr int kHighestKey = 127;
}  // namespace

DrumPads::DrumPads(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (int i = 0; i < kPads; ++i) {
    auto* pad = new QLabel(this);
    pad->setObjectName(QStringLiteral("pad%1").arg(i));
    pad->setAlignment(Qt::AlignCenter);
    pad->setFrameShape(QFrame::Panel);
    pad->setLineWidth(2);
    pad->setMinimumSize(40, 40);
    pad->setAutoFillBackground(true);
    // Tracking delivers moves with no button held, so hovered is emitted even outside a drag.
    pad->setMouseTracking(true);
    pad->installEventFilter(this);
    ExposeAsButton(pad);
    m_pads[static_cast<std::size_t>(i)] = pad;
    row->addWidget(pad);
  }
  // Starts from m_firstKey's default of 24, so the pads show keys 24 to 35.
  ShowKeys(m_firstKey);
}

void DrumPads::ShowKeys(int firstKey) {
  m_firstKey = firstKey;
  for (int i = 0; i < kPads; ++i) {
    const int key = keyOf(i);
    QLabel* p = pad(i);
    const QString name = key < 0 ? QString() : QString::fromStdString(NoteName(key));
    p->setText(name);
    p->setAccessibleName(key < 0 ? QStringLiteral("Empty pad") : QStringLiteral("Pad ") + name);
    DrawPressed(i, false);
  }
}

int DrumPads::keyOf(int pad) const {
  if (pad < 0 || pad >= kPads) return -1;
  const int key = m_firstKey + pad;
  // With firstKey 120, pads 0 to 7 get keys 120 to 127 and pads 8 to 11 get -1.
  return key > kHighestKey ? -1 : key;
}

void DrumPads::DrawPressed(int pad, bool pressed) {
  if (pad < 0 || pad >= kPads) return;
  QLabel* p = this->pad(pad);
  p->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
  SetLook(p, QStringLiteral("pad"));
  SetLookState(p, "pressed", pressed);
}

void DrumPads::Play(int pad) {
  const int key = keyOf(pad);
  // Empty pads, positions over no pad, and the key just played sound nothing.
  if (key < 0 || key == m_lastKey) return;
  m_lastKey = key;
  emit noteOn(key);
  DrawPressed(pad, true);
  // Once kMaxSounding keys are recorded, the vector stops growing and each new key replaces the
  // last entry.
  if (m_sounding.size() < kMaxSounding)
    m_sounding.push_back(key);
  else
    m_sounding.back() = key;
}

void DrumPads::PressPad(int pad) {
  m_dragging = true;
  // Clearing the last key lets a new press on the previous pad sound again.
  m_lastKey = -1;
  Play(pad);
}

void DrumPads::DragOver(int pad) {
  // hovered carries -1 over an empty pad.
  if (pad >= 0) emit hovered(keyOf(pad));
  if (m_dragging) Play(pad);
}

void DrumPads::Release() {
  m_dragging = false;
  m_lastKey = -1;
  // Every key the drag sounded is ended, wherever the button comes up: no note is left hanging.
  const std::vector<int> keys = std::move(m_sounding);
  m_sounding.clear();
  for (int key : keys) emit noteOff(key);
  for (int i = 0; i < kPads; ++i) DrawPressed(i, false);
}

int DrumPads::PadAt(QObject* source, const QPointF& position) const {
  auto* widget = qobject_cast<QWidget*>(source);
  if (widget == nullptr) return -1;
  // The position is relative to the watched pad. Mapped into this widget it can be compared with
  // each pad's geometry, which is in this widget's coordinates, so a drag can pass from one pad to
  // the next.
  const QPoint here = widget->mapTo(this, position.toPoint());
  for (int i = 0; i < kPads; ++i)
    if (m_pads[static_cast<std::size_t>(i)]->geometry().contains(here)) return i;
  return -1;
}

bool DrumPads::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only the left button starts a drag; other presses pass through.
      if (mouse->button() != Qt::LeftButton) return false;
      PressPad(PadAt(watched, mouse->position()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      DragOver(PadAt(watched, mouse->position()));
      // Moves are consumed only during a drag.
      return m_dragging;
    }
    case QEvent::MouseButtonRelease:
      // Only the left button's release ends the drag.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      Release();
      return true;
    default:
      return false;
  }
}

}  // namespace patchora
