#include "editors/viewer/ListingFontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/DrawnIcon.h"
#include "kit/Theme.h"

namespace patchora {

namespace {

constexpr int kSwatchPixels = 12;

// A square of the colour in the middle of the list's icon place: a picture of the place's
// whole size is shown as it is at any scale, never enlarged to fill the place.
QIcon Swatch(const QColor& colour, QSize place) {
  return DrawnIcon(place, [&](QPainter& painter) {
    const QRect square(0, 0, kSwatchPixels, kSwatchPixels);
    painter.fillRect(square.translated(QRect(QPoint(), place).center() - square.center()), colour);
  });
}

}  // namespace

ListingFontDialog::ListingFontDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), m_chooser(new QFontDialog(font, this)), m_colours(new QComboBox(this)) {
  setObjectName(QStringLiteral("listingFontDialog"));
  setWindowTitle(QStringLiteral("Font"));
  // The chooser is shown as a part of this dialog, without buttons of its own.
  m_chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  m_chooser->setWindowFlags(Qt::Widget);
  m_chooser->setCurrentFont(font);

  m_colours->setObjectName(QStringLiteral("colourList"));
  m_colours->setAccessibleName(QStringLiteral("Colour"));
  // The sixteen colours of a font dialog's colour list, by name.
  for (const NamedTextColour& c : ListingTextColours())
    m_colours->addItem(Swatch(c.colour, m_colours->iconSize()), QString::fromLatin1(c.name), c.colour);
  int current = m_colours->findData(QColor::fromRgb(colour.rgb()));
  if (current < 0) {
    // A colour of its own stays on offer under its code.
    m_colours->addItem(Swatch(colour, m_colours->iconSize()), colour.name(), colour);
    current = m_colours->count() - 1;
  }
  m_colours->setCurrentIndex(current);
  auto* colourLabel = new QLabel(QStringLiteral("&Colour:"), this);
  colourLabel->setBuddy(m_colours);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(m_colours);
  colourRow->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addWidget(m_chooser, 1);
  column->addLayout(colourRow);
  column->addWidget(buttons);
}

QFont ListingFontDialog::chosenFont() const { return m_chooser->currentFont(); }

QColor ListingFontDialog::chosenColour() const { return m_colours->currentData().value<QColor>(); }

}  // namespace patchora
