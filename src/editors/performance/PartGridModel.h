#pragma once
// The part grid's contents: one row for each of the sixteen parts of the edit buffer, one
// column for each part parameter (column 0 the part number, 1-3 the tone or kit and the part
// type, then the parameters in the grid's order). Cells are read from the editing model and
// redrawn on its change notices; the switch columns show a picture for each state.
#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <optional>

#include "model/EditModel.h"

namespace patchora {

inline constexpr int kPartGridColumns = 32;
inline constexpr int kPartGridReceiveChannelColumn = 4;
inline constexpr int kPartGridVoiceReserveColumn = 17;
inline constexpr int kPartGridFineTuneColumn = 19;
inline constexpr int kPartGridFirstScaleColumn = 20;

// The part byte a column shows (the first byte of a two-byte value); empty for columns 0-3.
std::optional<std::size_t> PartGridOffset(int column);
// The column that shows part byte `offset`; -1 when none does.
int PartGridColumnOf(std::size_t offset);
bool IsPartGridSwitchColumn(int column);
QString PartGridHeader(int column);
// The parameter name shown above the grid for a column ("Scale Tune C#" for the scale tunes).
QString PartGridParameterName(int column);

class PartGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PartGridModel(EditModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  QString CellText(int part, int column) const;
  // Redraws row `part` (what the receiver's refresh of a part block does).
  void ShowPartRow(int part);

 private:
  void OnChange(const Change& change);

  EditModel& m_model;
  std::array<std::array<QIcon, 2>, 4> m_switchPictures;
  Subscription m_watch;
};

}  // namespace patchora
