/*
 * Presents a MonitorFeed's rows as a table filtered by MonitorFilter. m_shown holds the ids of the
 * passing rows in ascending order. Each cell looks its row up by id in the feed. Rebuild resets
 * the whole table from the feed. FeedChanged works in steps: it drops rows the feed has let go of
 * from its front, then appends rows newer than m_lastId, the newest id seen.
 */
#include "editors/monitor/MonitorTableModel.h"

#include <algorithm>

namespace patchora {

namespace {

// The bytes column shows a message's start; the details below the table show all of it.
constexpr std::size_t kBytesShown = 8;

}  // namespace

MonitorTableModel::MonitorTableModel(const MonitorFeed& feed, QObject* parent) : QAbstractTableModel(parent), m_feed(feed) {
  Rebuild();
}

void MonitorTableModel::Rebuild() {
  beginResetModel();
  m_shown.clear();
  for (const auto& row : m_feed.Rows())
    if (m_filter.Passes(row)) m_shown.push_back(row.id);
  // With an empty feed, m_lastId is 0, so every row that arrives later counts as new.
  m_lastId = m_feed.Rows().empty() ? 0 : m_feed.Rows().back().id;
  endResetModel();
}

void MonitorTableModel::SetFilter(const MonitorFilter& filter) {
  m_filter = filter;
  Rebuild();
}

void MonitorTableModel::FeedChanged() {
  const auto& rows = m_feed.Rows();
  // An empty feed, or a newest id below the last one seen, means the feed was cleared, so the
  // table is rebuilt.
  if (rows.empty() || (m_lastId != 0 && m_lastId > rows.back().id)) {  // cleared
    Rebuild();
    return;
  }
  // Rows the feed let go from its front leave the table first.
  const std::uint64_t front = rows.front().id;
  // This relies on m_shown being ascending. With {3, 5, 7} and a new front id of 6, lower_bound
  // points at 7, so gone = 2 and rows 0 to 1 leave.
  const auto gone = std::lower_bound(m_shown.begin(), m_shown.end(), front) - m_shown.begin();
  if (gone > 0) {
    beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
    m_shown.erase(m_shown.begin(), m_shown.begin() + gone);
    endRemoveRows();
  }
  std::vector<std::uint64_t> added;
  // The walk goes backwards only while ids are newer than m_lastId, so older rows are never
  // checked again.
  for (auto it = rows.rbegin(); it != rows.rend() && it->id > m_lastId; ++it)
    if (m_filter.Passes(*it)) added.push_back(it->id);
  m_lastId = rows.back().id;
  if (added.empty()) return;
  // Ids arrive newest first. Reversing them keeps m_shown ascending: 10 then 8 becomes 8, 10.
  std::reverse(added.begin(), added.end());
  const int first = static_cast<int>(m_shown.size());
  beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
  m_shown.insert(m_shown.end(), added.begin(), added.end());
  endInsertRows();
}

const MonitorRow* MonitorTableModel::RowAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_shown.size())) return nullptr;
  return m_feed.Row(m_shown[static_cast<std::size_t>(row)]);
}

std::vector<const MonitorRow*> MonitorTableModel::ShownRows() const {
  std::vector<const MonitorRow*> rows;
  for (const auto id : m_shown)
    if (const MonitorRow* row = m_feed.Row(id)) rows.push_back(row);
  return rows;
}

int MonitorTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int MonitorTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant MonitorTableModel::data(const QModelIndex& index, int role) const {
  const MonitorRow* row = RowAt(index.row());
  if (row == nullptr || (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole))
    return {};
  const auto text = [](const std::string& s) { return QString::fromStdString(s); };
  switch (index.column()) {
    case Time: return text(MonitorTime(row->time));
    case Port: return row->mark ? QString() : text(row->port);
    case Direction:
      if (row->mark) return QStringLiteral("mark");
      return row->direction == TrafficDirection::In ? QStringLiteral("in") : QStringLiteral("out");
    case Message: return text(row->line);
    // The table cell shows the first kBytesShown bytes. The tooltip and accessible text get all of
    // them.
    case Bytes: return text(MonitorHex(row->bytes, role == Qt::DisplayRole ? kBytesShown : SIZE_MAX));
    case Check:
      if (row->mark) return {};
      return row->decoded.sound() ? QStringLiteral("ok") : text(ProblemText(row->decoded.problem));
    case Answer:
      if (!row->answers || !row->latency) return {};
      // The latency count is divided by 1000 and shown with one decimal: answer 3 with a count of
      // 2500 shows "#3 after 2.5 ms".
      return QStringLiteral("#%1 after %2 ms")
          .arg(*row->answers)
          .arg(static_cast<double>(row->latency->count()) / 1000.0, 0, 'f', 1);
    default: return {};
  }
}

QVariant MonitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
    if (role == Qt::DisplayRole && orientation == Qt::Vertical) {
      // Row headers show the feed's id, so numbers stay the same through filtering and dropped
      // rows.
      if (const MonitorRow* row = RowAt(section)) return QString::number(row->id);
    }
    return {};
  }
  static const char* const kHeaders[ColumnCount] = {"Time", "Port", "Direction", "Message", "Bytes", "Check", "Answer"};
  return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

}  // namespace patchora
