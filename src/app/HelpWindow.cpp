/*
 * A dialog holding one text browser that opens on the manual's Markdown contents page.
 */
#include "app/HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace patchora {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("PATCHORA Help"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(false);
  // Loaded as Markdown, so the .md resource is rendered rather than shown as plain text.
  m_browser->setSource(QUrl(kManualResource), QTextDocument::MarkdownResource);
  resize(900, 700);
}

}  // namespace patchora
