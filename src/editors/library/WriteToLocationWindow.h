#pragma once
// "Write Tone to RS", "Write Performance to RS", "Write Drum Kit to RS": stores the edit
// buffer's tone of the current part, its performance with 16 parts, or the current temporary
// drum kit, under a name typed here, into a chosen user location: the user record in memory
// and in its bank file, and the location's messages sent by the simple send window. Given a
// whole record (a sound found on disk), the window stores that record instead and leaves the
// edit buffer alone.
#include <QDialog>
#include <optional>

#include "app/AppState.h"
#include "core/Dumps.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace patchora {

// A whole record to write in place of the edit buffer's sound (see UserLocationWrite::record)
// and the name the name box starts with.
struct RecordToWrite {
  ByteString bytes;
  QString name;
};

class WriteToLocationWindow : public QDialog {
  Q_OBJECT
 public:
  WriteToLocationWindow(AppState& state, UserLocationKind kind, QWidget* parent = nullptr,
                        std::optional<RecordToWrite> record = std::nullopt);

  QListWidget* locations() const { return m_locations; }
  QLineEdit* nameBox() const { return m_name; }
  QLabel* prompt() const { return m_prompt; }

  // The write button: without a chosen location only the prompt turns bold.
  void Write();

 private:
  AppState& m_state;
  UserLocationKind m_kind;
  std::optional<RecordToWrite> m_record;
  QListWidget* m_locations;
  QLineEdit* m_name;
  QLabel* m_prompt;
};

// Opens the write window for `kind` (modal, not blocking).
WriteToLocationWindow* WriteToLocation(AppState& state, UserLocationKind kind, QWidget* parent);
// The same window writing `record` (modal, not blocking).
WriteToLocationWindow* WriteRecordToLocation(AppState& state, UserLocationKind kind, RecordToWrite record,
                                             QWidget* parent);

}  // namespace patchora
