#pragma once
// The "Parts" window: the grid of the sixteen parts of the edit buffer, the labels above it
// (parameter, part, value, free voices), the pop-up slider for numbers, switches that flip on
// a click, the receive channel menu and the scale presets. Every edit goes through the editing
// model; the grid redraws from its change notices.
#include <QWidget>
#include <array>
#include <optional>

#include "app/EditorRegistry.h"
#include "model/EditModel.h"

class QLabel;
class QMenu;
class QTableView;

namespace patchora {

struct AppState;
class EditorOpenState;
class MainWindow;
class PartGridModel;
class PopupSlider;

// The twelve scale-tune offsets (C to B) of the "ScaleTune" menu's presets.
struct ScalePreset {
  const char* name;
  std::array<int, 12> offsets;
};
const std::array<ScalePreset, 3>& ScalePresets();

inline constexpr int kTotalVoices = 64;

class PartWindow : public QWidget {
  Q_OBJECT
 public:
  PartWindow(AppState& state, MainWindow& main, QWidget* parent = nullptr);

  QTableView* grid() const { return m_grid; }
  PartGridModel* gridModel() const { return m_model; }
  PopupSlider* slider() const { return m_slider; }
  QMenu* receiveChannelMenu() const { return m_channelMenu; }
  QLabel* parameterLabel() const { return m_parameter; }
  QLabel* partLabel() const { return m_part; }
  QLabel* valueLabel() const { return m_value; }
  QLabel* freeVoicesLabel() const { return m_free; }
  int openState() const;
  // The selected row's part; 0 (row 1) when none is selected.
  int selectedPart() const { return m_row < 0 ? 0 : m_row; }

  // A click on cell (part, column) of the grid.
  void ClickCell(int part, int column);
  void ChooseReceiveChannel(int entry);
  void ApplyScalePreset(int preset);
  // "&Copy" and "&Paste": the clipboard windows with the selected row as the clipboard part.
  void Copy();
  void Paste();
  // A part's 20-character label on the clipboard.
  QString PartLabel(int part) const;
  // Voices left: 64 minus the reserves of all parts, or of the other parts and `own`.
  int FreeVoices(std::optional<int> ownPart = {}, int own = 0) const;
  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildMenus();
  void ShowFreeVoices();
  void FollowCurrentPart(int part);

  AppState& m_state;
  MainWindow& m_main;
  EditorOpenState* m_open;
  PartGridModel* m_model;
  QTableView* m_grid;
  PopupSlider* m_slider;
  QMenu* m_channelMenu;
  QLabel* m_parameter;
  QLabel* m_part;
  QLabel* m_value;
  QLabel* m_free;
  int m_row = -1;
  int m_column = -1;
  Subscription m_watch;
};

QWidget* MakePartWindow(EditorContext& context);

}  // namespace patchora
