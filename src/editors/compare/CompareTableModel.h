#pragma once
// The rows of a comparison as a table: a mark where the two sides differ, the group (the
// block: "Part 3", "Key block 2"), the parameter's label and both value texts. A filter on top
// keeps only the differing rows when asked, and sorts by any column (by block order until a
// column is chosen).
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include "library/CompareSources.h"

namespace patchora {

class CompareTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kMarkColumn, kGroupColumn, kParameterColumn, kAColumn, kBColumn, kColumnCount };
  // The text of the mark column on a differing row; equal rows leave it empty.
  static const QString kDiffersMark;
  // A role giving a row's place in block order, the default sort.
  static constexpr int kOrderRole = Qt::UserRole + 1;
  static constexpr int kDiffersRole = Qt::UserRole + 2;

  using QAbstractTableModel::QAbstractTableModel;

  // The rows of `comparison`, whose blocks are of the kinds `kinds` (in order).
  void SetComparison(const Comparison& comparison, const std::vector<MapKind>& kinds);
  void Clear();
  // The row's block (by position in the sound) and parameter.
  CompareRowRef RowRef(int row) const { return m_rows.at(static_cast<std::size_t>(row)).ref; }
  bool Differs(int row) const { return m_rows.at(static_cast<std::size_t>(row)).differs; }
  // Every row of the group row `row` stands in: its block, or its multi-effect or arpeggio settings.
  std::vector<CompareRowRef> GroupRows(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    CompareRowRef ref;
    QString group;
    QString label;
    QString a;
    QString b;
    bool differs = false;
  };
  std::vector<Row> m_rows;
};

// Keeps the differing rows only while `onlyDifferences` is on.
class CompareFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetOnlyDifferences(bool on);
  bool onlyDifferences() const { return m_only; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool m_only = false;
};

}  // namespace patchora
