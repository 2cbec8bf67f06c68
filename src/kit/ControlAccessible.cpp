#include "kit/ControlAccessible.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "kit/ParameterBinding.h"
#include "kit/ValueControl.h"
#include "params/ParameterMap.h"

namespace patchora {

namespace {

const char* const kBindingProperty = "accessibleBinding";
const char* const kValueTextProperty = "accessibleValueText";
const char* const kButtonProperty = "accessibleButton";

ParameterBinding* BindingOf(const QObject* control) {
  const QVariant held = control->property(kBindingProperty);
  if (!held.isValid()) return nullptr;
  return qobject_cast<ParameterBinding*>(held.value<QPointer<QObject>>().data());
}

QLabel* ValueTextOf(const QObject* control) {
  const QVariant held = control->property(kValueTextProperty);
  if (!held.isValid()) return nullptr;
  return qobject_cast<QLabel*>(held.value<QPointer<QObject>>().data());
}

const char* const kShownValueProperty = "accessibleShownValue";
// The pan value shown as "CNT".
constexpr int kPanCentre = 64;

// A value the bus asks for, as a whole number inside the control's range.
int Clamped(const QVariant& value, int minimum, int maximum) {
  return std::clamp(static_cast<int>(std::lround(value.toDouble())), minimum, maximum);
}

// The number a screen reader hears is the number the window shows: an offset parameter's value
// less its bias (a cutoff stored as 64 is 0), a pan's distance from the centre (L3 is -3, R3 is
// 3); the shown text, with its unit, is the value's text and description. The difference
// between the shown number and the stored value:
int ShownShift(const ParameterBinding& binding) {
  const ParameterSpec& param = binding.param();
  if (param.rule == TextRule::Pan) return -kPanCentre;
  return ShownValue(param, 0);
}

// A control's description: the value text as shown, and what the window says of the control
// besides (its own description) after it.
QString Described(const QString& shown, const QString& own) {
  if (own.isEmpty() || own == shown) return shown;
  if (shown.isEmpty()) return own;
  return shown + QStringLiteral(". ") + own;
}

// A bar, fader or slider: its value is the bound parameter's value, or its position where the
// window binds it itself; a value set over the bus is one drag of the control to it.
class ValueControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ValueControlAccessible(ValueControl* control) : QAccessibleWidget(control, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    if (t == QAccessible::Description) return Described(Shown(), widget()->accessibleDescription());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return control()->value() + Offset(); }
  QVariant minimumValue() const override { return Offset(); }
  QVariant maximumValue() const override { return control()->maximum() + Offset(); }
  QVariant minimumStepSize() const override { return 1; }
  void setCurrentValue(const QVariant& value) override {
    const int offset = Offset();
    control()->EditTo(Clamped(value, offset, control()->maximum() + offset) - offset);
  }

 private:
  ValueControl* control() const { return static_cast<ValueControl*>(widget()); }
  QString Shown() const {
    if (const ParameterBinding* binding = BindingOf(control())) return binding->text();
    if (const QLabel* label = ValueTextOf(control())) return label->text();
    return QString::number(control()->value());
  }
  // What a position adds up to in the number shown: a bound control's position is its value
  // less the minimum of its parameter's domain; a control the window binds itself shows the
  // number of its text, where that text is one.
  int Offset() const {
    if (const ParameterBinding* binding = BindingOf(control())) return binding->domain().minimum + ShownShift(*binding);
    if (const QLabel* label = ValueTextOf(control())) {
      bool number = false;
      const int shown = label->text().trimmed().toInt(&number);
      if (number) return shown - control()->value();
    }
    return 0;
  }
};

// A label that shows a parameter's value and opens the pop-up slider when pressed: read as a
// spin button with the parameter's value; a value set over the bus is one edit.
class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  ValueLabelAccessible(QLabel* label, ParameterBinding* binding)
      : QAccessibleWidget(label, QAccessible::SpinBox), m_binding(binding) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    if (t == QAccessible::Description) return Described(Shown(), widget()->accessibleDescription());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override {
    if (!m_binding) return 0;
    return m_binding->value().value_or(m_binding->domain().minimum) + Shift();
  }
  QVariant minimumValue() const override { return m_binding ? m_binding->domain().minimum + Shift() : 0; }
  QVariant maximumValue() const override { return m_binding ? m_binding->domain().maximum + Shift() : 0; }
  QVariant minimumStepSize() const override { return 1; }
  void setCurrentValue(const QVariant& value) override {
    if (!m_binding) return;
    const ParameterDomain d = m_binding->domain();
    const int next = Clamped(value, d.minimum + Shift(), d.maximum + Shift()) - Shift();
    if (m_binding->value() != next) m_binding->Edit(next);
  }

 private:
  QString Shown() const { return m_binding ? m_binding->text() : static_cast<QLabel*>(widget())->text(); }
  int Shift() const { return m_binding ? ShownShift(*m_binding) : 0; }

