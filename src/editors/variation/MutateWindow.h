#pragma once
// The Mutate window: moves the editor's sound at random by an amount, group by group, inside
// every parameter's range. The seed is shown and may be typed: the same seed and amount give
// the same result from the same start. "Mutate" starts from the sound as it is now, "Mutate
// again" from the same start with a new seed. Each result is one undo step, sent as the changed
// values. The locked groups and the amount are kept per editor.
#include <QDialog>
#include <map>

#include "app/EditorRegistry.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace patchora {

struct AppState;

class MutateWindow : public QDialog {
  Q_OBJECT
 public:
  MutateWindow(AppState& state, SoundWindowRequest request, QWidget* parent = nullptr);

  QSlider* amount() const { return m_amount; }
  QSpinBox* seed() const { return m_seed; }
  QCheckBox* lock(const QString& group) const;
  QPushButton* mutateButton() const { return m_mutate; }
  QPushButton* againButton() const { return m_again; }
  QLabel* result() const { return m_result; }

  // "Mutate": from the sound as it is now, with the seed shown.
  void MutateNow();
  // "Mutate again": from the same start, with a new seed.
  void MutateAgain();

 private:
  void Run();
  MutateSettings Settings() const;
  void Remember() const;

  AppState& m_state;
  SoundWindowRequest m_request;
  std::vector<ByteString> m_start;
  QSlider* m_amount;
  QLabel* m_amountText;
  QSpinBox* m_seed;
  std::map<QString, QCheckBox*> m_locks;
  QPushButton* m_mutate;
  QPushButton* m_again;
  QLabel* m_result;
};

}  // namespace patchora
