#pragma once
// The drum kit editor's grid of all 128 keys: note name, drum sound name and the four key
// values. Entering a cell sounds that row's key until the pointer leaves it or the button comes
// up; the window follows with its octave and name line.
#include <QTableWidget>

#include "model/EditModel.h"

namespace patchora {

class DrumKeyGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kKeys = 128;
  static constexpr int kColumns = 6;  // note, sound, pitch, level, pan, reverb

  explicit DrumKeyGrid(QWidget* parent = nullptr);
  // The grid's width in pixels (its columns and frame).
  int fullWidth() const;
  // Every row from the temporary kit `kit`.
  void Fill(const EditModel& model, int kit);
  // The cell of key block `block` (1-4) for `key`.
  void UpdateKey(const EditModel& model, int kit, int block, int key);
  // The key sounding from the grid, -1 when none.
  int soundingKey() const { return m_sounding; }
  // The pointer entered row `key` (tests and the cell-entered signal).
  void EnterKey(int key);
  void StopNote();

 signals:
  void noteOn(int key);
  void noteOff(int key);
  void keyEntered(int key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int m_sounding = -1;
  int m_entered = -1;
};

}  // namespace patchora
