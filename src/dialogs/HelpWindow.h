#pragma once
// The user manual, shown from the program's resources at its contents page. Links between
// pages open the page they name; Back and Forward step through the pages seen, and Contents
// returns to the first page.
#include <QDialog>
#include <QTextBrowser>

class QToolButton;

namespace patchora {

inline const QString kManualResource = QStringLiteral("qrc:/patchora/manual/index.md");

// Opens the manual's pages as Markdown, whatever way they are reached (a link, Back, Forward);
// a link that leaves the manual goes to the desktop's own handler instead of a blank page.
class ManualBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit ManualBrowser(QWidget* parent = nullptr);

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  QTextBrowser* browser() const { return m_browser; }
  QToolButton* backButton() const { return m_back; }
  QToolButton* forwardButton() const { return m_forward; }
  QToolButton* contentsButton() const { return m_contents; }

 private:
  ManualBrowser* m_browser;
  QToolButton* m_back;
  QToolButton* m_forward;
  QToolButton* m_contents;
};

}  // namespace patchora
