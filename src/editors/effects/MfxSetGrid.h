#pragma once
// The "MultiFX Sets:" grid: row number, name and a picture that applies the row's entry. A
// double click on a name renames the entry; a right click offers the "MFX" menu (copy, cut,
// delete, paste before or after) over the MFX clipboard.
#include <QTableWidget>
#include <vector>

#include "library/Clipboard.h"
#include "library/MfxSets.h"

class QMenu;

namespace patchora {

class MfxSetGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kNumberColumn = 0;
  static constexpr int kNameColumn = 1;
  static constexpr int kApplyColumn = 2;

  MfxSetGrid(MfxSetList& list, Clipboard& clipboard, QWidget* parent = nullptr);

  // Redraws every row from the list; the current cell goes to row 0, name column, at the top.
  void ShowList();
  // The menu operations on the selected rows (none while a name is being renamed).
  void CopyRows();
  void CutRows();
  void DeleteRows();
  void PasteRows();
  // The "MFX" menu, its entries enabled for the list and the clipboard as they are now.
  QMenu* BuildMenu(QWidget* parent);

 signals:
  // The row's apply picture was clicked.
  void applyRequested(int row);
  // A file was dropped on the grid.
  void fileDropped(const QString& path);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Renaming() const { return state() == QAbstractItemView::EditingState; }
  // The first and last selected rows (the current row when none is selected).
  std::pair<int, int> SelectedRange() const;
  void OnItemChanged(QTableWidgetItem* item);

  MfxSetList& m_list;
  Clipboard& m_clipboard;
  bool m_filling = false;
};

}  // namespace patchora
