#pragma once
// "Write Buffers to RS": writes the edit buffer's performance, its ticked drum kits and its
// ticked part tones into the user memory in one go, each under a name typed here and each
// tone to a user location picked for its line; the messages of all writes go out through
// the simple send window.
#include <QDialog>
#include <array>

#include "app/AppState.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace patchora {

class WriteBuffersWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WriteBuffersWindow(AppState& state, QWidget* parent = nullptr);

  QLineEdit* performanceName() const { return m_performanceName; }
  QCheckBox* performanceTick() const { return m_performanceTick; }
  QListWidget* performanceBank() const { return m_performanceBank; }
  QTableWidget* toneLines() const { return m_toneLines; }
  QLineEdit* toneName() const { return m_toneName; }
  QListWidget* toneBank() const { return m_toneBank; }
  QTableWidget* kitLines() const { return m_kitLines; }
  QLineEdit* kitName() const { return m_kitName; }

  // A tone line (0-15, one per part) is selected: its name goes into the name box.
  void SelectToneLine(int line);
  // The selected tone line goes to user tone `location` (0-127).
  void RetargetToneLine(int location);
  void TickToneLine(int line, bool ticked);
  int ToneTarget(int line) const { return m_toneTargets[static_cast<std::size_t>(line)]; }
  QString ToneLineName(int line) const { return m_toneNames[static_cast<std::size_t>(line)]; }
  void SelectKit(int kit);
  void TickKit(int kit, bool ticked);

  // The write button: without a performance location only a message; otherwise the ticked
  // performance, drum kits and tones are written in that order and sent.
  void Write();

 private:
  void ShowToneLine(int line);
  void ShowKitLine(int kit);
  void PaintToneLines();
  QString BlockName(const BlockRef& block, std::size_t offset) const;

  AppState& m_state;
  QLineEdit* m_performanceName;
  QCheckBox* m_performanceTick;
  QListWidget* m_performanceBank;
  QTableWidget* m_toneLines;
  QLineEdit* m_toneName;
  QListWidget* m_toneBank;
  QTableWidget* m_kitLines;
  QLineEdit* m_kitName;
  std::array<int, 16> m_toneTargets{};
  std::array<QString, 16> m_toneNames;
  std::array<QString, 2> m_kitNames;
  int m_toneLine = 0;
  int m_kit = 0;
};

// Opens the write-buffers window (modal, not blocking).
WriteBuffersWindow* WriteBuffers(AppState& state, QWidget* parent);

}  // namespace patchora
