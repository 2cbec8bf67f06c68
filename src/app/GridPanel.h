#pragma once
// The bank grid panel: one grid at a time (performances, tones, drum kits, tone organizer)
// with its row of bank buttons. Choosing a row runs the grid's selection.
#include <QTableView>
#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/BankGridModel.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace patchora {

// A grid that does not jump to rows by typed characters: typed keys belong to the player.
// Only the left button moves the current cell; the right one opens the row's menu.
class BankGridView : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;
  void keyboardSearch(const QString&) override {}
  // True while a mouse press moves the current cell (the click, not the move, chooses).
  bool pressing() const { return m_pressing; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool m_pressing = false;
};

class GridPanel : public QWidget {
  Q_OBJECT
 public:
  GridPanel(AppState& state, QWidget* parent = nullptr);
  ~GridPanel() override;

  // Shows the grid alone with its bank buttons, scrolled to and marking the current record.
  void ShowGrid(GridKind kind);
  GridKind shownGrid() const { return m_shown; }
  BankGridModel* model(GridKind kind) const { return m_models[Index(kind)]; }
  BankGridView* view(GridKind kind) const { return m_views[Index(kind)]; }
  // The filter box above the performance, tone and drum kit grids (null for the organizer).
  QLineEdit* filterBox(GridKind kind) const { return m_filters[Index(kind)]; }
  // The bank buttons of the shown grid, in order; the chosen one has light yellow text.
  const std::vector<QPushButton*>& bankButtons(GridKind kind) const { return m_buttons[Index(kind)]; }
  // Marks record `row` current without running its selection (used when the grid is shown);
  // a record the filter hides leaves no row marked.
  void MarkRow(GridKind kind, int row);
  // Runs the selection of record `row` as a click would.
  void ChooseRow(GridKind kind, int row);
  // Performance bank button: SelectPerformanceBank with sending.
  void ChoosePerformanceBank(int bank, bool send);
  void ChooseToneBank(int bank);
  void RefreshAllNames();
  // The tone organizer: its menu "Org" (groups of instrument categories) and the list of a
  // category's preset tones, shown in the organizer grid.
  QMenu* organizerMenu() const { return m_organizerMenu; }
  void FillOrganizerList(std::string_view code);

 signals:
  // A performance was chosen (the part tabs follow its parts).
  void performanceChosen(int row);
  void toneChosen(int row);
  void drumKitChosen(int row);
  // Rows in these signals are records (the bank's numbers from 0), whatever the filter shows.
  // A right click on `row` asks for the row's menu at `globalPos`; nothing is chosen.
  void rowMenuRequested(patchora::GridKind grid, int row, const QPoint& globalPos);

 private:
  static std::size_t Index(GridKind kind) { return static_cast<std::size_t>(kind); }
  void BuildGrid(GridKind kind);
  QWidget* BuildFilteredPage(GridKind kind, BankGridView* view);
  void AddBankButtons(GridKind kind, const QStringList& captions);
  void ColourBankButtons(GridKind kind, int chosen);
  // The grid's accessible name after the bank it shows ("User Tones", "Preset Tones P2").
  void NameGrid(GridKind kind, int bank, std::string_view category = {});
  void OnRowChosen(GridKind kind, int row);
  void BuildOrganizerMenu();
  void RequestRowMenu(GridKind kind, const QPoint& position);
  // A click chooses its row; on a name that a double click would rename, only once the
  // double-click time has passed without a second click.
  void ClickRow(GridKind kind, const QModelIndex& index);
  void CancelPendingClick();
  int CurrentRow(GridKind kind) const;

  AppState& m_state;
  QStackedWidget* m_stack;
  QWidget* m_buttonRow;
  std::array<BankGridModel*, 4> m_models{};
  std::array<BankGridView*, 4> m_views{};
  std::array<QWidget*, 4> m_pages{};
  std::array<QLineEdit*, 4> m_filters{};
  std::array<std::vector<QPushButton*>, 4> m_buttons;
  QMenu* m_organizerMenu = nullptr;
  GridKind m_shown = GridKind::Performance;
  bool m_loading = false;
  int m_pendingClickTimer = 0;
  Subscription m_toneBankWatch;
};

}  // namespace patchora
