#pragma once
// The right-click menus of the user performance and user tone grids: copy whole user records
// to the clipboard, paste clipboard records over user records (in memory only), and send a
// record's performance, parts or tone to the edit buffer through the editing model, compare
// a record with the edit buffer, and tag it or mark it a favourite in the catalogue.
#include <QObject>
#include <QPoint>

#include "app/AppState.h"
#include "app/BankGridModel.h"
#include "editors/catalogue/CatalogueMarks.h"
#include "library/CompareSources.h"

class QMenu;

namespace patchora {

class GridPanel;

class BankGridMenus : public QObject {
  Q_OBJECT
 public:
  BankGridMenus(AppState& state, GridPanel& grids);

  // The menu of `row` of a grid, built as it opens (null for grids without one).
  QMenu* BuildMenu(GridKind kind, int row);

  // The commands, on the rows selected in the grid (`row` when none is).
  void CopyPerformances(int row);
  void PastePerformances(int row);
  void CopyTones(int row);
  void PasteTones(int row);
  void SendPerformance(int row, bool withParts);
  void SendPart(int row, int part);
  void SendTone(int row);
  // The user record beside the edit buffer's sound of its kind in the compare window.
  void Compare(CompareKind kind, int row);

 private:
  std::pair<int, int> SelectedRows(GridKind kind, int row) const;
  // The user record in the data folder's copy of its bank, for the catalogue.
  std::optional<SoundOnDisk> OnDisk(GridKind kind, int row) const;
  void Popup(GridKind kind, int row, const QPoint& where);

  AppState& m_state;
  GridPanel& m_grids;
};

}  // namespace patchora
