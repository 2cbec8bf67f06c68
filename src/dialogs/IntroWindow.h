#pragma once
// The intro: shown from the single-instance check until the main window appears, with the
// program's name and version.
#include <QWidget>

namespace patchora {

class IntroWindow : public QWidget {
  Q_OBJECT
 public:
  explicit IntroWindow(QWidget* parent = nullptr);
  QString versionText() const;

 private:
  QString m_version;
};

}  // namespace patchora
