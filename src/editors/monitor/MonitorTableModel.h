#pragma once
// The MIDI monitor's table: the monitor feed's rows that pass the filter, one a line.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "midi/decode/MonitorFeed.h"

namespace patchora {

class MonitorTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Time, Port, Direction, Message, Bytes, Check, Answer, ColumnCount };

  explicit MonitorTableModel(const MonitorFeed& feed, QObject* parent = nullptr);

  // Rows the feed dropped from its front and rows it added since the last call.
  void FeedChanged();
  void SetFilter(const MonitorFilter& filter);
  const MonitorFilter& filter() const { return m_filter; }
  // The feed's row shown on table row `row`; null outside.
  const MonitorRow* RowAt(int row) const;
  std::vector<const MonitorRow*> ShownRows() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void Rebuild();

  const MonitorFeed& m_feed;
  MonitorFilter m_filter;
  std::vector<std::uint64_t> m_shown;  // ids of the feed's rows that pass, oldest first
  std::uint64_t m_lastId = 0;          // the newest feed row looked at
};

}  // namespace patchora
