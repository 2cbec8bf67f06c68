#include "kit/OnOffSwitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "kit/FocusFrame.h"
#include "kit/Theme.h"

namespace patchora {

OnOffSwitch::OnOffSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  // A click, a key or the accessibility bus's toggle: every change but SetValue's is an edit.
  connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit valueEdited(on ? 1 : 0); });
}

void OnOffSwitch::mousePressEvent(QMouseEvent* event) {
  // Only the left button toggles; a press of another is taken here and does nothing, so the
  // window behind never sees it either.
  if (event->button() != Qt::LeftButton) return event->accept();
  QAbstractButton::mousePressEvent(event);
}

void OnOffSwitch::SetValue(int value) {
  const QSignalBlocker block(this);
  setChecked(value != 0);
}

void OnOffSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(1, 1, -1, -1);
  if (isDown()) r.translate(1, 1);
  p.fillRect(r, ThemeColourOf(ThemeColour::Display));
  p.setPen(ThemeColourOf(isDown() ? ThemeColour::SwitchFrameDown : ThemeColour::SwitchFrame));
  p.drawRect(r);
  const QRect lamp = r.adjusted(4, 4, -4, -4);
  p.fillRect(lamp, ThemeColourOf(isChecked() ? ThemeColour::LampOn : ThemeColour::LampOff));
  if (hasFocus()) DrawFocusFrame(p, rect());
}

}  // namespace patchora
