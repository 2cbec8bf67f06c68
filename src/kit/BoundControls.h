#pragma once
// The controls of the editor kit, each bound to one parameter through a ParameterBinding: the
// widget is chosen from the parameter map's edit kind (bar, bar with arrows, key fader, pop-up
// value slider, switch, choice menu, rename box; a plain value text for the rest). A field is
// the control with its caption and its value text.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "kit/ParameterBinding.h"

class QLabel;

namespace patchora {

// The texts a choice menu offers for every value of the parameter's domain, in value order.
QStringList ChoiceTexts(const EditModel& model, const ParamRef& ref);

// The control for the binding's parameter, parented to `parent`; it edits through the binding
// and redraws on its refresh. `entries` replaces the choice menu's texts where the window has
// its own (entry i sets the domain's minimum + i).
QWidget* MakeBoundControl(ParameterBinding* binding, QWidget* parent, const QStringList& entries = {});

// Caption, control and value text in a row, all bound to one parameter.
class BoundField : public QWidget {
  Q_OBJECT
 public:
  BoundField(EditModel& model, BlockResolver block, std::size_t offset, const QString& caption = {},
             QWidget* parent = nullptr, const QStringList& entries = {});
  ParameterBinding* binding() const { return m_binding; }
  QWidget* control() const { return m_control; }
  QLabel* valueLabel() const { return m_value; }
  QLabel* title() const { return m_title; }

 private:
  ParameterBinding* m_binding;
  QLabel* m_title;
  QWidget* m_control;
  QLabel* m_value;
};

}  // namespace patchora
