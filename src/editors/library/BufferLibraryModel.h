#pragma once
// The buffer library as the window's grid shows it: one row per entry that passes the filter
// box, with the entry's position (counted from 0), its performance name, a send button and an
// indicator. Names are edited in place; a change of the list is told with Reset.
#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <vector>

#include "library/BufferLibrary.h"

namespace patchora {

class BufferLibraryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kPosition = 0, kName = 1, kSend = 2, kIndicator = 3, kColumns = 4 };

  explicit BufferLibraryModel(BufferLibrary& library, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Shows only the entries whose name holds `text` (without regard to case).
  void SetFilter(const QString& text);
  const QString& filter() const { return m_filter; }
  // The list changed: rows are rebuilt under the same filter.
  void Reset();
  // Entry of a shown row and the row of an entry (-1 when not shown).
  int EntryAt(int row) const;
  int RowOf(int entry) const;

  // The device ID a renamed message carries, and who is told of a rename.
  std::function<std::uint8_t()> deviceId;
  std::function<void(int entry)> renamed;

 private:
  BufferLibrary& m_library;
  std::vector<int> m_rows;
  QString m_filter;
};

}  // namespace patchora
