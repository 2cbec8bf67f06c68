/*
 * Builds the frameless splash window with the program's picture, name and version. The version
 * string is computed once in the initializer list and kept, so versionText returns exactly what
 * the label shows.
 */
#include "dialogs/IntroWindow.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/AboutWindow.h"

namespace patchora {

IntroWindow::IntroWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_version(VersionText()) {
  setObjectName(QStringLiteral("IntroWindow"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon(QStringLiteral(":/patchora/patchora.svg")).pixmap(96, 96));
  picture->setAlignment(Qt::AlignCenter);
  auto* name = new QLabel(QStringLiteral("<b>PATCHORA</b>"), this);
  name->setAlignment(Qt::AlignCenter);
  auto* version = new QLabel(m_version, this);
  version->setObjectName(QStringLiteral("introVersion"));
  version->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);
  layout->addWidget(name);
  layout->addWidget(version);
  resize(260, 200);
}

QString IntroWindow::versionText() const { return m_version; }

}  // namespace patchora
