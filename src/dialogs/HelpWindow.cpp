/*
 * Shows the Markdown manual from the resources and searches it. ManualTexts reads each page into
 * plain text once; SearchManual scans those texts line by line and keeps the first matching line
 * of each page. Search lists the hits under the field, and OpenResult opens one in the browser and
 * selects the first match. ManualBrowser resolves links against the current page and hands
 * non-resource addresses to the desktop. It forces Markdown for .md pages and, after each load or
 * resize, shrinks pictures to the text width. Back and Forward follow the browser's history
 * signals.
 */
#include "dialogs/HelpWindow.h"

#include <algorithm>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace patchora {

namespace {

const QString kManualFolder = QStringLiteral(":/patchora/manual");
// The longest result line in characters, the three dots included.
constexpr int kResultLineLength = 90;

// A tool button with its text beside a standard style icon; the text also serves as the accessible
// name.
QToolButton* NavigationButton(QWidget* parent, const QString& text, QStyle::StandardPixmap icon, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setAccessibleName(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

// A page's text as the browser shows it, read once.
struct ManualText {
  QUrl page;
  QString plain;
};

// Built once, on the first search, through a function-local static, so pages are read only then. A
// page that cannot be opened is skipped. Each page goes through QTextDocument, so the search runs
// on the text as shown, without Markdown marks.
const std::vector<ManualText>& ManualTexts() {
  static const std::vector<ManualText> texts = [] {
    std::vector<ManualText> read;
    QStringList names = QDir(kManualFolder).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    // The contents page first: a word found there leads to the page that tells more.
    if (names.removeOne(QStringLiteral("index.md"))) names.prepend(QStringLiteral("index.md"));
    for (const QString& name : names) {
      QFile file(kManualFolder + QLatin1Char('/') + name);
      if (!file.open(QIODevice::ReadOnly)) continue;
      QTextDocument document;
      document.setMarkdown(QString::fromUtf8(file.readAll()));
      read.push_back({ManualPage(name), document.toPlainText()});
    }
    return read;
  }();
  return texts;
}

// Collapses runs of blanks, then cuts a line longer than 90 characters to 87 plus three dots, so a
// 100-character line becomes exactly 90.
QString Shortened(QString line) {
  line = line.simplified();
  if (line.size() > kResultLineLength) line = line.left(kResultLineLength - 3) + QStringLiteral("...");
  return line;
}

}  // namespace

// A page name resolves against the contents page's URL, so "tones.md" becomes
// qrc:/patchora/manual/tones.md.
QUrl ManualPage(const QString& page) {
  const QUrl contents(kManualResource);
  return page.isEmpty() ? contents : contents.resolved(QUrl(page));
}

// The query is simplified the same way each line is, so "  arp   style" matches a line holding
// "Arp style". Only the first matching line of a page is reported, and the title is the first line
// of that page's plain text.
std::vector<ManualHit> SearchManual(const QString& words) {
  const QString wanted = words.simplified();
  std::vector<ManualHit> hits;
  if (wanted.isEmpty()) return hits;
  for (const ManualText& text : ManualTexts()) {
    const QStringList lines = text.plain.split(QLatin1Char('\n'));
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
      return line.simplified().contains(wanted, Qt::CaseInsensitive);
    });
    if (found != lines.end()) hits.push_back({text.page, lines.value(0).trimmed(), Shortened(*found)});
  }
  return hits;
}

ManualBrowser::ManualBrowser(QWidget* parent) : QTextBrowser(parent) {
  // Links are followed inside the browser through doSetSource, and are not passed to the desktop
  // automatically, so the override decides which ones leave the manual.
  setOpenExternalLinks(false);
  setOpenLinks(true);
}

void ManualBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  // A link is relative to the page shown; the very first load has no source yet and uses the name
  // as given.
  const QUrl page = source().isValid() ? source().resolved(name) : name;
  if (page.scheme() != QLatin1String("qrc")) {
    // A web address or a file outside the manual: the desktop opens it; the page stays.
    QDesktopServices::openUrl(page);
    return;
  }
  // A link carries no type of its own; the manual's pages are Markdown.
  if (type == QTextDocument::UnknownResource && page.path().endsWith(QLatin1String(".md")))
    type = QTextDocument::MarkdownResource;
  QTextBrowser::doSetSource(name, type);
  // Forgetting the fitted width makes FitPictures size the new page's pictures even when the
  // window width has not changed.
  m_fittedWidth = -1;
  FitPictures();
}

void ManualBrowser::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  FitPictures();
}

