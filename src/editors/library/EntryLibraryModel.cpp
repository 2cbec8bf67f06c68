/*
 * Presents the entries of the list's current library as a five-column table model. m_rows holds
 * the entry indices that pass the filter, in the order the list's Rows returns them. Every lookup
 * goes through EntryAt, so a grid row maps to an entry index and not to a position in the library.
 * Reset reads m_rows again inside a model reset, and SetFilter keeps the text and then resets.
 * Only the name column is editable, and a rename goes to the list, which may refuse it.
 */
#include "editors/library/EntryLibraryModel.h"

#include <algorithm>

#include <QDateTime>
#include <QLocale>

namespace patchora {

EntryLibraryModel::EntryLibraryModel(LibraryList& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {
  // An empty filter, so the first rows are whatever Rows gives for no filter text.
  m_rows = m_list.Rows({});
}

int EntryLibraryModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent index has no rows below it.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int EntryLibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant EntryLibraryModel::data(const QModelIndex& index, int role) const {
  // EntryAt gives -1 for a row outside m_rows; the check below turns that into an empty cell.
  const int entry = EntryAt(index.row());
  const OpenLibrary* library = m_list.CurrentLibrary();
  // The rows may still be those of another library while the grid repaints; such a row
  // shows nothing rather than reading past this library's entries.
  if (entry < 0 || library == nullptr || entry >= static_cast<int>(library->entries.size())) return {};
  const QString name = QString::fromStdString(EntryName(m_list.Kind(), library->entries[static_cast<std::size_t>(entry)]));
  switch (role) {
    case Qt::DisplayRole:
      // The number is the entry's place in the library counted from 1, not the grid row: with a
      // filter, row 0 may show "5".
      if (index.column() == kNumber) return QString::number(entry + 1);
      if (index.column() == kName) return name;
      if (index.column() == kCategory)
        return QString::fromStdString(EntryCategoryName(m_list.Kind(), library->entries[static_cast<std::size_t>(entry)]));
      if (index.column() == kAdded) {
        const std::int64_t added = m_list.AddedAt(entry);
        // An entry with no recorded date (0) shows an empty cell rather than the start of the
        // epoch.
        if (added == 0) return {};
        return QLocale().toString(QDateTime::fromSecsSinceEpoch(added), QStringLiteral("yyyy-MM-dd HH:mm"));
      }
      if (index.column() == kSend) return QStringLiteral("\u25B6");
      return {};
    // The editor starts from the trimmed name, so padding kept in the stored name does not appear
    // in the edit box.
    case Qt::EditRole: return index.column() == kName ? QVariant(name.trimmed()) : QVariant();
    case Qt::ToolTipRole: return index.column() == kSend ? QVariant(QStringLiteral("Send To Buffer")) : QVariant();
    // The send button's picture read out as what it does.
    case Qt::AccessibleTextRole:
      return index.column() == kSend ? QVariant(QStringLiteral("Send %1 To Buffer").arg(name.trimmed())) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == kName || index.column() == kCategory ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                    : QVariant(Qt::AlignCenter);
    default: return {};
  }
}

Qt::ItemFlags EntryLibraryModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == kName) f |= Qt::ItemIsEditable;
  return f;
}

bool EntryLibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int entry = EntryAt(index.row());
  // Only edit-role changes to the name of a real entry reach the list; anything else is refused
  // without a change.
  if (role != Qt::EditRole || index.column() != kName || entry < 0) return false;
  // A rename the list refuses leaves the cell as it was and reports false to the view.
  if (!m_list.Rename(entry, value.toString().toStdString())) return false;
  emit dataChanged(index, index);
  return true;
}

void EntryLibraryModel::SetFilter(const QString& text) {
  m_filter = text;
  Reset();
}

void EntryLibraryModel::Reset() {
  beginResetModel();
  // The list applies the filter text and its own sort order, so a new sort also needs a Reset.
  m_rows = m_list.Rows(m_filter.toStdString());
  endResetModel();
}

int EntryLibraryModel::EntryAt(int row) const {
  // -1 for any row outside the current rows, including negative rows from an invalid index.
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)] : -1;
}

int EntryLibraryModel::RowOf(int entry) const {
  // A linear search; -1 when the entry is filtered out or absent, which callers use to clear the
  // selection.
  const auto it = std::find(m_rows.begin(), m_rows.end(), entry);
  return it != m_rows.end() ? static_cast<int>(it - m_rows.begin()) : -1;
}

QVariant EntryLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal captions are supplied here; any other header request falls back to the
  // base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kNumber: return QStringLiteral("No.");
    case kName: return QStringLiteral("Name");
    case kCategory: return QStringLiteral("Category");
    case kAdded: return QStringLiteral("Date Added");
    case kSend: return QStringLiteral("Send");
    default: return {};
  }
}

// Maps a grid column to the order it sorts by; the send column, or any other column, gives none.
std::optional<EntrySortKey> EntryLibraryModel::SortKeyOf(int column) {
  switch (column) {
    case kNumber: return EntrySortKey::Number;
    case kName: return EntrySortKey::Name;
    case kCategory: return EntrySortKey::Category;
    case kAdded: return EntrySortKey::DateAdded;
    default: return std::nullopt;
  }
}

int EntryLibraryModel::ColumnOf(EntrySortKey key) {
  switch (key) {
    case EntrySortKey::Number: return kNumber;
    case EntrySortKey::Name: return kName;
    case EntrySortKey::Category: return kCategory;
    case EntrySortKey::DateAdded: return kAdded;
  }
  // Reached only for a key value outside the four handled above, which falls back to the number
  // column.
  return kNumber;
}

}  // namespace patchora