  QPointer<ParameterBinding> m_binding;
};

// A button: a choice menu or a bar's number, whose name carries the entry or number it shows,
// or a pad drawn as a label, named by the window. Pressing it over the bus does what a click
// does.
class ShownTextButtonAccessible : public QAccessibleWidget {
 public:
  ShownTextButtonAccessible(QWidget* widget, bool popup, bool namesShown)
      : QAccessibleWidget(widget, QAccessible::Button), m_popup(popup), m_namesShown(namesShown) {}

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !m_namesShown) return own;
    const QString shown = ShownText();
    if (shown.isEmpty() || shown == own) return own;
    if (own.isEmpty()) return shown;
    return own + QStringLiteral(": ") + shown;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = m_popup;
    if (const auto* button = qobject_cast<const QToolButton*>(widget())) s.pressed = button->isDown();
    return s;
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name != pressAction()) return QAccessibleWidget::doAction(name);
    if (!widget()->isEnabled()) return;
    // Queued: a menu runs an event loop of its own, and the bus waits for the action's answer.
    QWidget* target = widget();
    QMetaObject::invokeMethod(target, [target] { Press(target); }, Qt::QueuedConnection);
  }

 private:
  QString ShownText() const {
    if (const auto* button = qobject_cast<const QToolButton*>(widget())) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    return {};
  }

  static void Press(QWidget* target) {
    if (auto* choice = qobject_cast<ChoiceLabel*>(target)) return choice->OpenMenu();
    if (auto* button = qobject_cast<QToolButton*>(target)) {
      if (button->menu() != nullptr) return button->showMenu();
      return button->click();
    }
    // A label drawn as a pad takes the mouse: a press and a release at its middle.
    const QPointF middle = QRectF(target->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, middle, target->mapToGlobal(middle), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    }
  }

  bool m_popup;
  bool m_namesShown;
};

// A label that shows a value as text (a parameter's value beside its bar, a panel of the
// window, a mixer fader's value): named by its caption, its value and description the text it
// shows. One the user presses (a mixer value resets its fader) is a button.
class ShownValueAccessible : public QAccessibleWidget {
 public:
  ShownValueAccessible(QLabel* label, bool pressable)
      : QAccessibleWidget(label, pressable ? QAccessible::Button : QAccessible::StaticText), m_pressable(pressable) {}

  QString text(QAccessible::Text t) const override {
    const QString shown = static_cast<const QLabel*>(widget())->text();
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return shown;
    if (t == QAccessible::Value) return shown;
    if (t == QAccessible::Description) return Described(shown, widget()->accessibleDescription());
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return m_pressable ? QStringList{pressAction()} + QAccessibleWidget::actionNames() : QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (!m_pressable || name != pressAction()) return QAccessibleWidget::doAction(name);
    if (auto* label = qobject_cast<ClickableLabel*>(widget()); label != nullptr && label->isEnabled()) emit label->pressed();
  }

 private:
  bool m_pressable;
};

// A button Qt puts inside other widgets with an icon and no text: a text box's clear button, a
// table's corner button. Named for what it does; pressing it over the bus clicks it.
class IconButtonAccessible : public QAccessibleWidget {
 public:
  IconButtonAccessible(QWidget* button, QString name) : QAccessibleWidget(button, QAccessible::Button), m_name(std::move(name)) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return m_name;
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name != pressAction()) return QAccessibleWidget::doAction(name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget()); button != nullptr && button->isEnabled()) button->click();
  }

 private:
  QString m_name;
};

// A scroll bar of a list, table or text: named after its direction where the window gave it no
// name; its value is its position.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ScrollBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && bar()->accessibleName().isEmpty())
      return bar()->orientation() == Qt::Vertical ? QStringLiteral("Vertical scroll bar") : QStringLiteral("Horizontal scroll bar");
    if (t == QAccessible::Value) return QString::number(bar()->value());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return bar()->value(); }
  QVariant minimumValue() const override { return bar()->minimum(); }
  QVariant maximumValue() const override { return bar()->maximum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }
  void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }

 private:
  QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

// "Clear Filter by name": the clear button of a text box, named after the box.
QString ClearButtonName(const QObject* button) {
  const auto* box = qobject_cast<const QWidget*>(button->parent());
  const QString field = box != nullptr ? box->accessibleName() : QString();
  return field.isEmpty() ? QStringLiteral("Clear") : QStringLiteral("Clear ") + field;
}

