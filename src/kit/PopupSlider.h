#pragma once
// The pop-up value slider of the performance and part editors: one vertical ValueSlider with
// a value panel above it that is bound, on demand, to the parameter of a clicked label or
// cell and placed beside it. A drag edits through the editing model (one undo step per drag);
// the thumb and the panel follow the model's change notices. A guard may refuse a value: the
// computer beeps and nothing is stored or sent.
#include <QFrame>
#include <functional>
#include <optional>

#include "model/EditModel.h"
#include "params/ParameterMap.h"

class QLabel;

namespace patchora {

class ValueControl;

class PopupSlider : public QFrame {
  Q_OBJECT
 public:
  PopupSlider(EditModel& model, QWidget* parent);

  // Binds the slider to the parameter that owns `ref.offset`, places it beside `anchor` (right
  // of it, or left when it would reach the parent's right edge) and shows it. False when the
  // parameter is not edited by the slider.
  bool Bind(const ParamRef& ref, QWidget* anchor);
  // Hides the slider; it stays bound until the next Bind.
  void Dismiss();
  bool bound() const { return m_ref.has_value(); }
  std::optional<ParamRef> ref() const { return m_ref; }
  SliderDomain domain() const { return m_domain; }
  ValueControl* control() const { return m_control; }
  QString panelText() const;
  // The slider position the user dragged to, as the user would: stores value
  // domain().ValueAt(position) unless the guard refuses it.
  void DragTo(int position);
  // Stores `value` of the bound parameter unless the guard refuses it (with a beep): what a
  // drag step, a typed value, the wheel and the keys on the slider do. True when stored.
  // A drag step sends the value also when it did not change (`always`).
  bool Store(int value, bool always = false);

  // Asked before a value is stored; false refuses it with a beep.
  std::function<bool(const ParamRef& ref, int value)> guard;

 signals:
  // After every drag step (and every typed, wheeled or keyed value): the value and whether it
  // was stored.
  void dragged(int value, bool stored);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The slider takes the focus only while it shows: a window that gives the focus to its
  // first control never gives it to the put-away slider.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Wire();
  void Redraw();

  EditModel& m_model;
  ValueControl* m_control;
  QLabel* m_panel;
  std::optional<ParamRef> m_ref;
  SliderDomain m_domain;
  Subscription m_watch;
};

}  // namespace patchora
