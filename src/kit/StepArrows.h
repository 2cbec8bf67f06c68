#pragma once
// Bars with a pair of step arrows and a number that a click sets back to the centre, for the
// offset parameters of the tone and drum editors. Pressing an arrow makes its parameter the
// selected one, steps it once and keeps stepping it every 90 ms on the program's clock until
// the arrow is released or the parameter reaches its limit; the arrow keys press the selected
// parameter's arrows. A press and its repeats are one undo step.
#include <QWidget>
#include <vector>

#include "kit/ParameterBinding.h"
#include "core/Scheduler.h"

class QLabel;
class QToolButton;

namespace patchora {

class ThumbHighlight;
class ValueControl;

enum class StepDirection { Down = -1, Up = 1 };

class StepRepeat : public QObject {
  Q_OBJECT
 public:
  static constexpr Micros kInterval{90'000};
  // Without a clock an arrow steps once per press.
  StepRepeat(Scheduler* clock, QObject* parent = nullptr);
  ~StepRepeat() override;

  void Select(ParameterBinding* binding);
  ParameterBinding* selected() const { return m_selected; }
  StepDirection direction() const { return m_direction; }
  bool repeating() const { return m_timer != 0; }

  // Selects `binding`, sets the direction, steps once and starts the repeat timer.
  void Press(ParameterBinding* binding, StepDirection direction);
  // Stops the timer and ends the undo step.
  void Release();
  // One step of the selected parameter; false (and the timer stopped) at its limit.
  bool Step();

 signals:
  void selectionChanged(patchora::ParameterBinding* binding);
  void released();

 private:
  void StopTimer();

  Scheduler* m_clock;
  ParameterBinding* m_selected = nullptr;
  StepDirection m_direction = StepDirection::Down;
  Scheduler::TimerId m_timer = 0;
  bool m_pressed = false;
};

// Caption, down arrow, bar, up arrow and the number, bound to one parameter. A click on the
// number sets the parameter to `centre` (the stored value an offset parameter shows as 0).
class ArrowBarField : public QWidget {
  Q_OBJECT
 public:
  ArrowBarField(EditModel& model, BlockResolver block, std::size_t offset, StepRepeat& repeat,
                const QString& caption = {}, int centre = 64, QWidget* parent = nullptr);

  ParameterBinding* binding() const { return m_binding; }
  ValueControl* bar() const { return m_bar; }
  QToolButton* arrow(StepDirection direction) const { return direction == StepDirection::Up ? m_up : m_down; }
  QToolButton* number() const { return m_number; }
  void SetHighlightGroup(ThumbHighlight* group);
  // The arrow drawn pressed while the key or button that pressed it is held.
  void PressArrow(StepDirection direction);
  void ReleaseArrows();

 private:
  ParameterBinding* m_binding;
  StepRepeat& m_repeat;
  ValueControl* m_bar = nullptr;
  QToolButton* m_down;
  QToolButton* m_up;
  QToolButton* m_number;
  int m_centre;
};

}  // namespace patchora
