#include "kit/StepArrows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "kit/BoundControls.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"

namespace patchora {

StepRepeat::StepRepeat(Scheduler* clock, QObject* parent) : QObject(parent), m_clock(clock) {}

StepRepeat::~StepRepeat() {
  StopTimer();
  if (m_pressed && m_selected) m_selected->EndDrag();
}

void StepRepeat::Select(ParameterBinding* binding) {
  if (binding == m_selected) return;
  m_selected = binding;
  emit selectionChanged(binding);
}

void StepRepeat::StopTimer() {
  if (m_timer != 0 && m_clock) m_clock->StopTimer(m_timer);
  m_timer = 0;
}

void StepRepeat::Press(ParameterBinding* binding, StepDirection direction) {
  // A press while another is held ends that one's step quietly: its arrow is taken over.
  StopTimer();
  if (m_pressed && m_selected) m_selected->EndDrag();
  m_pressed = false;
  Select(binding);
  m_direction = direction;
  if (m_selected == nullptr) return;
  m_pressed = true;
  m_selected->BeginDrag();
  if (!Step() || m_clock == nullptr) return;
  m_timer = m_clock->StartTimer(kInterval, [this] { Step(); });
}

void StepRepeat::Release() {
  StopTimer();
  if (!m_pressed) return;
  m_pressed = false;
  if (m_selected) m_selected->EndDrag();
  emit released();
}

bool StepRepeat::Step() {
  if (m_selected == nullptr) return false;
  const ParameterDomain d = m_selected->domain();
  const auto value = m_selected->value();
  const int next = value.value_or(d.minimum) + static_cast<int>(m_direction);
  if (!value || next < d.minimum || next > d.maximum || !m_selected->Edit(next)) {
    StopTimer();
    return false;
  }
  return true;
}

ArrowBarField::ArrowBarField(EditModel& model, BlockResolver block, std::size_t offset, StepRepeat& repeat,
                             const QString& caption, int centre, QWidget* parent)
    : QWidget(parent),
      m_binding(new ParameterBinding(model, std::move(block), offset, this)),
      m_repeat(repeat),
      m_down(new QToolButton(this)),
      m_up(new QToolButton(this)),
      m_number(new QToolButton(this)),
      m_centre(centre) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  const QString label = m_binding->label();
  auto* title = new QLabel(caption.isEmpty() ? label : caption, this);
  title->setMinimumWidth(title->fontMetrics().horizontalAdvance(QStringLiteral("Cutoff Frequency")) + 6);
  m_bar = qobject_cast<ValueControl*>(MakeBoundControl(m_binding, this));
  m_down->setArrowType(Qt::LeftArrow);
  m_up->setArrowType(Qt::RightArrow);
  for (auto [button, text] : {std::pair{m_down, QStringLiteral(" down")}, std::pair{m_up, QStringLiteral(" up")}}) {
    button->setAutoRepeat(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(label + text);
    button->setToolTip(label + text);
  }
  m_number->setAutoRaise(true);
  m_number->setFocusPolicy(Qt::NoFocus);
  m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("-64")) + 12);
  m_binding->Describe(m_number);
  const auto draw = [this] { m_number->setText(m_binding->text()); };
  connect(m_binding, &ParameterBinding::refresh, m_number, draw);
  draw();
  row->addWidget(title);
  row->addWidget(m_down);
  // The bar's travel is fixed: it keeps its own width.
  if (m_bar) {
    m_bar->setFixedWidth(m_bar->sizeHint().width());
    row->addWidget(m_bar);
  }
  row->addWidget(m_up);
  row->addWidget(m_number);
  row->addStretch(1);
  setAccessibleName(label);

  connect(m_down, &QToolButton::pressed, this, [this] { m_repeat.Press(m_binding, StepDirection::Down); });
  connect(m_up, &QToolButton::pressed, this, [this] { m_repeat.Press(m_binding, StepDirection::Up); });
  connect(m_down, &QToolButton::released, &m_repeat, &StepRepeat::Release);
  connect(m_up, &QToolButton::released, &m_repeat, &StepRepeat::Release);
  connect(&m_repeat, &StepRepeat::released, this, &ArrowBarField::ReleaseArrows);
  // Pressing the bar selects its parameter for the arrow keys.
  if (m_bar) connect(m_bar, &ValueControl::dragStarted, this, [this] { m_repeat.Select(m_binding); });
  // With the bar focused, the arrow keys press its arrows: the bar becomes the selected
  // parameter and the key goes on to the window, which presses the selected parameter's arrows
  // and repeats while the key is held.
  if (auto* gestures = ValueGestures::Of(m_bar)) {
    gestures->arrowKeys = [this](QKeyEvent*) {
      m_repeat.Select(m_binding);
      return false;
    };
  }
  // The number takes the typed value, the wheel and the context menu too; its click keeps
  // setting the centre, and the bar is the one place of the field in the Tab order.
  ValueGestures::Attach(m_number, m_binding);
  m_number->setFocusPolicy(Qt::NoFocus);
  connect(m_number, &QToolButton::clicked, this, [this] {
    m_repeat.Select(m_binding);
    m_binding->Edit(m_centre);
  });
}

void ArrowBarField::SetHighlightGroup(ThumbHighlight* group) {
  if (m_bar) m_bar->SetHighlightGroup(group);
}

void ArrowBarField::PressArrow(StepDirection direction) {
  m_repeat.Press(m_binding, direction);
  arrow(direction)->setDown(true);
}

void ArrowBarField::ReleaseArrows() {
  m_down->setDown(false);
  m_up->setDown(false);
}

}  // namespace patchora
