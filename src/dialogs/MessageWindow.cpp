#include "dialogs/MessageWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace patchora {

MessageWindow::MessageWindow(const QString& text, QWidget* parent)
    : QDialog(parent), m_label(new QLabel(this)) {
  setWindowTitle(kApplicationTitle);
  setObjectName(QStringLiteral("MessageWindow"));
  // Our texts use CR LF between lines; the label wants plain line feeds.
  QString shown = text;
  shown.replace(kMessageLineBreak, QStringLiteral("\n"));
  m_label->setText(shown);
  m_label->setAlignment(Qt::AlignCenter);
  m_label->setTextFormat(Qt::PlainText);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The window takes the size of its text and button and cannot be resized (so the window system
  // gives it no grip); a short message still opens at least 280 pixels wide.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  const QMargins margins = layout->contentsMargins();
  m_label->setMinimumWidth(280 - margins.left() - margins.right());
}

QString MessageWindow::text() const { return m_label->text(); }

void ShowMessage(const QString& text, bool modal, QWidget* parent) {
  QApplication::beep();
  auto* window = new MessageWindow(text, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (modal) {
    window->exec();
  } else {
    window->show();
  }
}

}  // namespace patchora
