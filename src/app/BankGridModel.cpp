/*
 * Serves a bank grid's number and name cells straight from the instrument image in AppState,
 * picking the bank from the image's current bank and the grid kind. Rows map to records through
 * RecordAt and RowOf: one to one while unfiltered, otherwise through m_rows, the matching records
 * rebuilt on each refilter. The current-cell mark is kept as a record and a column, not a row, so
 * it follows its record across filters. Only user names are editable, and a rename goes to
 * RenameUserRecord before the cell is redrawn.
 */
#include "app/BankGridModel.h"

#include <QColor>
#include <algorithm>

#include "app/BankSelection.h"
#include "kit/Theme.h"
#include "library/ListOperations.h"

namespace patchora {

namespace {
// Numbers are zero-padded to this many digits, so row 0 of a performance bank shows "001".
constexpr int kNumberWidth = 3;
}  // namespace

BankGridModel::BankGridModel(AppState& state, GridKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_state(state), m_kind(kind) {}

int BankGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // While filtered, only the matching records count as rows; otherwise every record of the kind
  // does.
  return m_filter.isEmpty() ? RecordCount() : static_cast<int>(m_rows.size());
}

int BankGridModel::RecordCount() const {
  switch (m_kind) {
    case GridKind::Performance:
    case GridKind::Tone:
      return kBankSize;
    case GridKind::Drum:
      return kDrumGridRows;
    case GridKind::Organizer:
      // The organizer's row count is the length of its list, so it can be zero.
      return static_cast<int>(m_organizer.size());
  }
  return 0;
}

int BankGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QString BankGridModel::NumberText(int row) const {
  switch (m_kind) {
    case GridKind::Performance:
      return QString::number(row + 1).rightJustified(kNumberWidth, QLatin1Char('0'));
    case GridKind::Tone: {
      // Preset tone banks 2-4 number on: 129-256, 257-384, 385-512.
      const int bank = m_state.image().Current.CurrentToneBank;
      // Banks 0 and 1 both number from 001; bank 3 starts at 2*kBankSize+1, so its row 4 shows
      // 2*kBankSize+5.
      const int first = bank > 1 ? (bank - 1) * kBankSize : 0;
      return QString::number(first + row + 1).rightJustified(kNumberWidth, QLatin1Char('0'));
    }
    case GridKind::Drum:
      // User kits come first: row 0 shows "U01", and row kUserDrumKits shows "P01".
      return row < kUserDrumKits
                 ? QStringLiteral("U%1").arg(row + 1, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("P%1").arg(row - kUserDrumKits + 1, 2, 10, QLatin1Char('0'));
    case GridKind::Organizer:
      return QString::number(m_organizer[static_cast<std::size_t>(row)]).rightJustified(kNumberWidth, QLatin1Char('0'));
  }
  return {};
}

QString BankGridModel::NameText(int row) const {
  const Instrument& inst = m_state.image();
  switch (m_kind) {
    case GridKind::Performance:
      return QString::fromStdString(
          inst.PerformanceBanks[static_cast<std::size_t>(inst.Current.CurrentPerformanceBank)][static_cast<std::size_t>(row)].Name);
    case GridKind::Tone:
      return QString::fromStdString(
          inst.ToneBanks[static_cast<std::size_t>(inst.Current.CurrentToneBank)][static_cast<std::size_t>(row)].Name);
    case GridKind::Drum:
      return QString::fromStdString(inst.DrumKits[static_cast<std::size_t>(row)].Name());
    case GridKind::Organizer: {
      const auto place = PresetToneFromRunningNumber(m_organizer[static_cast<std::size_t>(row)]);
      // A running number that maps to no preset tone shows an empty name.
      if (!place) return {};
      return QString::fromStdString(inst.ToneBanks[static_cast<std::size_t>(place->bank)][static_cast<std::size_t>(place->number)].Name);
    }
  }
  return {};
}

bool BankGridModel::IsUserName(const QModelIndex& index) const {
  // Only the name cell of a shown record can be a user name; numbers and rows past the end never
  // are.
  if (!index.isValid() || index.column() != kNameColumn || RecordAt(index.row()) < 0) return false;
  const auto& current = m_state.image().Current;
  switch (m_kind) {
    case GridKind::Performance:
      return current.CurrentPerformanceBank == 0;
    case GridKind::Tone:
      return current.CurrentToneBank == 0;
    case GridKind::Drum:
      return RecordAt(index.row()) < kUserDrumKits;
    case GridKind::Organizer:
      return false;
  }
  return false;
}

QVariant BankGridModel::data(const QModelIndex& index, int role) const {
  const int record = index.isValid() ? RecordAt(index.row()) : -1;
  if (record < 0) return {};
  // The mark compares records, not rows, so the highlight stays on its record when the filter
  // moves it to another row.
  const bool current = record == m_currentRecord && index.column() == m_currentColumn;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == kNumberColumn ? NumberText(record) : NameText(record);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(index.column() == kNumberColumn ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
      return ThemeColourOf(current ? ThemeColour::Highlight : ThemeColour::CellBackground);
    case Qt::ForegroundRole:
      return ThemeColourOf(current ? ThemeColour::HighlightText : ThemeColour::CellText);
    default:
      return {};
  }
}

QVariant BankGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) {
    if (section == kNumberColumn) return QStringLiteral("Number");
    if (section == kNameColumn) return QStringLiteral("Name");
    return {};
  }
  const int record = RecordAt(section);
  // Vertical headers are not drawn, but a screen reader reads the row as its record's number.
  if (role == Qt::AccessibleTextRole && record >= 0) return NumberText(record);
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool BankGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // IsUserName refuses the organizer, so the last branch of the target choice below only serves
  // drum kits.
  if (role != Qt::EditRole || !IsUserName(index)) return false;
  const RenameTarget target = m_kind == GridKind::Performance ? RenameTarget::Performance
                              : m_kind == GridKind::Tone      ? RenameTarget::Tone
                                                              : RenameTarget::DrumKit;
  if (!RenameUserRecord(m_state, target, RecordAt(index.row()), value.toString().toStdString())) return false;
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags BankGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (IsUserName(index)) f |= Qt::ItemIsEditable;
  return f;
}

