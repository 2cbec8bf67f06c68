#pragma once
// A bar bound to one parameter with a step button on each side: caption, down button, bar, up
// button and value text. A step moves the value by one unit, as if the bar had been dragged
// one unit below or above its thumb, clamped to the parameter's range; a step that cannot move
// edits nothing and sends nothing.
#include <QString>
#include <QWidget>

#include "kit/ParameterBinding.h"

class QLabel;
class QToolButton;

namespace patchora {

class ValueControl;

class StepBarField : public QWidget {
  Q_OBJECT
 public:
  StepBarField(EditModel& model, BlockResolver block, std::size_t offset, const QString& caption = {},
               QWidget* parent = nullptr);
  ParameterBinding* binding() const { return m_binding; }
  ValueControl* bar() const { return m_bar; }
  QToolButton* downButton() const { return m_down; }
  QToolButton* upButton() const { return m_up; }
  QLabel* valueLabel() const { return m_value; }
  // -1 down, +1 up.
  void Step(int direction);

 private:
  ParameterBinding* m_binding;
  ValueControl* m_bar = nullptr;
  QToolButton* m_down = nullptr;
  QToolButton* m_up = nullptr;
  QLabel* m_value = nullptr;
};

}  // namespace patchora
