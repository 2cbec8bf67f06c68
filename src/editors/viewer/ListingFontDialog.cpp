#include "editors/viewer/ListingFontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace patchora {

namespace {

// The sixteen colours of a font dialog's colour list, by name.
struct NamedColour {
  const char* name;
  QRgb rgb;
};
constexpr NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xc0c0c0}, {"Red", 0xff0000},    {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff}, {"White", 0xffffff},
};
constexpr int kSwatchPixels = 12;

QIcon Swatch(const QColor& colour) {
  QPixmap picture(kSwatchPixels, kSwatchPixels);
  picture.fill(colour);
  return QIcon(picture);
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
  for (const NamedColour& c : kColours) m_colours->addItem(Swatch(QColor(c.rgb)), QString::fromLatin1(c.name), QColor(c.rgb));
  int current = m_colours->findData(QColor(colour.rgb()));
  if (current < 0) {
    // A colour of its own stays on offer under its code.
    m_colours->addItem(Swatch(colour), colour.name(), colour);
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
