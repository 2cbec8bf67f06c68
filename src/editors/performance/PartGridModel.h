#pragma once
// The part grid's contents: one row for each of the sixteen parts of the edit buffer, one
// column for each entry of the part grid's column table. Cells are read from the editing model and
// redrawn on its change notices; the switch columns show a picture for each state.
#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <optional>

#include "kit/OncePerTurn.h"
#include "model/EditModel.h"
#include "params/PartGridColumns.h"

namespace patchora {

// The part byte a column shows (the first byte of a two-byte value); empty for columns 0-3.
std::optional<std::size_t> PartGridOffset(int column);
// The column that shows part byte `offset`; -1 when none does.
int PartGridColumnOf(std::size_t offset);
bool IsPartGridSwitchColumn(int column);
QString PartGridHeader(int column);
// The parameter name shown above the grid for a column ("Scale Tune C#" for the scale tunes).
QString PartGridParameterName(int column);

// Whether a tone part of the edit buffer plays user tone `number` (0-127): a user tone received
// changes a name the part views show only then.
bool PartsPlayUserTone(const EditModel& model, int number);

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
  void DrawSwitchPictures() const;

  EditModel& m_model;
  // Switch columns only, drawn in the colours of the theme variant m_picturesVariant.
  mutable std::array<std::array<QIcon, 2>, kPartGridColumns> m_switchPictures;
  mutable int m_picturesVariant = -1;
  // The names of the tones and kits the parts play, told to the views once per turn.
  OncePerTurn m_namesChanged;
  Subscription m_watch;
};

}  // namespace patchora
