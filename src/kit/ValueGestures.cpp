/*
 * Adds keyboard, wheel, context-menu, clipboard and typed-value gestures to an editor control
 * through an event filter installed on it. A dynamic property on the control lets Of find the
 * gestures object again. Every gesture first asks FactsNow for the parameter's current value,
 * range, steps, initial value, texts and reader, taken either from a supplied function or from the
 * edit model and parameter tables. Changes go through SetTo, which clamps to the range and calls
 * the target's set function only for a new value. Typing opens an EntryBox over the control, which
 * CommitEntry reads and either applies or refuses with a beep and message.
 */
#include "kit/ValueGestures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "kit/ParameterBinding.h"
#include "kit/ValueControl.h"
#include "params/TypedValue.h"

namespace patchora {

namespace {

// Name of the dynamic property that holds the gestures object on its control.
const char* const kGesturesProperty = "valueGestures";

// The inline box of a typed value: while it has focus every key is its own, so no window
// shortcut, part selection or note of the computer keyboard fires from typing in it.
class EntryBox : public QLineEdit {
 public:
  // m_cancel is what Escape runs; OpenEntry passes CloseEntry.
  EntryBox(QWidget* parent, std::function<void()> cancel) : QLineEdit(parent), m_cancel(std::move(cancel)) {}

 protected:
  bool event(QEvent* event) override {
    // Accepting ShortcutOverride makes Qt deliver the key to the box as a key press instead of
    // firing a shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Escape leaves the value as it was and closes the box without reading it.
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      m_cancel();
      return;
    }
    QLineEdit::keyPressEvent(event);
    // Keys the box does not use (Up, Page Down, F5) stop here as well.
    event->accept();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    // Releases are accepted too, so they do not travel on to the parent widgets.
    QLineEdit::keyReleaseEvent(event);
    event->accept();
  }

 private:
  std::function<void()> m_cancel;
};

// A parameter a control edits as a value: not a name, a reference or a multi-effects byte.
bool IsValueParameter(const ParameterSpec& p) {
  // Edit kinds that rename, open an editor or dialog, or edit nothing are refused first. Then text
  // rules for names, references and hidden values are refused; any other rule counts as a value.
  switch (p.edit) {
    case EditKind::None:
    case EditKind::Rename:
    case EditKind::MfxEditor:
    case EditKind::ToneSelector:
    case EditKind::FavouriteDialog: return false;
    default: break;
  }
  switch (p.rule) {
    case TextRule::Hidden:
    case TextRule::Name:
    case TextRule::Mfx:
    case TextRule::ToneSource:
    case TextRule::PartReference:
    case TextRule::DrumSource:
    case TextRule::Favourite:
    case TextRule::CurrentPerformance: return false;
    default: return true;
  }
}

}  // namespace

