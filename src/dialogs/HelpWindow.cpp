#include "dialogs/HelpWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace patchora {

namespace {

QToolButton* NavigationButton(QWidget* parent, const QString& text, QStyle::StandardPixmap icon, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setAccessibleName(text);
  button->setToolTip(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

ManualBrowser::ManualBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenExternalLinks(false);
  setOpenLinks(true);
}

void ManualBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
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
}

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent),
      m_browser(new ManualBrowser(this)),
      m_back(NavigationButton(this, QStringLiteral("Back"), QStyle::SP_ArrowBack, QStringLiteral("helpBack"))),
      m_forward(NavigationButton(this, QStringLiteral("Forward"), QStyle::SP_ArrowForward, QStringLiteral("helpForward"))),
      m_contents(NavigationButton(this, QStringLiteral("Contents"), QStyle::SP_DirHomeIcon, QStringLiteral("helpContents"))) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("PATCHORA Help"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_back);
  bar->addWidget(m_forward);
  bar->addWidget(m_contents);
  bar->addStretch(1);
  layout->addLayout(bar);
  layout->addWidget(m_browser);
  m_browser->setAccessibleName(QStringLiteral("Manual page"));
  m_back->setShortcut(QKeySequence::Back);
  m_forward->setShortcut(QKeySequence::Forward);
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
  connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
  connect(m_contents, &QToolButton::clicked, m_browser, &QTextBrowser::home);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
  m_browser->setSource(QUrl(kManualResource), QTextDocument::MarkdownResource);
  resize(900, 700);
}

}  // namespace patchora
