#pragma once
// A two-state switch that shows a 0-1 byte; a click toggles it and reports the new value.
// It looks pressed while the mouse button is down.
#include <QAbstractButton>

namespace patchora {

class OnOffSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit OnOffSwitch(QWidget* parent = nullptr);
  // Shows a stored byte: 0 off, anything else on (no edit is reported).
  void SetValue(int value);
  int value() const { return isChecked() ? 1 : 0; }
  QSize sizeHint() const override { return {34, 18}; }

 signals:
  void valueEdited(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace patchora
