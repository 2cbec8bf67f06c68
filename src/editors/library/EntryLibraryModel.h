#pragma once
// The entries of the current library of a performance or tone library window as its grid
// shows them: number (from 1), name, a send button, category and date added, only the entries
// that pass the filter, in the list's sort order.
#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "library/LibraryList.h"

namespace patchora {

class EntryLibraryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kNumber = 0, kName = 1, kSend = 2, kCategory = 3, kAdded = 4, kColumns = 5 };

  explicit EntryLibraryModel(LibraryList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetFilter(const QString& text);
  void Reset();
  int EntryAt(int row) const;
  int RowOf(int entry) const;
  // The sort key a column stands for; none for the send column.
  static std::optional<EntrySortKey> SortKeyOf(int column);
  static int ColumnOf(EntrySortKey key);

 private:
  LibraryList& m_list;
  std::vector<int> m_rows;
  QString m_filter;
};

}  // namespace patchora
