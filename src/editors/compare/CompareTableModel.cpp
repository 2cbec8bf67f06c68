/*
 * Flattens a Comparison into one table row per compared parameter. Each row carries its block
 * index and offset, a group caption, the label, both sides' texts and whether they differ. data
 * serves the display and accessible texts, the differs role read by CompareFilter and an order
 * role holding the source row, and it bolds differing rows. CompareFilter passes every row unless
 * it is set to show only differences.
 */
#include "editors/compare/CompareTableModel.h"

#include <QFont>

namespace patchora {

const QString CompareTableModel::kDiffersMark = QStringLiteral("\u2260");

void CompareTableModel::SetComparison(const Comparison& comparison, const std::vector<MapKind>& kinds) {
  beginResetModel();
  m_rows.clear();
  // Blocks pair with kinds by position; whichever list is longer has its extra entries left out.
  for (std::size_t b = 0; b < comparison.blocks.size() && b < kinds.size(); ++b) {
    const ComparedBlock& block = comparison.blocks[b];
    const QString title = QString::fromStdString(block.title);
    for (const CompareRow& row : block.rows) {
      const QString part = QString::fromStdString(CompareGroupOf(kinds[b], row.offset));
      // The group is the block title followed by the offset's group: title "T" and group "P" give
      // "T P", and an empty group leaves just "T".
      const QString group = part.isEmpty() ? title : title + QLatin1Char(' ') + part;
      m_rows.push_back({{b, row.offset}, group, QString::fromStdString(row.label), QString::fromStdString(row.textA),
                        QString::fromStdString(row.textB), row.differs});
    }
  }
  endResetModel();
}

void CompareTableModel::Clear() {
  beginResetModel();
  m_rows.clear();
  endResetModel();
}

// Collects every row that shares the chosen row's block and group caption; at() throws for an
// out-of-range row.
std::vector<CompareRowRef> CompareTableModel::GroupRows(int row) const {
  const Row& chosen = m_rows.at(static_cast<std::size_t>(row));
  std::vector<CompareRowRef> rows;
  for (const Row& r : m_rows)
    if (r.ref.block == chosen.ref.block && r.group == chosen.group) rows.push_back(r.ref);
  return rows;
}

int CompareTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: only the invalid root index has rows.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CompareTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CompareTableModel::data(const QModelIndex& index, int role) const {
  // An out-of-range row returns an empty QVariant instead of reading past m_rows.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = m_rows[static_cast<std::size_t>(index.row())];
  // The order role returns the source row number, so a sorted view can be put back in the
  // comparison's order.
  if (role == kOrderRole) return index.row();
  if (role == kDiffersRole) return row.differs;
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    switch (index.column()) {
      case kMarkColumn:
        // A screen reader hears the word; the table shows the sign.
        if (role == Qt::AccessibleTextRole) return row.differs ? QStringLiteral("differs") : QStringLiteral("equal");
        return row.differs ? kDiffersMark : QString();
      case kGroupColumn: return row.group;
      case kParameterColumn: return row.label;
      case kAColumn: return row.a;
      case kBColumn: return row.b;
      default: return {};
    }
  }
  if (role == Qt::ToolTipRole && index.column() == kMarkColumn)
    return row.differs ? QStringLiteral("The two sides differ") : QString();
  // Bold applies to every column of a differing row.
  if (role == Qt::FontRole && row.differs) {
    QFont font;
    font.setBold(true);
    return font;
  }
  if (role == Qt::TextAlignmentRole && index.column() == kMarkColumn) return int(Qt::AlignCenter);
  return {};
}

QVariant CompareTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  switch (section) {
    case kMarkColumn: return role == Qt::DisplayRole ? QStringLiteral("\u2260") : QStringLiteral("Differs");
    case kGroupColumn: return QStringLiteral("Group");
    case kParameterColumn: return QStringLiteral("Parameter");
    case kAColumn: return QStringLiteral("A");
    case kBColumn: return QStringLiteral("B");
    default: return {};
  }
}

void CompareFilter::SetOnlyDifferences(bool on) {
  if (m_only == on) return;
  m_only = on;
  // invalidateFilter runs filterAcceptsRow again for every row; the early return skips that when
  // the setting has not changed.
  invalidateFilter();
}

bool CompareFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (!m_only) return true;
  // The differs flag is read from column 0 of the source row.
  return sourceModel()->index(sourceRow, 0, sourceParent).data(CompareTableModel::kDiffersRole).toBool();
}

}  // namespace patchora
