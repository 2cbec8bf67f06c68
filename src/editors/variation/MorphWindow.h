#pragma once
// The Morph window: a slider from A, the editor's sound as the window found it, to B, another
// sound of the same kind chosen as in the compare window (the edit buffer, a user or preset
// location asked of the instrument when not held, a data file's or backup's entry). Each
// parameter group follows a rule shown in the window: interpolate, switch at the middle, keep
// A or take B. Each move sends only the values that changed, through a paced send queue so
// that none is lost on a MIDI cable; the position where the slider is let go is one undo step.
#include <QDialog>
#include <memory>

#include "app/EditorRegistry.h"
#include "library/SoundMorph.h"
#include "model/EditModel.h"

class QComboBox;
class QLabel;
class QSlider;

namespace patchora {

struct AppState;
class CompareSideBox;
class PacedOutput;

class MorphWindow : public QDialog {
  Q_OBJECT
 public:
  MorphWindow(AppState& state, SoundWindowRequest request, QWidget* parent = nullptr);
  ~MorphWindow() override;

  QSlider* position() const { return m_position; }
  CompareSideBox* bSide() const { return m_side; }
  // The rule box of a parameter group; null when the sound has no such group.
  QComboBox* ruleBox(const QString& group) const;
  QLabel* result() const { return m_result; }
  QLabel* bName() const { return m_bName; }
  // True while B is held and the slider can move.
  bool ready() const { return m_b.has_value(); }
  // True while values of a move still wait in the send queue.
  bool sending() const;
  // True once the slider's position has been written and sent whole.
  bool settled() const { return !sending() && (!m_b || m_pending == m_written) && !m_stepOpen; }

 private:
  void ChooseB();
  void Moved(int position);
  void Pressed();
  void Released();
  void WritePending();
  void Rewrite();
  MorphRules Rules() const;

  AppState& m_state;
  SoundWindowRequest m_request;
  std::vector<ByteString> m_a;
  std::optional<std::vector<ByteString>> m_b;
  CompareSideBox* m_side = nullptr;
  QLabel* m_bName = nullptr;
  std::vector<std::pair<QString, QComboBox*>> m_rules;
  QSlider* m_position = nullptr;
  QLabel* m_positionText = nullptr;
  QLabel* m_result = nullptr;
  std::unique_ptr<PacedOutput> m_paced;  // null without a clock: values go out at once
  Subscription m_watch;
  int m_pending = 0;
  int m_written = 0;
  bool m_stepOpen = false;     // a drag's undo step is open
  bool m_dragging = false;
};

}  // namespace patchora
