#pragma once
// The line the editor area shows while no editor window is open, so that a new user sees
// where to begin. It hides itself whenever a window shows in the area.
#include <QLabel>

class QMdiArea;

namespace patchora {

inline const QString kEmptyAreaHintText = QStringLiteral(
    "Choose a part, open an editor from the View menu, or receive data from the instrument "
    "(View > Receive RS Data).");

class EmptyAreaHint : public QLabel {
  Q_OBJECT
 public:
  explicit EmptyAreaHint(QMdiArea* area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Update();

  QMdiArea* m_area;
};

}  // namespace patchora