void ManualBrowser::FitPictures() {
  // The text area less the page's margins on both sides.
  const int available = viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - 2;
  // Nothing is done while the viewport has no width, or when the pictures already fit this width;
  // resizeEvent calls this on every resize, including height-only ones.
  if (available <= 0 || available == m_fittedWidth) return;
  m_fittedWidth = available;
  QTextCursor cursor(document());
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      // The picture's natural size comes from the document's resource in points. A resource that
      // is neither an image nor a pixmap leaves the size empty, and the picture is left as it is.
      const QVariant resource = document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
      QSizeF natural;
      if (resource.canConvert<QImage>()) {
        const QImage image = resource.value<QImage>();
        natural = QSizeF(image.size()) / image.devicePixelRatio();
      } else if (resource.canConvert<QPixmap>()) {
        const QPixmap pixmap = resource.value<QPixmap>();
        natural = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
      }
      if (natural.isEmpty()) continue;
      // The image keeps all its pixels; only the size it is drawn at shrinks, so a screen
      // with more pixels per point draws it as sharp as the image allows.
      const double width = std::min<double>(natural.width(), available);
      format.setWidth(width);
      // The height scales by the same factor, which keeps the shape: a 1200x600 picture in a
      // 600-point area is drawn 600x300. A picture narrower than the area keeps its natural size.
      format.setHeight(natural.height() * width / natural.width());
      // The cursor selects exactly the picture's fragment, so the new size applies to that picture
      // alone.
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
}

// Puts the navigation bar with the search field above a results list, which stays hidden until it
// has entries; the browser takes the remaining height. The list is capped at seven text lines.
// Back and Forward start disabled and then follow the browser's history signals.
HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent),
      m_browser(new ManualBrowser(this)),
      m_back(NavigationButton(this, QStringLiteral("Back"), QStyle::SP_ArrowBack, QStringLiteral("helpBack"))),
      m_forward(NavigationButton(this, QStringLiteral("Forward"), QStyle::SP_ArrowForward, QStringLiteral("helpForward"))),
      m_home(NavigationButton(this, QStringLiteral("Home"), QStyle::SP_DirHomeIcon, QStringLiteral("helpHome"))),
      m_search(new QLineEdit(this)),
      m_results(new QListWidget(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("PATCHORA Help"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_back);
  bar->addWidget(m_forward);
  bar->addWidget(m_home);
  bar->addStretch(1);
  bar->addWidget(m_search, 2);
  layout->addLayout(bar);
  layout->addWidget(m_results);
  layout->addWidget(m_browser, 1);
  m_browser->setAccessibleName(QStringLiteral("Manual page"));
  m_browser->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page up and down"));
  m_browser->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page sideways"));
  m_search->setObjectName(QStringLiteral("helpSearch"));
  m_search->setPlaceholderText(QStringLiteral("Search the manual"));
  m_search->setAccessibleName(QStringLiteral("Search the manual"));
  m_results->setObjectName(QStringLiteral("helpResults"));
  m_results->setAccessibleName(QStringLiteral("Pages found"));
  m_results->setMaximumHeight(m_results->fontMetrics().height() * 7);
  m_results->hide();

  m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  m_back->setToolTip(QStringLiteral("Back (Alt+Left)"));
  m_forward->setToolTip(QStringLiteral("Forward (Alt+Right)"));
  m_home->setToolTip(QStringLiteral("Contents (Alt+Home)"));
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
  connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
  connect(m_home, &QToolButton::clicked, m_browser, &QTextBrowser::home);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
  // Every change in the field searches again; Return opens the first result.
  connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::Search);
  connect(m_search, &QLineEdit::returnPressed, this, [this] { OpenResult(0); });
  connect(m_results, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenResult(m_results->row(item)); });
  // A single click opens a result as well as activation does, so the mouse and the keyboard both
  // reach a page.
  connect(m_results, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OpenResult(m_results->row(item)); });
  m_browser->setSource(QUrl(kManualResource), QTextDocument::MarkdownResource);
  resize(900, 700);
}

void HelpWindow::ShowPage(const QString& page) {
  const QUrl url = ManualPage(page);
  // Asking for the page already shown does not load it again.
  if (m_browser->source() != url) m_browser->setSource(url, QTextDocument::MarkdownResource);
}

// Rebuilds the list on every change. Each hit keeps its page URL under Qt::UserRole. The "No page
// holds" line has no data and no flags, so it cannot be selected and OpenResult ignores it. The
// list hides when it is empty, as it is for a blank field.
void HelpWindow::Search(const QString& words) {
  m_results->clear();
  const std::vector<ManualHit> hits = SearchManual(words);
  for (const ManualHit& hit : hits) {
    auto* item = new QListWidgetItem(hit.title + QStringLiteral(": ") + hit.line, m_results);
    item->setData(Qt::UserRole, hit.page);
  }
  if (hits.empty() && !words.trimmed().isEmpty()) {
    auto* none = new QListWidgetItem(QStringLiteral("No page holds \"%1\"").arg(words.trimmed()), m_results);
    none->setFlags(Qt::NoItemFlags);
  }
  m_results->setVisible(m_results->count() > 0);
}

void HelpWindow::OpenResult(int row) {
  QListWidgetItem* item = m_results->item(row);
  // A missing row, such as Return with no results, or the no-match line opens nothing.
  if (item == nullptr || !item->data(Qt::UserRole).isValid()) return;
  const QUrl page = item->data(Qt::UserRole).toUrl();
  if (m_browser->source() != page) m_browser->setSource(page, QTextDocument::MarkdownResource);
  // The first place of the words searched for is selected and scrolled into view.
  m_browser->moveCursor(QTextCursor::Start);
  // The words are simplified as SearchManual simplified them, and find is case-insensitive by
  // default, like that search.
  m_browser->find(m_search->text().simplified());
}

}  // namespace patchora
