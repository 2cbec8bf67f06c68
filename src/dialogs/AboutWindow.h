#pragma once
// The About window: the program's picture, version and contact text; it closes when it
// loses the focus or by its button.
#include <QDialog>

namespace patchora {

// " Ver. " major "." minor "." revision.
QString VersionText();

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace patchora
