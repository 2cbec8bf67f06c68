#pragma once
// The "Performance" window: the performance common of the edit buffer (name, multi-effect,
// chorus, reverb, keyboard, arpeggio and controller assignments) and the sixteen part lines,
// with the menus that reach the other editors and the transfers. Every control edits through
// the editing model and redraws from its change notices.
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "app/EditorRegistry.h"
#include "kit/OncePerTurn.h"
#include "model/EditModel.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace patchora {

struct AppState;
class ChoiceLabel;
class ClickableLabel;
class EditorOpenState;
struct FormSpec;
class MainWindow;
class ParameterBinding;
class PopupSlider;
class ThumbHighlight;

class PerformanceWindow : public QWidget {
  Q_OBJECT
 public:
  PerformanceWindow(AppState& state, MainWindow& main, QWidget* parent = nullptr);
  ~PerformanceWindow() override;

  PopupSlider* slider() const { return m_slider; }
  // The value label of a slider-bound parameter (common byte), the label of a choice menu.
  ClickableLabel* sliderLabel(std::size_t offset) const;
  ChoiceLabel* choiceLabel(std::size_t offset) const;
  ClickableLabel* partLine(int part) const { return m_partLines[static_cast<std::size_t>(part)]; }
  ClickableLabel* namePanel() const { return m_name; }
  QLineEdit* renameBox() const { return m_renameBox; }
  QWidget* control(std::size_t offset) const;  // the switches and bars of the common
  int keyboardPart() const { return m_keyboardPart; }
  int clipboardPart() const;
  // The arpeggio labels (style, motif, beat pattern): orange, yellow while the arpeggiator
  // opened from them is shown.
  const std::vector<ClickableLabel*>& arpeggioLabels() const { return m_arpeggioLabels; }
  int openState() const;

  // Redraws the common's controls, the part lines and the current performance line.
  void ShowPerformanceCommon();
  void ShowPerformancePartLabel(int part);
  // The part line pressed: green, the others cyan; it plays the computer keyboard and is
  // the part copy and paste use.
  void PressPartLine(int part);
  // The slider-bound label clicked: the slider beside it, the label bold.
  void BindSlider(std::size_t offset);
  void CommitRename();
  // "&Copy" and "&Paste" of the Edit menu: the clipboard windows for the performance.
  void Copy();
  void Paste();
  // The multi-effects editor for the performance's effect.
  void OpenEffect();
  // The arpeggiator shown and activated; the arpeggio labels turn yellow until it hides.
  void OpenArpeggiator();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The keyboard player's part (the current part where the program has no player).
  int PlayedPart() const;
  QWidget* BuildMenus();
  QWidget* BuildNameArea();
  QWidget* BuildEffectArea();
  QWidget* BuildChorusArea();
  QWidget* BuildReverbArea();
  QWidget* BuildKeyboardArea();
  QWidget* BuildArpeggioArea();
  QWidget* BuildControlsArea();
  QWidget* BuildPartsArea();
  // A declared form into an area's grid: the slider's value labels bind the pop-up slider, the
  // arpeggio labels open the arpeggiator, the choice labels put the slider away.
  void PlaceArea(const FormSpec& form, QGridLayout* grid, QWidget* box);
  void OnModelChange(const Change& change);
  void ShowCurrentPerformanceLine();
  void PaintPartLines();
  void PaintArpeggioLabels(bool open);

  AppState& m_state;
  MainWindow& m_main;
  EditorOpenState* m_open;
  PopupSlider* m_slider = nullptr;
  ClickableLabel* m_name = nullptr;
  QLineEdit* m_renameBox = nullptr;
  QLabel* m_currentLine = nullptr;
  std::map<std::size_t, ClickableLabel*> m_sliderLabels;
  std::map<std::size_t, ChoiceLabel*> m_choiceLabels;
  std::map<std::size_t, QWidget*> m_controls;
  std::array<ClickableLabel*, 16> m_partLines{};
  ClickableLabel* m_boldLabel = nullptr;
  std::unique_ptr<ThumbHighlight> m_thumbs;
  int m_keyboardPart = 0;
  std::vector<ClickableLabel*> m_arpeggioLabels;
  QGroupBox* m_arpeggioBox = nullptr;
  QObject* m_watchedArpeggiator = nullptr;
  // The part labels and the current performance's line, redrawn once per turn however many
  // tones, kits or performances changed in it.
  std::unique_ptr<OncePerTurn> m_partLabelsDue;
  std::unique_ptr<OncePerTurn> m_currentLineDue;
  Subscription m_watch;
};

QWidget* MakePerformanceWindow(EditorContext& context);

}  // namespace patchora
