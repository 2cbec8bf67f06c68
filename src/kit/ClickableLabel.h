#pragma once
// A label that reports presses and double clicks of the left button: the slider-bound values,
// the name panel and the part lines of the editors, and the mixer's value labels.
#include <QLabel>

namespace patchora {

class ClickableLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickableLabel(const QString& text = {}, QWidget* parent = nullptr);

 signals:
  void pressed();
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A label that takes focus (a value the keyboard edits) draws the focus frame.
  void paintEvent(QPaintEvent* event) override;
  // Space on a label that takes focus is a press.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace patchora
