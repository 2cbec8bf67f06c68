#pragma once
// The user manual, shown from the program's resources. Links between pages open the page they
// name; Back and Forward (Alt+Left, Alt+Right) step through the pages seen, Home returns to
// the contents page; the search field looks through every page of the manual. Pictures are
// drawn at most as wide as the window, from their full-size image.
#include <QDialog>
#include <QTextBrowser>
#include <vector>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace patchora {

inline const QString kManualResource = QStringLiteral("qrc:/patchora/manual/index.md");

// The address of a manual page by its file name ("tones.md"); the contents for an empty name.
QUrl ManualPage(const QString& page);

// One page that holds the words searched for: its address, its heading and the paragraph
// they were found in (shortened).
struct ManualHit {
  QUrl page;
  QString title;
  QString line;
};

// The pages of the manual with a paragraph that holds `words` as typed (case and runs of
// blanks ignored), the contents page first and the others in name order. Empty for blank words.
std::vector<ManualHit> SearchManual(const QString& words);

// Opens the manual's pages as Markdown, whatever way they are reached (a link, Back, Forward);
// a link that leaves the manual goes to the desktop's own handler instead of a blank page.
class ManualBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit ManualBrowser(QWidget* parent = nullptr);

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Gives every picture of the page a size no wider than the text area, keeping its shape.
  void FitPictures();
  int m_fittedWidth = -1;
};

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  QTextBrowser* browser() const { return m_browser; }
  QToolButton* backButton() const { return m_back; }
  QToolButton* forwardButton() const { return m_forward; }
  QToolButton* homeButton() const { return m_home; }
  QLineEdit* searchField() const { return m_search; }
  QListWidget* results() const { return m_results; }

  // Shows page `page` of the manual ("tones.md"); the contents for an empty name.
  void ShowPage(const QString& page);

 private:
  void Search(const QString& words);
  void OpenResult(int row);

  ManualBrowser* m_browser;
  QToolButton* m_back;
  QToolButton* m_forward;
  QToolButton* m_home;
  QLineEdit* m_search;
  QListWidget* m_results;
};

}  // namespace patchora