ValueGestures::ValueGestures(QWidget* control, Target target)
    : QObject(control), m_control(control), m_target(std::move(target)) {
  // Stored as a QObject pointer in a QVariant for Of to cast back. The object is the control's
  // child, so it is deleted with the control.
  control->setProperty(kGesturesProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  control->installEventFilter(this);
  // Only ValueControl drags get the value tooltip; other widgets have no valueEdited signal.
  if (auto* bar = qobject_cast<ValueControl*>(control))
    connect(bar, &ValueControl::valueEdited, this, &ValueGestures::ShowDragValue);
}

ValueGestures::ValueGestures(QWidget* control, std::function<std::optional<Facts>()> facts,
                             std::function<bool(int value)> set)
    : ValueGestures(control, Target{nullptr, {}, std::move(set)}) {
  m_facts = std::move(facts);
}

ValueGestures* ValueGestures::Attach(QWidget* control, ParameterBinding* binding) {
  // A missing control or binding, or a parameter that is not a value, gets no gestures and a null
  // result.
  if (control == nullptr || binding == nullptr || !IsValueParameter(binding->param())) return nullptr;
  // StrongFocus lets Tab and clicks give the control the keyboard, so the key gestures reach it.
  control->setFocusPolicy(Qt::StrongFocus);
  // The ref and the edit are asked of the binding on each use, not captured once.
  return new ValueGestures(control, {&binding->model(), [binding] { return std::optional<ParamRef>(binding->ref()); },
                                     [binding](int value) { return binding->Edit(value); }});
}

ValueGestures* ValueGestures::Of(const QWidget* control) {
  return control == nullptr ? nullptr : qobject_cast<ValueGestures*>(control->property(kGesturesProperty).value<QObject*>());
}

void ValueGestures::AddMenuEntry(const QString& text, std::function<void()> run) {
  m_extra.emplace_back(text, std::move(run));
}

std::optional<ValueGestures::Facts> ValueGestures::FactsNow() const {
  // A facts function replaces the model lookup entirely.
  if (m_facts) return m_facts();
  // Without a ref function, or when it gives none, there are no facts and every gesture does
  // nothing.
  const auto ref = m_target.ref ? m_target.ref() : std::nullopt;
  if (!ref) return std::nullopt;
  const MapKind kind = MapKindOf(ref->block);
  const ParameterDomain d = DomainOf(kind, ref->offset);
  Facts facts;
  facts.value = m_target.model->Value(*ref);
  facts.minimum = d.minimum;
  facts.maximum = d.maximum;
  facts.bigStep = BigStep(kind, ref->offset);
  facts.initial = InitialValue(kind, ref->offset);
  facts.label = QString::fromStdString(ParameterLabel(kind, ref->offset));
  facts.text = QString::fromStdString(m_target.model->Text(*ref));
  // initialText is filled only when an initial value exists: the shown text of this offset in the
  // kind's initial block.
  if (facts.initial)
    facts.initialText = QString::fromStdString(ShownText(kind, InitialBlock(kind), ref->offset, &m_target.model->instrument()));
  facts.kindKey = ValueKindKey(kind, ref->offset);
  EditModel* model = m_target.model;
  // The model pointer and ref are captured by value; the block is fetched when the reader runs, so
  // text is read against the current values.
  facts.read = [model, ref = *ref, kind](std::string_view typed) {
    return ReadTypedValue(kind, model->Block(ref.block), ref.offset, typed, &model->instrument());
  };
  return facts;
}

bool ValueGestures::SetTo(int value) {
  const auto facts = FactsNow();
  if (!facts) return false;
  // Values out of range are clamped, not refused: at 126 of 127, a step of 10 lands on 127. An
  // unchanged value returns false without calling set.
  value = std::clamp(value, facts->minimum, facts->maximum);
  if (facts->value == value) return false;
  return m_target.set(value);
}

bool ValueGestures::Step(int steps) {
  const auto facts = FactsNow();
  // A step needs a current value; a step past the range stops at its end through SetTo.
  return facts && facts->value && SetTo(*facts->value + steps);
}

bool ValueGestures::Reset() {
  const auto facts = FactsNow();
  return facts && facts->initial && SetTo(*facts->initial);
}

void ValueGestures::Copy() const {
  const auto facts = FactsNow();
  if (!facts || !facts->value) return;
  auto* data = new QMimeData;
  data->setText(facts->text);
  // The custom format holds the kind key and the number on two lines, so a paste can recognise a
  // value of the same kind. The plain text carries the shown text for other programs. The
  // clipboard takes ownership of the mime data.
  data->setData(kValueMimeType, QByteArray::fromStdString(facts->kindKey + '\n' + std::to_string(*facts->value)));
  QApplication::clipboard()->setMimeData(data);
}

namespace {

// The value the clipboard holds for a value of `facts`' kind: a value copied from a control of
// the same kind, or a text that reads as one of its values.
std::optional<int> ClipboardValue(const ValueGestures::Facts& facts) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr) return std::nullopt;
  // A value copied from another kind is refused outright rather than read again as text.
  if (data->hasFormat(kValueMimeType)) {
    const QList<QByteArray> lines = data->data(kValueMimeType).split('\n');
    if (lines.size() == 2 && lines[0].toStdString() == facts.kindKey) {
      bool ok = false;
      const int value = lines[1].toInt(&ok);
      if (ok) return value;
    }
    return std::nullopt;
  }
  if (!data->hasText() || !facts.read) return std::nullopt;
  // Otherwise plain text is read as a typed value; text that does not read gives no value.
  return facts.read(data->text().toStdString()).value;
}

}  // namespace

bool ValueGestures::CanPaste() const {
  const auto facts = FactsNow();
  return facts && ClipboardValue(*facts).has_value();
}

bool ValueGestures::Paste() {
  const auto facts = FactsNow();
  if (!facts) return false;
  // Paste needs both facts and a clipboard value of this kind, and then follows SetTo's clamping.
  const auto value = ClipboardValue(*facts);
  return value && SetTo(*value);
}

