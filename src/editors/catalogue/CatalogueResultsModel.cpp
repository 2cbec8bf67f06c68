/*
 * Table model behind the Find window's results: SetEntries swaps in a whole new list of catalogue
 * entries, with a group number per row and a choice of what the measure column shows, and data()
 * turns each entry into shown text. It also returns a separate value for kSortRole, which the
 * window's sort proxy uses so that names, files, places, distances and dates sort by value rather
 * than by shown text. The header follows the same measure choice.
 */
#include "editors/catalogue/CatalogueResultsModel.h"

#include <QDateTime>
#include <QFileInfo>

namespace patchora {

namespace {

// A kind outside the listed cases gets an empty string.
QString KindText(SoundKind kind) {
  switch (kind) {
    case SoundKind::Tone: return QStringLiteral("Tone");
    case SoundKind::Performance: return QStringLiteral("Performance");
    case SoundKind::DrumKit: return QStringLiteral("Drum Kit");
    case SoundKind::Mfx: return QStringLiteral("MFX");
    case SoundKind::Arpeggio: return QStringLiteral("Arpeggio");
  }
  return {};
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Resetting the model tells the view that every row changed at once.
void CatalogueResultsModel::SetEntries(std::vector<CatalogueEntry> entries, Measure measure, std::vector<int> groups) {
  beginResetModel();
  m_entries = std::move(entries);
  m_groups = std::move(groups);
  // Pads with group 0, or cuts to one group per entry, so data() can index m_groups by row even
  // when no groups are given.
  m_groups.resize(m_entries.size(), 0);
  m_measure = measure;
  endResetModel();
  // The measure column's title depends on m_measure, and a model reset does not refresh header
  // text.
  emit headerDataChanged(Qt::Horizontal, kMeasure, kMeasure);
}

const CatalogueEntry* CatalogueResultsModel::EntryAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return nullptr;
  return &m_entries[static_cast<std::size_t>(row)];
}

int CatalogueResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int CatalogueResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CatalogueResultsModel::data(const QModelIndex& index, int role) const {
  const CatalogueEntry* e = EntryAt(index.row());
  if (e == nullptr) return {};
  const bool sort = role == kSortRole;
  // Every role other than these four gets nothing, so the view falls back to its own defaults for
  // fonts, colours and alignment.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && !sort && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case kFavourite:
      // Favourites sort as 0 and the rest as 1, so an ascending sort puts favourites first.
      if (sort) return e->favourite ? 0 : 1;
      if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return e->favourite ? QStringLiteral("Favourite") : QStringLiteral("Not a favourite");
      return e->favourite ? QStringLiteral("\u2605") : QStringLiteral("\u2606");
    case kName: return sort ? QVariant(Text(e->name).toLower()) : QVariant(Text(e->name));
    case kKind: return KindText(e->kind);
    case kCategory: return Text(e->category);
    case kTags: {
      QStringList tags;
      for (const auto& tag : e->tags) tags << Text(tag);
      return tags.join(QStringLiteral(", "));
    }
    case kFile: {
      const QString path = Text(e->file);
      if (role == Qt::ToolTipRole) return path;
      // The tooltip shows the full path and the cell shows only the file name. Sorting uses the
      // lowercased full path, so files with the same name in different folders stay apart.
      return sort ? QVariant(path.toLower()) : QVariant(QFileInfo(path).fileName());
    }
    // Sorting uses the numeric position, so place 2 comes before place 10, although the text shows
    // e->place.
    case kPlace: return sort ? QVariant(e->position) : QVariant(Text(e->place));
    case kMeasure:
      // A distance of 0.12345 is shown as "0.123" but sorts by its full value.
      if (m_measure == Measure::Distance) return sort ? QVariant(e->distance) : QVariant(QString::number(e->distance, 'f', 3));
      if (m_measure == Measure::Group) return m_groups[static_cast<std::size_t>(index.row())];
      return {};
    case kAdded:
      // e->added is read as seconds since the epoch. It sorts as a number and is shown in local
      // time, for example "2021-03-04 17:05".
      if (sort) return static_cast<qlonglong>(e->added);
      return QDateTime::fromSecsSinceEpoch(e->added).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    default: return {};
  }
}

QVariant CatalogueResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Gives no titles for the vertical header or for any role other than display.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kFavourite: return QStringLiteral("\u2605");
    case kName: return QStringLiteral("Name");
    case kKind: return QStringLiteral("Kind");
    case kCategory: return QStringLiteral("Category");
    case kTags: return QStringLiteral("Tags");
    case kFile: return QStringLiteral("File");
    case kPlace: return QStringLiteral("Place");
    case kMeasure:
      return m_measure == Measure::Distance ? QStringLiteral("Distance")
             : m_measure == Measure::Group  ? QStringLiteral("Group")
                                            : QString();
    case kAdded: return QStringLiteral("Added");
    default: return {};
  }
}

}  // namespace patchora
