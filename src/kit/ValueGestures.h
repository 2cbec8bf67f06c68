#pragma once
// What every value control of the editors answers besides its own clicks and drags: a typed
// value (Enter or F2 while it has focus, or "Type a value..." from its context menu) in an
// inline box that takes the value as the control shows it; a context menu on the right button
// (Type a value..., Reset, Copy value, Paste value and the control's own entries); the wheel
// (one step a notch, Shift the bigger step); the arrow keys, Page Up/Down, Home and End while
// it has focus; and the value in a tooltip while the control is dragged. Every change is one
// edit through the control's binding (one undo step, sent). Keys the control does not use go
// on to its window (the computer-keyboard player, the window's selected-parameter keys).
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "model/EditModel.h"
#include "params/TypedValue.h"

class QKeyEvent;
class QMenu;
class QWidget;

namespace patchora {

class ParameterBinding;

inline constexpr const char* kValueMimeType = "application/x-patchora-value";

class ValueGestures : public QObject {
  Q_OBJECT
 public:
  // What the gestures know of the value a control edits now: the parameter map's account of a
  // parameter, or the window's own for a value the map does not describe (a multi-effect
  // parameter, whose meaning follows the effect type).
  struct Facts {
    std::optional<int> value;  // none while the parameter's block is not held
    int minimum = 0;
    int maximum = 0;
    int bigStep = 10;  // Shift+wheel, Page Up and Page Down
    std::optional<int> initial;
    QString label;        // "Cutoff Frequency"
    QString text;         // the value as the control shows it
    QString initialText;  // the initial value as shown
    std::string kindKey;  // values of the same key paste into each other
    std::function<TypedValue(std::string_view typed)> read;
  };

  // The parameter a control edits now, and how a value is set (true when stored).
  struct Target {
    EditModel* model = nullptr;
    std::function<std::optional<ParamRef>()> ref;
    std::function<bool(int value)> set;
  };

  ValueGestures(QWidget* control, Target target);
  // A control whose value the map does not describe: `facts` tells what it edits now (none
  // while it shows no value) and `set` sets a value (true when stored).
  ValueGestures(QWidget* control, std::function<std::optional<Facts>()> facts, std::function<bool(int value)> set);

  // Gives `control` the gestures of its binding's parameter and makes it take focus by Tab and
  // click; none (null) for a parameter that is not a value (a name, a reference, the
  // multi-effects bytes).
  static ValueGestures* Attach(QWidget* control, ParameterBinding* binding);
  // The gestures a control was given; null for none.
  static ValueGestures* Of(const QWidget* control);

  QWidget* control() const { return m_control; }
  // An entry the control's window adds to the context menu after the common ones.
  void AddMenuEntry(const QString& text, std::function<void()> run);
  // Arrow keys go here first; true when it used the key. Without it, Up and Right step up,
  // Down and Left step down.
  std::function<bool(QKeyEvent* key)> arrowKeys;

  // The inline box for a typed value over the control, holding the shown text, selected.
  void OpenEntry();
  QLineEdit* entryBox() const { return m_box; }
  QLabel* entryMessage() const { return m_message; }
  // The typed text read and set; false (and the box kept open with the message) when refused.
  bool CommitEntry();
  void CloseEntry();

  // Moves the value by `steps` (clamped to its range); false when nothing changed.
  bool Step(int steps);
  bool SetTo(int value);
  bool Reset();
  void Copy() const;
  bool Paste();
  bool CanPaste() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPressed(QKeyEvent* key);
  bool TakesKey(const QKeyEvent& key) const;
  void PopMenu(const QPoint& global);
  void ShowDragValue();
  // The facts of the value the control edits now; none while it shows no value.
  std::optional<Facts> FactsNow() const;
  void Refuse(const QString& message);

  QWidget* m_control;
  Target m_target;
  std::function<std::optional<Facts>()> m_facts;  // for a value outside the map
  std::vector<std::pair<QString, std::function<void()>>> m_extra;
  QPointer<QLineEdit> m_box;
  QPointer<QLabel> m_message;
  int m_wheelRest = 0;  // the part of a notch a high-resolution wheel has turned so far
};

}  // namespace patchora