void ValueGestures::OpenEntry() {
  const auto facts = FactsNow();
  if (!facts || !facts->value) return;
  QWidget* window = m_control->window();
  // The box and its message label are made on first use as children of the control's window, so
  // they can lie over neighbouring controls, and are reused by later openings.
  if (!m_box) {
    auto* box = new EntryBox(window, [this] { CloseEntry(); });
    box->setObjectName(QStringLiteral("valueEntry"));
    connect(box, &QLineEdit::returnPressed, this, &ValueGestures::CommitEntry);
    box->installEventFilter(this);
    m_box = box;
    m_message = new QLabel(window);
    m_message->setObjectName(QStringLiteral("valueEntryMessage"));
    m_message->setFrameShape(QFrame::Box);
    m_message->setAutoFillBackground(true);
    m_message->setWordWrap(true);
    m_message->hide();
  }
  m_box->setAccessibleName(facts->label);
  m_box->setToolTip(QStringLiteral("Type a value for %1; Enter sets it, Escape leaves it").arg(facts->label));
  m_box->setText(facts->text);
  m_box->selectAll();
  // The box is at least as wide as the control and as ten wide letters, so narrow controls still
  // get a usable box.
  const int width = std::max(m_control->width(), m_box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
  QPoint at = m_control->mapTo(window, QPoint(0, 0));
  // The box keeps the control's left edge and vertical centre, clamped inside the window. In a
  // window 300 wide, a 120-wide box for a control at x 250 goes to x 180.
  at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - width)));
  at.setY(std::clamp(at.y() + (m_control->height() - m_box->sizeHint().height()) / 2, 0,
                     std::max(0, window->height() - m_box->sizeHint().height())));
  m_box->setGeometry(QRect(at, QSize(width, m_box->sizeHint().height())));
  // A message left from an earlier refusal is hidden when the box reopens.
  m_message->hide();
  m_box->show();
  m_box->raise();
  // The keys go to the box: its window is made the active one (a closing pop-up menu may
  // leave none active).
  if (!window->isActiveWindow()) window->activateWindow();
  m_box->setFocus(Qt::OtherFocusReason);
}

void ValueGestures::Refuse(const QString& message) {
  QApplication::beep();
  m_message->setText(message);
  // The message is at least the box's width and 24 letters wide. It goes below the box, or above
  // it when it would run past the window's bottom.
  const int width = std::max(m_box->width(), m_message->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24);
  m_message->setFixedWidth(width);
  m_message->adjustSize();
  QWidget* window = m_box->parentWidget();
  int x = std::clamp(m_box->x(), 0, std::max(0, window->width() - m_message->width()));
  int y = m_box->geometry().bottom() + 2;
  if (y + m_message->height() > window->height()) y = std::max(0, m_box->y() - m_message->height() - 2);
  m_message->move(x, y);
  m_message->show();
  m_message->raise();
  // The text is selected again, so the next keys replace the refused entry.
  m_box->selectAll();
}

bool ValueGestures::CommitEntry() {
  // Enter reaching here with no visible box is ignored.
  if (!m_box || !m_box->isVisible()) return false;
  const auto facts = FactsNow();
  // Without a reader the typed text cannot be checked, so the box simply closes.
  if (!facts || !facts->read) {
    CloseEntry();
    return false;
  }
  const QString typed = m_box->text();
  const TypedValue read = facts->read(typed.toStdString());
  if (!read.value) {
    Refuse(QString::fromStdString(read.message));
    return false;
  }
  // Only a changed value is sent. Typing the current value closes the box without an edit, and a
  // set that fails keeps the box open with a message.
  if (facts->value != *read.value && !m_target.set(*read.value)) {
    Refuse(QStringLiteral("%1 does not take %2 here.").arg(facts->label, typed.trimmed()));
    return false;
  }
  CloseEntry();
  return true;
}

void ValueGestures::CloseEntry() {
  // The message hides even when the box is already closed.
  if (m_message) m_message->hide();
  if (!m_box || !m_box->isVisible()) return;
  const bool focused = m_box->hasFocus();
  m_box->hide();
  // Focus returns to the control only if the box held it, so closing after a click elsewhere does
  // not pull focus back. A hidden control, or one that takes no focus, is left alone.
  if (focused && m_control->isVisible() && m_control->focusPolicy() != Qt::NoFocus) m_control->setFocus(Qt::OtherFocusReason);
}

void ValueGestures::ShowDragValue() {
  const auto facts = FactsNow();
  if (!facts) return;
  // Shown centred above the control, one control height over its top edge, with the text for the
  // new value.
  QToolTip::showText(m_control->mapToGlobal(QPoint(m_control->width() / 2, -m_control->height())), facts->text,
                     m_control);
}

