/*
 * Builds the About dialog: a 96-pixel picture from the resources, the program name with the
 * version, and an OK button that accepts the dialog. VersionText parses the build's version macro
 * into three numbers, and a missing part reads as zero, so "2.1" gives " Ver. 2.1.0". The dialog
 * also closes itself when it stops being the active window while shown.
 */
#include "dialogs/AboutWindow.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace patchora {

QString VersionText() {
  const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(PATCHORA_VERSION));
  return QStringLiteral(" Ver. %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutWindow"));
  setWindowTitle(QStringLiteral("About..."));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon(QStringLiteral(":/patchora/patchora.svg")).pixmap(96, 96));
  picture->setAlignment(Qt::AlignCenter);
  // The version is HTML-escaped because this label holds <b> and <br> and so shows its text as
  // rich text.
  auto* text = new QLabel(QStringLiteral("<b>PATCHORA</b>%1<br>Sound editor and librarian for the RS-5 and RS-9."
                                         "<br><br>Questions and reports: the project's issue tracker.")
                              .arg(VersionText().toHtmlEscaped()),
                          this);
  text->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(picture);
  layout->addWidget(text);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The window takes the size of its contents and cannot be resized (so the window system gives
  // it no grip).
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutWindow::changeEvent(QEvent* event) {
  // Only a shown window is closed when it loses activation, so a change while it is hidden does
  // nothing; the base handler still runs afterwards.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) close();
  QDialog::changeEvent(event);
}

}  // namespace patchora
