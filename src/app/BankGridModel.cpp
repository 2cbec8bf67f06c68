#include "app/BankGridModel.h"

#include <QColor>

#include "app/BankSelection.h"

namespace patchora {

namespace {
const QColor kCurrentBackground(128, 64, 0);
const QColor kCurrentText(0, 255, 255);
const QColor kCellBackground(0, 0, 0);
const QColor kCellText(255, 224, 192);
constexpr int kNumberWidth = 3;
}  // namespace

BankGridModel::BankGridModel(AppState& state, GridKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_state(state), m_kind(kind) {}

int BankGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  switch (m_kind) {
    case GridKind::Performance:
    case GridKind::Tone:
      return kBankSize;
    case GridKind::Drum:
      return kDrumGridRows;
    case GridKind::Organizer:
      return static_cast<int>(m_organizer.size());
  }
  return 0;
}

int BankGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QString BankGridModel::NumberText(int row) const {
  switch (m_kind) {
    case GridKind::Performance:
      return QString::number(row + 1).rightJustified(kNumberWidth, QLatin1Char('0'));
    case GridKind::Tone: {
      // Preset tone banks 2-4 number on: 129-256, 257-384, 385-512.
      const int bank = m_state.instrument.Current.CurrentToneBank;
      const int first = bank > 1 ? (bank - 1) * kBankSize : 0;
      return QString::number(first + row + 1).rightJustified(kNumberWidth, QLatin1Char('0'));
    }
    case GridKind::Drum:
      return row < kUserDrumKits
                 ? QStringLiteral("U%1").arg(row + 1, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("P%1").arg(row - kUserDrumKits + 1, 2, 10, QLatin1Char('0'));
    case GridKind::Organizer:
      return QString::number(m_organizer[static_cast<std::size_t>(row)]).rightJustified(kNumberWidth, QLatin1Char('0'));
  }
  return {};
}

QString BankGridModel::NameText(int row) const {
  const Instrument& inst = m_state.instrument;
  switch (m_kind) {
    case GridKind::Performance:
      return QString::fromStdString(
          inst.PerformanceBanks[static_cast<std::size_t>(inst.Current.CurrentPerformanceBank)][static_cast<std::size_t>(row)].Name);
    case GridKind::Tone:
      return QString::fromStdString(
          inst.ToneBanks[static_cast<std::size_t>(inst.Current.CurrentToneBank)][static_cast<std::size_t>(row)].Name);
    case GridKind::Drum:
      return QString::fromStdString(inst.DrumKits[static_cast<std::size_t>(row)].Name());
    case GridKind::Organizer: {
      const auto place = PresetToneFromRunningNumber(m_organizer[static_cast<std::size_t>(row)]);
      if (!place) return {};
      return QString::fromStdString(inst.ToneBanks[static_cast<std::size_t>(place->bank)][static_cast<std::size_t>(place->number)].Name);
    }
  }
  return {};
}

bool BankGridModel::IsUserName(const QModelIndex& index) const {
  if (!index.isValid() || index.column() != kNameColumn) return false;
  const auto& current = m_state.instrument.Current;
  switch (m_kind) {
    case GridKind::Performance:
      return current.CurrentPerformanceBank == 0;
    case GridKind::Tone:
      return current.CurrentToneBank == 0;
    case GridKind::Drum:
      return index.row() < kUserDrumKits;
    case GridKind::Organizer:
      return false;
  }
  return false;
}

QVariant BankGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const bool current = index == m_current;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == kNumberColumn ? NumberText(index.row()) : NameText(index.row());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(index.column() == kNumberColumn ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
      return current ? kCurrentBackground : kCellBackground;
    case Qt::ForegroundRole:
      return current ? kCurrentText : kCellText;
    default:
      return {};
  }
}

bool BankGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !IsUserName(index)) return false;
  const RenameTarget target = m_kind == GridKind::Performance ? RenameTarget::Performance
                              : m_kind == GridKind::Tone      ? RenameTarget::Tone
                                                              : RenameTarget::DrumKit;
  if (!RenameUserRecord(m_state, target, index.row(), value.toString().toStdString())) return false;
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags BankGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (IsUserName(index)) f |= Qt::ItemIsEditable;
  return f;
}

void BankGridModel::SetCurrentCell(const QModelIndex& index) {
  const QModelIndex old = m_current;
  m_current = index;
  if (old.isValid()) emit dataChanged(old, old);
  if (index.isValid()) emit dataChanged(index, index);
}

void BankGridModel::RefreshNames() {
  if (rowCount() == 0) return;
  emit dataChanged(this->index(0, kNumberColumn), this->index(rowCount() - 1, kNameColumn));
}

void BankGridModel::RefreshRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  emit dataChanged(index(row, kNumberColumn), index(row, kNameColumn));
}

void BankGridModel::SetOrganizerList(std::vector<int> runningNumbers) {
  beginResetModel();
  m_organizer = std::move(runningNumbers);
  m_current = {};
  endResetModel();
}

}  // namespace patchora
