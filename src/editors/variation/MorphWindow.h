#pragma once
// The Morph window: a slider from A, the editor's sound as the window found it, to B, a stored
// sound of the same kind (a user or preset location). Numbers move between the two, choices
// switch at the middle. Each move sends only the values that changed, paced as a MIDI cable
// carries them; the position where the slider is let go is one undo step.
#include <QDialog>
#include <QTimer>

#include "app/EditorRegistry.h"
#include "library/SoundMorph.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace patchora {

struct AppState;

class MorphWindow : public QDialog {
  Q_OBJECT
 public:
  MorphWindow(AppState& state, SoundWindowRequest request, QWidget* parent = nullptr);
  ~MorphWindow() override;

  QSlider* position() const { return m_position; }
  QComboBox* bank() const { return m_bank; }
  QSpinBox* number() const { return m_number; }
  QLabel* result() const { return m_result; }
  // True while B is held and the slider can move.
  bool ready() const { return m_b.has_value(); }

 private:
  void ChooseB();
  void Moved(int position);
  void Pressed();
  void Released();
  void WritePending();

  AppState& m_state;
  SoundWindowRequest m_request;
  std::vector<ByteString> m_a;
  std::optional<std::vector<ByteString>> m_b;
  QComboBox* m_bank;
  QSpinBox* m_number;
  QLabel* m_bName;
  QSlider* m_position;
  QLabel* m_positionText;
  QLabel* m_result;
  QTimer m_pace;
  int m_pending = 0;
  int m_written = 0;
  bool m_dragging = false;
};

}  // namespace patchora
