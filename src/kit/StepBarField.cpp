/*
 * Lays out one parameter as a caption, down button, bar, up button and value text, all driven
 * through a ParameterBinding. The bar works in units counted from the parameter's minimum, and its
 * drags go to the binding's BeginDrag, Edit and EndDrag. The binding's refresh signal redraws both
 * the bar and the text. The buttons call Step, which edits only when the clamped value differs
 * from the current one.
 */
#include "kit/StepBarField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "kit/BoundControls.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"

namespace patchora {

StepBarField::StepBarField(EditModel& model, BlockResolver block, std::size_t offset, const QString& caption,
                           QWidget* parent)
    : QWidget(parent), m_binding(new ParameterBinding(model, std::move(block), offset, this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* title = new QLabel(caption.isEmpty() ? m_binding->label() : caption, this);
  title->setMinimumWidth(90);
  // A bar whatever the map's own control is: the window shows this parameter as a bar.
  const ParameterDomain d = m_binding->domain();
  // With minimum 1 and maximum 16 the bar is made with 15. A stored 5 is drawn as 4, and a bar
  // edit to 4 stores 5.
  m_bar = new ValueControl(ValueControlKind::BarSlider, d.maximum - d.minimum, this);
  const auto drawBar = [this, d] {
    // Signals from the bar are blocked while its thumb is set, so a redraw driven by the model is
    // not sent back as an edit.
    const QSignalBlocker blocker(m_bar);
    m_bar->SetValue(m_binding->value().value_or(d.minimum) - d.minimum);
  };
  connect(m_bar, &ValueControl::valueEdited, m_binding, [this, d](int v) { m_binding->Edit(v + d.minimum); });
  connect(m_bar, &ValueControl::dragStarted, m_binding, &ParameterBinding::BeginDrag);
  connect(m_bar, &ValueControl::dragFinished, m_binding, &ParameterBinding::EndDrag);
  connect(m_binding, &ParameterBinding::refresh, m_bar, drawBar);
  drawBar();
  m_binding->Describe(m_bar);
  ValueGestures::Attach(m_bar, m_binding);

  const QString label = m_binding->label();
  m_down = new QToolButton(this);
  m_down->setArrowType(Qt::LeftArrow);
  m_down->setAccessibleName(label + QStringLiteral(" down"));
  m_down->setToolTip(m_down->accessibleName());
  m_up = new QToolButton(this);
  m_up->setArrowType(Qt::RightArrow);
  m_up->setAccessibleName(label + QStringLiteral(" up"));
  m_up->setToolTip(m_up->accessibleName());
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });

  m_value = new QLabel(this);
  m_value->setMinimumWidth(60);
  m_binding->Describe(m_value);
  const auto drawText = [this] { m_value->setText(m_binding->text()); };
  connect(m_binding, &ParameterBinding::refresh, m_value, drawText);
  drawText();

  row->addWidget(title);
  row->addWidget(m_down);
  row->addWidget(m_bar);
  row->addWidget(m_up);
  row->addWidget(m_value);
  row->addStretch(1);
  title->setBuddy(m_bar);
  setAccessibleName(label);
}

void StepBarField::Step(int direction) {
  const ParameterDomain d = m_binding->domain();
  // A parameter with no value counts as being at its minimum.
  const int now = m_binding->value().value_or(d.minimum);
  // Clamping turns a step past either end into a no-op. At maximum 16, +1 clamps to 16, which
  // equals the current value, so nothing is edited.
  const int next = std::clamp(now + direction, d.minimum, d.maximum);
  if (next != now) m_binding->Edit(next);
}

}  // namespace patchora
