/*
 * Builds the settings dialog with one theme box, filled from kThemeChoices; each entry keeps its
 * choice's enum value as item data. Picking an entry emits themeChosen with that value.
 * ShowThemeChoice moves the selection with signals blocked, so the window can be set from the
 * current theme without announcing a change back.
 */
#include "dialogs/SettingsWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace patchora {

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent), m_theme(new QComboBox(this)) {
  setObjectName(QStringLiteral("settingsWindow"));
  setWindowTitle(QStringLiteral("Settings"));
  auto* look = new QGroupBox(QStringLiteral("Look"), this);
  auto* form = new QFormLayout(look);
  m_theme->setObjectName(QStringLiteral("themeList"));
  m_theme->setAccessibleName(QStringLiteral("Theme"));
  m_theme->setToolTip(QStringLiteral("The colours of every window; Auto follows the desktop's light or dark setting"));
  for (const ThemeChoice choice : kThemeChoices)
    m_theme->addItem(ThemeChoiceCaption(choice), static_cast<int>(choice));
  form->addRow(QStringLiteral("&Theme:"), m_theme);
  // The first selection is made before the signal is connected, and through the blocker, so
  // opening the window never emits themeChosen.
  ShowThemeChoice(CurrentThemeChoice());
  connect(m_theme, &QComboBox::currentIndexChanged, this,
          [this](int index) { emit themeChosen(static_cast<ThemeChoice>(m_theme->itemData(index).toInt())); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(look);
  column->addStretch(1);
  column->addWidget(buttons);
}

void SettingsWindow::ShowThemeChoice(ThemeChoice choice) {
  const QSignalBlocker block(m_theme);
  // A choice missing from the list gives index -1, which leaves the box with no current entry.
  m_theme->setCurrentIndex(m_theme->findData(static_cast<int>(choice)));
}

}  // namespace patchora