// An editor window inside the main window's editor area. The toolkit's own reading calls one
// that is larger than the area "offscreen" (and so not showing to a screen reader) although
// the area scrolls to it and it shows; here it shows while it is visible.
class InnerWindowAccessible : public QAccessibleWidget {
 public:
  explicit InnerWindowAccessible(QMdiSubWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      QString title = widget()->windowTitle();
      return title.remove(QStringLiteral("[*]"));
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* window = static_cast<const QMdiSubWindow*>(widget());
    s.focusable = true;
    s.movable = s.sizeable = !window->isMaximized();
    if (window->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window) s.focused = true;
    s.active = window->mdiArea() != nullptr && window->mdiArea()->activeSubWindow() == window;
    return s;
  }
};

QAccessibleInterface* MakeControlAccessible(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QMdiSubWindow")) return new InnerWindowAccessible(static_cast<QMdiSubWindow*>(object));
  if (className == QLatin1String("patchora::ValueControl"))
    return new ValueControlAccessible(static_cast<ValueControl*>(object));
  if (className == QLatin1String("patchora::ChoiceLabel"))
    return new ShownTextButtonAccessible(static_cast<QWidget*>(object), true, true);
  if (className == QLatin1String("patchora::ClickableLabel")) {
    if (ParameterBinding* binding = BindingOf(object))
      return new ValueLabelAccessible(static_cast<QLabel*>(object), binding);
    if (object->property(kShownValueProperty).toBool()) return new ShownValueAccessible(static_cast<QLabel*>(object), true);
    return nullptr;
  }
  if (className == QLatin1String("QLabel") && (BindingOf(object) != nullptr || object->property(kShownValueProperty).toBool()))
    return new ShownValueAccessible(static_cast<QLabel*>(object), false);
  if (className == QLatin1String("QToolButton") && BindingOf(object) != nullptr)
    return new ShownTextButtonAccessible(static_cast<QWidget*>(object), static_cast<QToolButton*>(object)->menu() != nullptr,
                                         true);
  if (className == QLatin1String("QLineEditIconButton"))
    return new IconButtonAccessible(static_cast<QWidget*>(object), ClearButtonName(object));
  if (className == QLatin1String("QScrollBar")) return new ScrollBarAccessible(static_cast<QScrollBar*>(object));
  if (className == QLatin1String("QTableCornerButton"))
    return new IconButtonAccessible(static_cast<QWidget*>(object), QStringLiteral("Select All"));
  if (className == QLatin1String("QLabel") && object->property(kButtonProperty).toBool())
    return new ShownTextButtonAccessible(static_cast<QWidget*>(object), false, false);
  return nullptr;
}

bool MadeHere(QAccessibleInterface* iface) {
  return dynamic_cast<ValueControlAccessible*>(iface) != nullptr || dynamic_cast<ValueLabelAccessible*>(iface) != nullptr ||
         dynamic_cast<ShownTextButtonAccessible*>(iface) != nullptr || dynamic_cast<ShownValueAccessible*>(iface) != nullptr;
}

// `control` may have been read before it was exposed (a widget's own change notices read it
// while it is built): the plain interface kept for it is dropped, so the next read asks the
// factory again.
void Forget(QWidget* control) {
  QAccessibleInterface* known = QAccessible::queryAccessibleInterface(control);
  if (known != nullptr && !MadeHere(known)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

}  // namespace

void InstallControlAccessibility() {
  QAccessible::removeFactory(MakeControlAccessible);
  QAccessible::installFactory(MakeControlAccessible);
}

void ExposeBinding(QWidget* control, ParameterBinding* binding) {
  control->setProperty(kBindingProperty, QVariant::fromValue(QPointer<QObject>(binding)));
  Forget(control);
  // A bar tells its own changes (ValueControl::SetValue); the labels and buttons are told here,
  // after the control has drawn the new value.
  if (qobject_cast<ValueControl*>(control) != nullptr) return;
  if (qobject_cast<QLabel*>(control) == nullptr && qobject_cast<QToolButton*>(control) == nullptr) return;
  QObject::connect(binding, &ParameterBinding::refresh, control, [control] { AnnounceValue(control); },
                   Qt::QueuedConnection);
}

void ExposeValueText(QWidget* control, QLabel* label) {
  control->setProperty(kValueTextProperty, QVariant::fromValue(QPointer<QObject>(label)));
}

void ExposeShownValue(QLabel* label) {
  label->setProperty(kShownValueProperty, true);
  Forget(label);
}

void ExposeAsButton(QWidget* control) {
  control->setProperty(kButtonProperty, true);
  Forget(control);
}

void AnnounceValue(QWidget* control) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  if (iface == nullptr) return;
  if (QAccessibleValueInterface* value = iface->valueInterface()) {
    QAccessibleValueChangeEvent event(control, value->currentValue());
    QAccessible::updateAccessibility(&event);
    return;
  }
  // A label's value is its text: its description changes with it.
  const bool shownValue = qobject_cast<QLabel*>(control) != nullptr && dynamic_cast<ShownValueAccessible*>(iface) != nullptr;
  QAccessibleEvent event(control, shownValue ? QAccessible::DescriptionChanged : QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace patchora
