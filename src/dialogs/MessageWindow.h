#pragma once
// The program's message window: caption = the application title, the text centred on one
// or more lines, a beep when it opens, one default button "OK".
#include <QDialog>
#include <QString>

class QLabel;

namespace patchora {

// Carriage return and line feed, used inside multi-line messages.
inline const QString kMessageLineBreak = QStringLiteral("\r\n");
inline const QString kApplicationTitle = QStringLiteral("PATCHORA");

class MessageWindow : public QDialog {
  Q_OBJECT
 public:
  MessageWindow(const QString& text, QWidget* parent = nullptr);
  QString text() const;

 private:
  QLabel* m_label;
};

// Shows the message; a modal one waits until "OK" is pressed.
void ShowMessage(const QString& text, bool modal = true, QWidget* parent = nullptr);

}  // namespace patchora
