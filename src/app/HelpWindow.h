#pragma once
// The user manual, shown from the program's resources at its contents page.
#include <QDialog>

class QTextBrowser;

namespace patchora {

inline const QString kManualResource = QStringLiteral("qrc:/patchora/manual/index.md");

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  QTextBrowser* browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
};

}  // namespace patchora
