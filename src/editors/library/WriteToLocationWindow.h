#pragma once
// "Write Tone to RS", "Write Performance to RS", "Write Drum Kit to RS": stores the edit
// buffer's tone of the current part, its performance with 16 parts, or the current temporary
// drum kit, under a name typed here, into a chosen user location: the user record in memory
// and in its bank file, and the location's messages sent by the simple send window.
#include <QDialog>

#include "app/AppState.h"
#include "core/Dumps.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace patchora {

class WriteToLocationWindow : public QDialog {
  Q_OBJECT
 public:
  WriteToLocationWindow(AppState& state, UserLocationKind kind, QWidget* parent = nullptr);

  QListWidget* locations() const { return m_locations; }
  QLineEdit* nameBox() const { return m_name; }
  QLabel* prompt() const { return m_prompt; }

  // The write button: without a chosen location only the prompt turns bold.
  void Write();

 private:
  AppState& m_state;
  UserLocationKind m_kind;
  QListWidget* m_locations;
  QLineEdit* m_name;
  QLabel* m_prompt;
};

// Opens the write window for `kind` (modal, not blocking).
WriteToLocationWindow* WriteToLocation(AppState& state, UserLocationKind kind, QWidget* parent);

}  // namespace patchora
