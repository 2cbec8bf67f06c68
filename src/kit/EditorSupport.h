#pragma once
// Helpers the editor windows share: the open state the receiver consults before redrawing a
// window, and the in-place rename box.
#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;

namespace patchora {

// 0 closed, 1 open and not active, 2 active. Activation sets 2, deactivation 1. A window
// that `hidesOnClose` refuses to close: it hides and becomes 0.
class EditorOpenState : public QObject {
  Q_OBJECT
 public:
  static constexpr int kClosed = 0;
  static constexpr int kOpen = 1;
  static constexpr int kActive = 2;
  EditorOpenState(QWidget* window, bool hidesOnClose);
  int value() const { return m_value; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_window;
  bool m_hidesOnClose;
  int m_value = kClosed;
};

// Turns the window's key handling off (the box takes the keys), puts the panel's caption into
// the box, places the box at the panel's top left, selects all its text and shows it.
void StartRename(QWidget* window, QLabel* panel, QLineEdit* box);

// Places `window` (its frame in the editor area, or the window itself when it has its own on
// the desktop) beside `anchor`'s frame with the same top: right of it, else left of it. Where
// neither side has room it is kept inside the area or the screen and below the anchor's title
// bar, so the anchor's caption and close box stay in view.
void PlaceBeside(QWidget* window, QWidget* anchor);

}  // namespace patchora
