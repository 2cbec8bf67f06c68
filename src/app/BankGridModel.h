#pragma once
// One bank grid as a table over the instrument: column 0 the number, column 1 the name.
// The model reads the instrument on every request, so a refresh is a dataChanged signal.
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
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  GridKind kind() const { return m_kind; }
  // The cell drawn as current (RGB(128,64,0) on RGB(0,255,255)); others are black.
  void SetCurrentCell(const QModelIndex& index);
  QModelIndex currentCell() const { return m_current; }
  // All names changed (another bank, a loaded file): redraw the name column.
  void RefreshNames();
  void RefreshRow(int row);
  // The organizer's list: running preset tone numbers 1-512.
  void SetOrganizerList(std::vector<int> runningNumbers);
  const std::vector<int>& organizerList() const { return m_organizer; }

  static constexpr int kNumberColumn = 0;
  static constexpr int kNameColumn = 1;

 private:
  QString NumberText(int row) const;
  QString NameText(int row) const;
  bool IsUserName(const QModelIndex& index) const;

  AppState& m_state;
  GridKind m_kind;
  QModelIndex m_current;
  std::vector<int> m_organizer;
};

}  // namespace patchora
