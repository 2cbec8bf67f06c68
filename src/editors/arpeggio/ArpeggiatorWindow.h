#pragma once
// "Arpeggiator": the performance common's arpeggio bytes (62-72) as three linked lists (a style
// offers only its own motifs and beat patterns), four bars with step buttons, two choice menus
// and the switch, all editing through the model; and the list of named arpeggio sets, loaded
// from set files and performance bank files, saved as a set file and applied with one click.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "library/ArpeggioSetList.h"
#include "model/EditModel.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTableWidget;

namespace patchora {

struct AppState;
struct EditorContext;
class MainWindow;
class StepBarField;

class ArpeggiatorWindow : public QWidget {
  Q_OBJECT
 public:
  ArpeggiatorWindow(AppState& state, MainWindow* main, QWidget* parent = nullptr);

  // Fills the lists and the labels from the edit buffer's common block (the initial block
  // when it holds none), sending nothing.
  void Activate();
  // Loads a set file or a performance bank file into the set list; false when nothing was
  // loaded. A file that cannot be read is told.
  bool LoadArpeggioSets(const QString& path);
  bool SaveArpeggioSets(const QString& path);
  // A file dropped on the window or the grid: loaded, and the main window's fourth status
  // panel tells whether it was.
  void LoadDroppedFile(const QString& path);
  // The set of grid row `row` replaces bytes 62-71 of the edit buffer's common, which goes out
  // whole as one message.
  bool ApplySet(int row);
  // The "Arp" menu's commands on the grid's selected rows.
  void CopyRows();
  void CutRows();
  void DeleteRows();
  void PasteRows();

  QListWidget* styleList() const { return m_styles; }
  QListWidget* motifList() const { return m_motifs; }
  QListWidget* beatList() const { return m_beats; }
  QLabel* header(int list) const { return m_headers[list]; }
  StepBarField* bar(std::size_t offset) const;
  QTableWidget* setGrid() const { return m_grid; }
  const ArpeggioSetList& sets() const { return m_sets; }
  // The arpeggio kind of the program's clipboard, as sets.
  std::vector<ArpeggioSet> clipboard() const;
  // Builds the grid's "Arp" menu for the current state (tests read its entries).
  QMenu* ArpMenu();

  // Chooses a file to load (save false) or save to; empty when cancelled. Tests replace it.
  std::function<QString(bool save)> chooseFile;

 signals:
  // The window hid itself (it lost the focus or was closed): the performance editor's arpeggio
  // labels go back to their plain colour.
  void deactivated();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void ShowLists();
  void FillOffered(QListWidget* list, const std::vector<int>& values, const std::vector<std::string>& names,
                   std::optional<int> selected);
  void ShowHeaders();
  void FillGrid(std::optional<int> current = 0);
  void OnStyleClicked(int row);
  void OnListClicked(QListWidgetItem* item, std::size_t offset);
  std::optional<std::pair<int, int>> SelectedRows() const;
  QString ChooseFile(bool save);
  void Deactivate();

  AppState& m_state;
  MainWindow* m_main;
  QListWidget* m_styles = nullptr;
  QListWidget* m_motifs = nullptr;
  QListWidget* m_beats = nullptr;
  QLabel* m_headers[3]{};
  std::vector<StepBarField*> m_bars;
  QTableWidget* m_grid = nullptr;
  QLabel* m_emptyHint = nullptr;  // over the set grid while it is empty
  ArpeggioSetList m_sets;
  bool m_loading = false;
  Subscription m_watch;
};

QWidget* MakeArpeggiatorWindow(EditorContext& context);

}  // namespace patchora
