#pragma once
// The patch viewer's font dialog: family, style, size and the effects (underline, strikeout)
// of the font chooser, with a colour list beside them as the system's font dialog with
// effects offers it. OK hands back font and colour; Cancel nothing.
#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

namespace patchora {

class ListingFontDialog : public QDialog {
  Q_OBJECT
 public:
  ListingFontDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);

  QFont chosenFont() const;
  QColor chosenColour() const;
  QFontDialog* fontChooser() const { return m_chooser; }
  QComboBox* colourList() const { return m_colours; }

 private:
  QFontDialog* m_chooser;
  QComboBox* m_colours;
};

}  // namespace patchora
