#pragma once
// Choosing in combo boxes and typing into spin boxes by real clicks and keys.
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>

#include "GuiTestSupport.h"
#include "RealInput.h"

namespace patchora::test::input {

// Chooses `text` in the combo box: a click opens its list, Escape closes it with the box in
// focus, and the arrow keys step to the entry.
inline bool ChooseItem(QComboBox* box, const QString& text) {
  const int target = box->findText(text);
  if (target < 0) return false;
  Click(box);
  if (QWidget* list = QApplication::activePopupWidget()) Key(list, Qt::Key_Escape);
  if (!test::Pump([] { return QApplication::activePopupWidget() == nullptr; })) return false;
  for (int step = 0; step < box->count() && box->currentIndex() != target; ++step)
    Key(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  return box->currentIndex() == target;
}

// Types a number into the spin box and presses Enter.
inline void TypeNumber(QSpinBox* box, int value) {
  Click(box);
  Key(box, Qt::Key_A, Qt::ControlModifier);
  Type(box, QString::number(value));
  Key(box, Qt::Key_Return);
}

}  // namespace patchora::test::input
