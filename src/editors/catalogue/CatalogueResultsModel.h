#pragma once
// The rows of the Find window: catalogue entries with their favourite mark, name, kind,
// category, tags, file, place, a measure (the distance of a similar sound, the group of a
// duplicate) and the date they were added. Sorting goes through a proxy on kSortRole.
#include <QAbstractTableModel>
#include <vector>

#include "catalogue/Catalogue.h"

namespace patchora {

class CatalogueResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kFavourite, kName, kKind, kCategory, kTags, kFile, kPlace, kMeasure, kAdded, kColumnCount };
  // What the measure column holds.
  enum class Measure { None, Distance, Group };
  static constexpr int kSortRole = Qt::UserRole;

  using QAbstractTableModel::QAbstractTableModel;

  void SetEntries(std::vector<CatalogueEntry> entries, Measure measure, std::vector<int> groups = {});
  const CatalogueEntry* EntryAt(int row) const;
  Measure measure() const { return m_measure; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<CatalogueEntry> m_entries;
  std::vector<int> m_groups;
  Measure m_measure = Measure::None;
};

}  // namespace patchora