void ValueGestures::PopMenu(const QPoint& global) {
  auto* menu = new QMenu(m_control);
  menu->setObjectName(QStringLiteral("valueMenu"));
  // The menu deletes itself when closed, so each pop-up is built fresh with the current states.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto facts = FactsNow();
  // held means the parameter has a current value; every standard entry depends on it.
  const bool held = facts && facts->value;
  // The box opens once the menu has closed and given the focus back, so the box keeps it.
  QAction* type = menu->addAction(QStringLiteral("Type a value..."), this,
                                  [this] { QMetaObject::invokeMethod(this, &ValueGestures::OpenEntry, Qt::QueuedConnection); });
  type->setEnabled(held);
  QAction* reset = menu->addAction(QStringLiteral("Reset"), this, [this] { Reset(); });
  reset->setEnabled(held);
  // The Reset caption names the value it resets to.
  if (held && facts->initial) reset->setText(QStringLiteral("Reset (%1)").arg(facts->initialText));
  menu->addSeparator();
  menu->addAction(QStringLiteral("Copy value"), this, [this] { Copy(); })->setEnabled(held);
  // Paste is disabled as well when the clipboard holds no value of this kind.
  menu->addAction(QStringLiteral("Paste value"), this, [this] { Paste(); })->setEnabled(held && CanPaste());
  if (!m_extra.empty()) {
    menu->addSeparator();
    // Extra entries follow the standard ones, in the order AddMenuEntry added them.
    for (const auto& [text, run] : m_extra) menu->addAction(text, this, run);
  }
  menu->popup(global);
}

// The keys this control claims ahead of window shortcuts. Arrows count only while no arrowKeys
// handler is set, and any key with Control, Alt or Meta is left to others.
bool ValueGestures::TakesKey(const QKeyEvent& key) const {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: return !arrowKeys;
    default: return false;
  }
}

bool ValueGestures::KeyPressed(QKeyEvent* key) {
  // Shift+F10 opens the menu at the control's centre, the keyboard form of a right click.
  if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    PopMenu(m_control->mapToGlobal(m_control->rect().center()));
    return true;
  }
  // With an arrowKeys handler set, keys pass on even when TakesKey refuses them, so the handler
  // still sees arrows. The modifier check below repeats TakesKey's for that path.
  if (!TakesKey(*key) && !arrowKeys) return false;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: OpenEntry(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // The handler reports whether it took the key.
      if (arrowKeys) return arrowKeys(key);
      // Up and Right raise the value; Down and Left lower it.
      const bool up = key->key() == Qt::Key_Up || key->key() == Qt::Key_Right;
      Step(up ? 1 : -1);
      return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const auto facts = FactsNow();
      // The key is taken even when there are no facts and nothing changes.
      if (facts) Step(key->key() == Qt::Key_PageUp ? facts->bigStep : -facts->bigStep);
      return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
      const auto facts = FactsNow();
      // Home and End jump to the ends of the parameter's range.
      if (facts) SetTo(key->key() == Qt::Key_Home ? facts->minimum : facts->maximum);
      return true;
    }
    default: return false;
  }
}

bool ValueGestures::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_box) {
    if (event->type() == QEvent::FocusOut) {
      // A click elsewhere or Tab cancels the entry, while other reasons, such as switching
      // windows, keep the box open. The close is queued, so it runs after the focus change has
      // been handled.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Leaving the box by a click elsewhere or by Tab leaves the value as it was.
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        QMetaObject::invokeMethod(this, &ValueGestures::CloseEntry, Qt::QueuedConnection);
    }
    // The box's own events are never consumed here.
    return false;
  }
  if (watched != m_control) return false;
  switch (event->type()) {
    case QEvent::ContextMenu: {
      auto* request = static_cast<QContextMenuEvent*>(event);
      // Taken, so no parent widget shows a menu of its own as well.
      PopMenu(request->globalPos());
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Some systems turn a wheel with Shift held into a sideways one.
      const QPoint angle = wheel->angleDelta();
      // Deltas collect in m_wheelRest, so fine-grained wheels and touchpads step once per full
      // notch of 120. Three events of 40 give one step and a rest of 0.
      m_wheelRest += angle.y() != 0 ? angle.y() : angle.x();
      const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
      m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
      if (notches != 0) {
        // Shift turns each notch into a big step.
        const bool big = (wheel->modifiers() & Qt::ShiftModifier) != 0;
        const auto facts = FactsNow();
        if (facts) Step(notches * (big ? facts->bigStep : 1));
      }
      // Wheel events are always taken, so turning the wheel over the control never scrolls what
      // lies behind it.
      return true;
    }
    case QEvent::KeyPress: return KeyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
      // Enter, F2 and the stepping keys are the focused control's, before any window's
      // shortcut of the same key.
      auto* key = static_cast<QKeyEvent*>(event);
      if (TakesKey(*key)) event->accept();
      // Returning false lets the key arrive as a key press, which KeyPressed then handles.
      return false;
    }
    default: return false;
  }
}

}  // namespace patchora
