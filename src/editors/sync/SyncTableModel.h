#pragma once
// The slots of a sync as a table: the location and kind, the name the program last knew the
// instrument to hold, the instrument's name, the arrow (which way the slot goes), the file's
// name and the slot's state. Every cell has a text a screen reader says; the arrow's is its
// direction in words. A filter on top keeps only the slots that differ when asked.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "library/SyncPlan.h"

namespace patchora {

class SyncTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kLocationColumn, kKindColumn, kBaseColumn, kInstrumentColumn, kArrowColumn, kTargetColumn,
                kStateColumn, kColumnCount };
  static constexpr int kDiffersRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<SyncRow> rows);
  const std::vector<SyncRow>& rows() const { return m_rows; }
  // The instrument's names from a quick scan, shown before the full compare; the state
  // column says the slot is still being read.
  void SetScannedNames(const std::vector<SyncSlot>& which, const std::vector<std::string>& names);
  // Turns the row's arrow to the next direction it can take, or to `direction`; false when
  // the row cannot go that way.
  bool TurnArrow(int row);
  bool SetDirection(int row, SyncDirection direction);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<SyncRow> m_rows;
  bool m_scanned = false;  // names only: the full compare has not come yet
};

// Keeps the slots that differ only while `onlyDiffering` is on.
class SyncFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetOnlyDiffering(bool on);
  bool onlyDiffering() const { return m_only; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool m_only = true;
};

}  // namespace patchora
