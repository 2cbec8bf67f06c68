#pragma once
// The settings window: the program's choices that are not the MIDI setup's. Its "Look" group
// chooses the theme: the desktop's own colours, the hardware look following the desktop's light
// or dark setting, or the dark or the light variant always. A choice applies at once.
#include <QDialog>

#include "kit/Theme.h"

class QComboBox;

namespace patchora {

class SettingsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SettingsWindow(QWidget* parent = nullptr);

  // Shows a choice without announcing it.
  void ShowThemeChoice(ThemeChoice choice);
  QComboBox* themeList() const { return m_theme; }

 signals:
  void themeChosen(ThemeChoice choice);

 private:
  QComboBox* m_theme;
};

}  // namespace patchora
