#pragma once
// One bank grid as a table over the instrument: column 0 the number, column 1 the name.
// The model reads the instrument on every request, so a refresh is a dataChanged signal.
// A filter by name shows only some records: a row is then not its record's number, and
// RecordAt/RowOf translate between the two (they are the same while nothing is filtered).
#include <QAbstractTableModel>
#include <QModelIndex>
#include <vector>

#include "app/AppState.h"

namespace patchora {

enum class GridKind { Performance, Tone, Drum, Organizer };

class BankGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  BankGridModel(AppState& state, GridKind kind, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The columns are "Number" and "Name"; a row reads as its record's number (the headers are
  // not drawn, a screen reader reads them).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  GridKind kind() const { return m_kind; }
  // The cell drawn as current (RGB(128,64,0) on RGB(0,255,255)); others are black. The mark
  // stays on its record while the filter changes.
  void SetCurrentCell(const QModelIndex& index);
  QModelIndex currentCell() const;
  // All names changed (another bank, a loaded file): redraw the name column, filtered anew.
  void RefreshNames();
  // The name of `record` changed: its row is redrawn (it stays shown until the next filter).
  void RefreshRow(int record);

  // Shows only the records whose name holds `text` (without regard to case); empty shows all.
  void SetFilter(const QString& text);
  const QString& filter() const { return m_filter; }
  // The record a shown row holds (-1 past the rows) and the row showing a record (-1 when
  // filtered out).
  int RecordAt(int row) const;
  int RowOf(int record) const;
  // The first shown row whose record is `record` or a later one (-1 when none is).
  int RowFrom(int record) const;
  // The organizer's list: running preset tone numbers 1-512.
  void SetOrganizerList(std::vector<int> runningNumbers);
  const std::vector<int>& organizerList() const { return m_organizer; }

  static constexpr int kNumberColumn = 0;
  static constexpr int kNameColumn = 1;

 private:
  int RecordCount() const;
  QString NumberText(int record) const;
  QString NameText(int record) const;
  bool IsUserName(const QModelIndex& index) const;
  void Refilter();

  AppState& m_state;
  GridKind m_kind;
  int m_currentRecord = -1;
  int m_currentColumn = 0;
  std::vector<int> m_organizer;
  QString m_filter;
  std::vector<int> m_rows;  // the shown records while a filter is set
};

}  // namespace patchora
