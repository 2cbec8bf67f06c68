/*
 * A Qt table model of sync rows, each a slot with its last-known, instrument and file names, a
 * direction and a state, plus a proxy filter that can hide rows that do not differ. The model has
 * two modes. SetRows loads compared rows whose directions can be edited. SetScannedNames loads
 * only instrument names while reading, which blanks the base, arrow and file cells and shows
 * "reading..." as the state. Both reset the whole model, and kDiffersRole is what SyncFilter
 * checks.
 */
#include "editors/sync/SyncTableModel.h"

namespace patchora {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A name as the cell shows it: trailing blanks dropped; a side that holds nothing says so.
QString NameText(const std::string& name) {
  // An empty name shows "(empty)"; a name of only blanks is not empty, so it trims to an empty
  // string instead.
  if (name.empty()) return QStringLiteral("(empty)");
  return Text(name).trimmed();
}

}  // namespace

void SyncTableModel::SetRows(std::vector<SyncRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  m_scanned = false;
  endResetModel();
}

void SyncTableModel::SetScannedNames(const std::vector<SyncSlot>& which, const std::vector<std::string>& names) {
  beginResetModel();
  m_rows.clear();
  for (std::size_t i = 0; i < which.size(); ++i) {
    SyncRow row;
    row.slot = which[i];
    // When fewer names than slots are given, the remaining rows get an empty instrument name and
    // show "(empty)".
    row.instrumentName = i < names.size() ? names[i] : std::string();
    m_rows.push_back(row);
  }
  m_scanned = true;
  endResetModel();
}

bool SyncTableModel::TurnArrow(int row) {
  // Returns false for an out-of-range row or while scanned, and also when CanGo rejects the next
  // direction.
  if (row < 0 || row >= rowCount() || m_scanned) return false;
  return SetDirection(row, NextDirection(m_rows[static_cast<std::size_t>(row)]));
}

bool SyncTableModel::SetDirection(int row, SyncDirection direction) {
  if (row < 0 || row >= rowCount() || m_scanned) return false;
  SyncRow& r = m_rows[static_cast<std::size_t>(row)];
  if (!CanGo(r, direction)) return false;
  r.direction = direction;
  // Only the arrow cell is reported as changed.
  const QModelIndex cell = index(row, kArrowColumn);
  emit dataChanged(cell, cell);
  return true;
}

int SyncTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SyncTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant SyncTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SyncRow& row = m_rows[static_cast<std::size_t>(index.row())];
  // While scanned, every row counts as differing, so the filter keeps all rows visible.
  if (role == kDiffersRole) return m_scanned || (row.state != SlotState::Same && row.state != SlotState::Empty);
  if (role == Qt::TextAlignmentRole && index.column() == kArrowColumn) return int(Qt::AlignCenter);
  if (role == Qt::ToolTipRole && index.column() == kArrowColumn)
    return QStringLiteral("Click, or press Left, Right or Space, to choose where the slot goes");
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const bool spoken = role == Qt::AccessibleTextRole;
  switch (index.column()) {
    case kLocationColumn: return Text(SlotLocationText(row.slot));
    case kKindColumn: return Text(SlotKindName(row.slot.kind));
    case kBaseColumn:
      if (m_scanned) return QString();
      return row.baseKnown ? NameText(row.baseName) : QStringLiteral("(unknown)");
    case kInstrumentColumn: return NameText(row.instrumentName);
    case kArrowColumn:
      if (m_scanned) return QString();
      // Screen readers get the direction in words; the display gets its arrow.
      return spoken ? Text(DirectionText(row.direction)) : Text(DirectionArrow(row.direction));
    case kTargetColumn: return m_scanned ? QString() : NameText(row.targetName);
    case kStateColumn: {
      if (m_scanned) return QStringLiteral("reading...");
      QString text = Text(SlotStateText(row));
      if (row.state != SlotState::Same && row.state != SlotState::Empty)
        text += QStringLiteral(" (%1 %2)").arg(row.differingBytes).arg(row.differingBytes == 1 ? "byte" : "bytes");
      return text;
    }
    default: return {};
  }
}

QVariant SyncTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  switch (section) {
    case kLocationColumn: return QStringLiteral("Location");
    case kKindColumn: return QStringLiteral("Kind");
    case kBaseColumn: return QStringLiteral("Last known");
    case kInstrumentColumn: return QStringLiteral("Instrument");
    case kArrowColumn: return role == Qt::AccessibleTextRole ? QStringLiteral("Direction") : QStringLiteral("Goes");
    case kTargetColumn: return QStringLiteral("File");
    case kStateColumn: return QStringLiteral("State");
    default: return {};
  }
}

void SyncFilter::SetOnlyDiffering(bool on) {
  m_only = on;
  // Rechecks every source row against the new setting.
  invalidateFilter();
}

bool SyncFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (!m_only) return true;
  // kDiffersRole does not depend on the column, so the column-0 index stands for the row.
  return sourceModel()->index(sourceRow, 0, sourceParent).data(SyncTableModel::kDiffersRole).toBool();
}

}  // namespace patchora
