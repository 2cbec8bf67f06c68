#pragma once
// The window "A/B Stored Sound": chooses the sound Compare A/B switches the instrument to for
// an editor's sound, as the compare window chooses a side (the edit buffer, a user or preset
// location asked of the instrument when not held, a data file's or backup's entry), in place
// of the state last received or loaded.
#include <QDialog>

#include "app/EditorRegistry.h"
#include "model/EditModel.h"

class QLabel;
class QPushButton;

namespace patchora {

struct AppState;
class CompareSideBox;

class StoredSoundWindow : public QDialog {
  Q_OBJECT
 public:
  StoredSoundWindow(AppState& state, SoundWindowRequest request, QWidget* parent = nullptr);

  CompareSideBox* side() const { return m_side; }
  QPushButton* useButton() const { return m_use; }
  QLabel* status() const { return m_status; }

 private:
  void Refresh();
  void Use();

  AppState& m_state;
  SoundWindowRequest m_request;
  CompareSideBox* m_side = nullptr;
  QPushButton* m_use = nullptr;
  QLabel* m_status = nullptr;
  Subscription m_watch;
};

}  // namespace patchora
