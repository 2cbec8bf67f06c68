#pragma once
// The "Drum Kit" window: the current temporary kit's common block (number, name, source line,
// MFX type, send bars) and one key block at a time, one octave of twelve keys on pads with
// faders, value texts and arrows; the key grid of all 128 keys; the kit's menus. Every edit
// goes through the editing model; the pads and the grid play notes on the keyboard player's
// part.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "kit/ArrowRepeat.h"
#include "app/EditorRegistry.h"
#include "kit/ValueControl.h"
#include "model/EditModel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace patchora {

class BoundField;
class DrumKeyGrid;
class DrumPads;
class EditorOpenState;

class DrumKitWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOctaves = 11;
  static constexpr int kStartOctave = 2;

  DrumKitWindow(AppState& state, MainWindow* main, QWidget* parent = nullptr);
  ~DrumKitWindow() override;

  int octave() const { return m_octave; }
  int selectedPad() const { return m_selectedPad; }
  int kit() const;
  // The key block (1-4) the pads show.
  int shownBlock() const;

  // Shows the common block and the shown key block of the current kit.
  void ShowDrumKitCommon();
  void ShowDrumBlock(int block);  // 0-3
  // Stores and sends `value` for the key of `pad` in the shown key block; false when the pad
  // is empty or the model refused.
  bool SetDrumKeyValue(int pad, int value);
  void SelectOctave(int octave);
  // An arrow of `pad`: steps once and repeats every 90 ms until ReleaseArrow.
  void PressArrow(int pad, bool up);
  void ReleaseArrow();
  void ResetShownBlock();
  Q_INVOKABLE void ToggleKeyGrid();
  // The effect editor for the current kit (the MFX type label and "&Effect").
  void OpenMfxEditor();
  // "&Copy": the copy window with the kit and its effect; nothing while a block is not whole.
  void CopyKit();
  // "&Paste": the paste window for a drum kit, while the drum kit clipboard holds one.
  void PasteKit();
  // "&Write To RS" and "WRITE": the write window for the current kit.
  void WriteKit();
  Q_INVOKABLE void OpenDrumMapEditor();
  void CreateCakewalkDrumMap();

  // Parts of the window tests and screen readers reach.
  DrumPads* pads() const { return m_pads; }
  ValueControl* fader(int pad) const { return m_faders[static_cast<std::size_t>(pad)]; }
  QLabel* valueText(int pad) const { return m_values[static_cast<std::size_t>(pad)]; }
  QToolButton* arrow(int pad, bool up) const;
  QLabel* sourceLine() const { return m_source; }
  QLabel* nameLabel() const { return m_name; }
  QLabel* nameLine() const { return m_nameLine; }
  QLabel* title() const { return m_title; }
  QLineEdit* renameBox() const { return m_renameBox; }
  QListWidget* blockList() const { return m_blockList; }
  BoundField* sendBar(int index) const { return m_sends[static_cast<std::size_t>(index)]; }
  DrumKeyGrid* keyGrid() const { return m_grid; }
  bool keyGridShown() const;
  ArrowRepeat& arrowRepeat() { return m_repeat; }
  // The file the Cakewalk drum map is written to; empty asks with the save dialog.
  std::function<QString(const QString& proposed)> chooseInsPath;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void BuildMenus(QMenuBar* bar);
  QWidget* BuildHeader();
  QWidget* BuildKeys();
  void OnChange(const Change& change);
  void ShowKeyValues();
  void ShowKeyName(int key);
  void CommitRename();
  bool Step(int pad, int direction);
  void SendNote(int key, int velocity, bool on);
  int KeyOf(int pad) const;
  BlockRef KeyBlockRef() const;

  AppState& m_state;
  MainWindow* m_main;
  EditModel& m_model;
  int m_octave = kStartOctave;
  int m_selectedPad = 0;
  bool m_arrowHeld = false;
  ArrowRepeat m_repeat;
  ThumbHighlight m_highlight;
  EditorOpenState* m_open = nullptr;
  QLabel* m_kitNumber = nullptr;
  QLabel* m_name = nullptr;
  QLineEdit* m_renameBox = nullptr;
  QLabel* m_source = nullptr;
  QLabel* m_mfxType = nullptr;
  QLabel* m_title = nullptr;
  QLabel* m_nameLine = nullptr;
  QListWidget* m_blockList = nullptr;
  std::array<BoundField*, 2> m_sends{};
  std::array<QPushButton*, kOctaves> m_octaveButtons{};
  DrumPads* m_pads = nullptr;
  std::array<ValueControl*, 12> m_faders{};
  std::array<QLabel*, 12> m_values{};
  std::array<QToolButton*, 12> m_ups{};
  std::array<QToolButton*, 12> m_downs{};
  DrumKeyGrid* m_grid = nullptr;
  QString m_insPath;
  QPointer<QWidget> m_frame;
  Subscription m_watch;
};

QWidget* MakeDrumKitWindow(EditorContext& context);

}  // namespace patchora
