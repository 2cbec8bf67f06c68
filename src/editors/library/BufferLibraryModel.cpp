/*
 * Presents the buffer library as a flat four-column table. m_rows is a snapshot of the entry
 * numbers that pass the current filter, taken from the library's Filter, and EntryAt and RowOf
 * translate between view rows and entries. Cell values are read live from the library, so names
 * are never cached here. A change to the library's list must be followed by Reset, otherwise
 * m_rows keeps pointing at the old entries. setData renames through the library and then calls
 * renamed.
 */
#include "editors/library/BufferLibraryModel.h"

#include <QFont>
#include <algorithm>

namespace patchora {

BufferLibraryModel::BufferLibraryModel(BufferLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), m_library(library) {
  // Filters with empty text at construction.
  m_rows = m_library.Filter({});
}

int BufferLibraryModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BufferLibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant BufferLibraryModel::data(const QModelIndex& index, int role) const {
  const int entry = EntryAt(index.row());
  // A row outside the snapshot gives an empty value for every role.
  if (entry < 0) return {};
  const auto at = static_cast<std::size_t>(entry);
  switch (role) {
    case Qt::DisplayRole:
      // Shows the entry's number, not the view row, so under a filter row 0 can read 7.
      if (index.column() == kPosition) return QString::number(entry);
      if (index.column() == kName) return QString::fromStdString(m_library.Name(at));
      // Draws a play triangle as the send button's picture.
      if (index.column() == kSend) return QStringLiteral("\u25B6");
      return {};
    case Qt::EditRole:
      // The editor opens with the name trimmed of surrounding spaces.
      if (index.column() == kName) return QString::fromStdString(m_library.Name(at)).trimmed();
      return {};
    // The tooltip falls through to the accessible text, so both read, for example, "Send <name> To
    // RS".
    case Qt::ToolTipRole:
    // The send button's picture read out as what it does.
    case Qt::AccessibleTextRole:
      if (index.column() == kSend)
        return QStringLiteral("Send ") + QString::fromStdString(m_library.Name(at)).trimmed() + QStringLiteral(" To RS");
      return {};
    case Qt::TextAlignmentRole:
      // Only names are left-aligned; the other columns are centred.
      return index.column() == kName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    default: return {};
  }
}

QVariant BufferLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The position column has no caption drawn, the name column the library's and the indicator
  // a letter: a screen reader hears what they hold.
  if (role == Qt::AccessibleTextRole && (section == kPosition || section == kName || section == kIndicator)) {
    if (section == kIndicator) return QStringLiteral("Indicator");
    return section == kPosition ? QStringLiteral("Position") : QStringLiteral("Name");
  }
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kName: return QStringLiteral("  RS-BUFFER");
      case kSend: return QStringLiteral("Send");
      case kIndicator: return QStringLiteral("W");
      default: return QString();
    }
  }
  if (role == Qt::FontRole && section == kName) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return {};
}

Qt::ItemFlags BufferLibraryModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Only the name column can be edited.
  if (index.column() == kName) f |= Qt::ItemIsEditable;
  return f;
}

bool BufferLibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int entry = EntryAt(index.row());
  if (role != Qt::EditRole || index.column() != kName || entry < 0) return false;
  // Falls back to 0x10 when no deviceId provider is set.
  const std::uint8_t id = deviceId ? deviceId() : std::uint8_t{0x10};
  // A rename the library refuses returns false, so the view keeps the old text and renamed is not
  // called.
  if (!m_library.Rename(entry, value.toString().toStdString(), id)) return false;
  // Refreshes only the name cell of the edited row.
  emit dataChanged(this->index(index.row(), kName), this->index(index.row(), kName));
  if (renamed) renamed(entry);
  return true;
}

void BufferLibraryModel::SetFilter(const QString& text) {
  m_filter = text;
  Reset();
}

void BufferLibraryModel::Reset() {
  beginResetModel();
  m_rows = m_library.Filter(m_filter.toStdString());
  endResetModel();
}

int BufferLibraryModel::EntryAt(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)] : -1;
}

int BufferLibraryModel::RowOf(int entry) const {
  // Relies on m_rows being in ascending order. For m_rows {2, 5, 9}, entry 5 gives row 1; entry 6
  // finds 9 at the bound and gives -1.
  const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), entry);
  return it != m_rows.end() && *it == entry ? static_cast<int>(it - m_rows.begin()) : -1;
}

}  // namespace patchora