void BankGridModel::SetCurrentCell(const QModelIndex& index) {
  // The old cell is taken before the mark moves, because currentCell() is worked out from
  // m_currentRecord; both cells are then redrawn. An invalid index clears the mark.
  const QModelIndex old = currentCell();
  m_currentRecord = index.isValid() ? RecordAt(index.row()) : -1;
  m_currentColumn = index.isValid() ? index.column() : 0;
  if (old.isValid()) emit dataChanged(old, old);
  if (index.isValid()) emit dataChanged(index, index);
}

QModelIndex BankGridModel::currentCell() const {
  const int row = RowOf(m_currentRecord);
  // A cleared mark or a record that the filter hides gives an invalid index.
  return row < 0 ? QModelIndex() : index(row, m_currentColumn);
}

void BankGridModel::RefreshNames() {
  if (!m_filter.isEmpty()) {
    // With a filter set, new names may match differently, so the rows are rebuilt rather than
    // redrawn.
    Refilter();
    return;
  }
  if (rowCount() == 0) return;
  // The number column is redrawn too, since tone numbers depend on the current bank.
  emit dataChanged(this->index(0, kNumberColumn), this->index(rowCount() - 1, kNameColumn));
  // Another tone bank numbers its rows anew.
  if (m_kind == GridKind::Tone) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void BankGridModel::RefreshRow(int record) {
  const int row = RowOf(record);
  // A filtered-out record has no row to redraw; the list is not refiltered, so a renamed row stays
  // shown even if it no longer matches.
  if (row < 0) return;
  emit dataChanged(index(row, kNumberColumn), index(row, kNameColumn));
}

void BankGridModel::SetFilter(const QString& text) {
  // The same text again keeps the model as it is, with no reset.
  if (text == m_filter) return;
  m_filter = text;
  Refilter();
}

void BankGridModel::Refilter() {
  // A reset rather than row signals, since the whole set of shown rows can change.
  beginResetModel();
  m_rows.clear();
  if (!m_filter.isEmpty()) {
    // NameText is asked by record, so the filter always matches against the names of the current
    // bank.
    m_rows = FilterByName(static_cast<std::size_t>(RecordCount()),
                          [this](std::size_t record) { return NameText(static_cast<int>(record)).toStdString(); },
                          m_filter.toStdString());
  }
  endResetModel();
}

int BankGridModel::RecordAt(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  // Rows are bounds-checked against the shown rows, so a row past the end gives -1 in both modes.
  return m_filter.isEmpty() ? row : m_rows[static_cast<std::size_t>(row)];
}

int BankGridModel::RowOf(int record) const {
  if (record < 0 || record >= RecordCount()) return -1;
  if (m_filter.isEmpty()) return record;
  // The binary search relies on m_rows being in ascending record order.
  const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), record);
  return it != m_rows.end() && *it == record ? static_cast<int>(it - m_rows.begin()) : -1;
}

int BankGridModel::RowFrom(int record) const {
  if (m_filter.isEmpty()) return record >= 0 && record < RecordCount() ? record : -1;
  const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), record);
  // With shown records {2, 7, 9}, record 5 finds 7 and returns row 1; a record past 9 gives -1.
  return it != m_rows.end() ? static_cast<int>(it - m_rows.begin()) : -1;
}

void BankGridModel::SetOrganizerList(std::vector<int> runningNumbers) {
  beginResetModel();
  m_organizer = std::move(runningNumbers);
  // The old mark is dropped, as its index would now point at another tone; the filter is cleared
  // with it.
  m_currentRecord = -1;
  m_rows.clear();
  m_filter.clear();
  endResetModel();
}

}  // namespace patchora
