/*
 * Serves the performance's parts as a table for the views: one row per part, with one column per
 * entry of kPartGridColumnTable, read from each part's block in the EditModel. The column table
 * decides each column's heading, byte offset and whether it is a switch. Switch columns show a
 * drawn lamp icon instead of text, cached once per theme variant. The model's change notices mark
 * a part's whole row changed. Tone and kit name changes are handed to m_namesChanged, which
 * redraws the reference, name and type columns of every row. The free functions here map between
 * columns and part offsets for other panels, such as the mixer.
 */
#include "editors/performance/PartGridModel.h"

#include <QBrush>
#include <QColor>
#include <QPainter>

#include "core/BlockSizes.h"
#include "core/PartReference.h"
#include "kit/DrawnIcon.h"
#include "kit/Theme.h"
#include "params/PartMap.h"

namespace patchora {

namespace {

// Does no range check; the callers check the column first.
const PartGridColumn& Column(int column) { return kPartGridColumnTable[static_cast<std::size_t>(column)]; }

// One pair of pictures for each switch column: its letter on a lamp, lit when on.
QIcon SwitchPicture(const QString& letter, const QColor& lit, bool on) {
  return DrawnIcon(QSize(22, 16), [&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(on ? lit : ThemeColourOf(ThemeColour::LampOff));
    painter.setPen(ThemeColourOf(ThemeColour::TabBorder));
    painter.drawRoundedRect(QRectF(1, 1, 20, 14), 4, 4);
    painter.setPen(ThemeColourOf(on ? ThemeColour::LampOnText : ThemeColour::LampOffText));
    painter.drawText(QRectF(1, 1, 20, 14), Qt::AlignCenter, letter);
  });
}

}  // namespace

std::optional<std::size_t> PartGridOffset(int column) {
  // A negative offset in the column table marks a column with no byte of its own, so such a column
  // gives no offset.
  if (column < 0 || column >= kPartGridColumns || Column(column).offset < 0) return std::nullopt;
  return static_cast<std::size_t>(Column(column).offset);
}

int PartGridColumnOf(std::size_t offset) {
  // Both bytes of a two-byte value (the fine tune) belong to the column of its first byte.
  if (offset < PartMap().size() && IsTwoByte(PartMap()[offset])) offset = PartMap()[offset].lead;
  return PartGridColumnShowing(offset);
}

// A column counts as a switch when its table entry has a non-zero lamp colour.
bool IsPartGridSwitchColumn(int column) { return column >= 0 && column < kPartGridColumns && Column(column).lamp != 0; }

QString PartGridHeader(int column) {
  if (column < 0 || column >= kPartGridColumns) return {};
  const std::string_view heading = Column(column).heading;
  return QString::fromLatin1(heading.data(), static_cast<qsizetype>(heading.size()));
}

QString PartGridParameterName(int column) {
  // Columns 1-3 show the tone or kit the part plays, named by the reference's label.
  if (column >= kPartGridReferenceColumn && column <= kPartGridTypeColumn) return QString::fromStdString(ParameterLabel(MapKind::Part, kPartReferenceOffset));
  const auto offset = PartGridOffset(column);
  return offset ? QString::fromStdString(ParameterLabel(MapKind::Part, *offset)) : QString();
}

PartGridModel::PartGridModel(EditModel& model, QObject* parent)
    : QAbstractTableModel(parent),
      m_model(model),
      m_namesChanged([this] {
        // Covers the reference, name and type columns of every part.
        emit dataChanged(index(0, kPartGridReferenceColumn), index(kPartCount - 1, kPartGridNameColumn));
      }) {
  // The pictures are drawn before any data call needs them; the subscription is held in m_watch.
  DrawSwitchPictures();
  m_watch = m_model.Observe([this](const Change& change) { OnChange(change); });
}

// The method is const because data() calls it, so the cache fields it writes must be mutable. It
// redraws only when the current variant differs from the cached one.
void PartGridModel::DrawSwitchPictures() const {
  // Drawn again when the theme's variant changed since.
  const int variant = static_cast<int>(CurrentThemeVariant());
  if (variant == m_picturesVariant) return;
  m_picturesVariant = variant;
  for (int c = 0; c < kPartGridColumns; ++c) {
    if (!IsPartGridSwitchColumn(c)) continue;
    const QColor lit = QColor::fromRgb(static_cast<QRgb>(Column(c).lamp));
    for (int on = 0; on < 2; ++on)
      m_switchPictures[static_cast<std::size_t>(c)][static_cast<std::size_t>(on)] = SwitchPicture(PartGridHeader(c), lit, on != 0);
  }
}

int PartGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPartCount; }
int PartGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPartGridColumns; }

QString PartGridModel::CellText(int part, int column) const {
  const BlockRef block{BlockKind::Part, part, 0};
  const ByteString& data = m_model.Block(block);
  // The number column needs no block data, so it shows even while a part's block has the wrong
  // size.
  if (column == kPartGridNumberColumn) return QString::number(part + 1);
  // A block of the wrong size leaves every other cell empty.
  if (data.size() != BlockSize(block)) return {};
  switch (column) {
    case kPartGridReferenceColumn: return QString::fromStdString(ToneReferenceText(data, m_model.instrument()).reference);
    case kPartGridNameColumn: return QString::fromStdString(ToneReferenceText(data, m_model.instrument()).name);
    case kPartGridTypeColumn: return QString::fromStdString(PartTypeText(data[kPartTypeOffset]));
    default: break;
  }
  const auto offset = PartGridOffset(column);
  if (!offset) return {};
  // A switch cell's text is ON for any non-zero byte. data() shows it only in tool tips, because
  // the cell itself shows the icon.
  if (IsPartGridSwitchColumn(column)) return data[*offset] != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
  return QString::fromStdString(m_model.Text({block, *offset}));
}

QVariant PartGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int part = index.row();
  const int column = index.column();
  const bool sw = IsPartGridSwitchColumn(column);
  switch (role) {
    case Qt::DisplayRole:
      return sw ? QVariant() : QVariant(CellText(part, column));
    case Qt::DecorationRole: {
      if (!sw) return {};
      const ByteString& data = m_model.Block({BlockKind::Part, part, 0});
      const auto offset = PartGridOffset(column);
      // No icon is drawn when the column has no offset or the block is too short for it.
      if (!offset || *offset >= data.size()) return {};
      DrawSwitchPictures();
      return m_switchPictures[static_cast<std::size_t>(column)][data[*offset] != 0 ? 1 : 0];
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
      // For example, a switch column's tool tip reads its parameter's name followed by ": ON" or
      // ": OFF".
      return column == kPartGridNumberColumn ? QString() : PartGridParameterName(column) + QStringLiteral(": ") + CellText(part, column);
    case Qt::TextAlignmentRole:
      return column == kPartGridNameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
      return column == kPartGridNumberColumn ? QVariant(QBrush(ThemeColourOf(ThemeColour::RowHeader))) : QVariant();
    default:
      return {};
  }
}

QVariant PartGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return PartGridHeader(section);
  if (role == Qt::ToolTipRole) return PartGridParameterName(section);
  return {};
}

void PartGridModel::ShowPartRow(int part) {
  if (part < 0 || part >= kPartCount) return;
  emit dataChanged(index(part, 0), index(part, kPartGridColumns - 1));
}

bool PartsPlayUserTone(const EditModel& model, int number) {
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& part = model.Block({BlockKind::Part, p, 0});
    const auto bytes = PartReferenceOf(part);
    // Skips parts whose block has the wrong size, that have no reference, or whose type byte is
    // non-zero.
    if (part.size() != BlockSize({BlockKind::Part, p, 0}) || !bytes || part[kPartTypeOffset] != 0) continue;
    // A match needs the reference's bank to resolve to bank 0 and its number to equal the changed
    // tone's index.
    if (ToneBankOfReference(bytes->group, bytes->bank) == 0 && bytes->number == number) return true;
  }
  return false;
}

void PartGridModel::OnChange(const Change& change) {
  // Only byte changes cause a redraw.
  if (change.kind != Change::Kind::Bytes) return;
  switch (change.block.kind) {
    case BlockKind::Part: ShowPartRow(change.block.index); break;
    case BlockKind::UserTone:
      // A user bank received is 128 tones: only a tone a part plays changes a name shown.
      if (PartsPlayUserTone(m_model, change.block.index)) m_namesChanged.Ask();
      break;
    case BlockKind::PartTone:
    case BlockKind::TempDrumBlock:
      // Names of tones and kits the parts play: a bank received changes them hundreds of
      // times in a row, the views redraw them once.
      m_namesChanged.Ask();
      break;
    default: break;
  }
}

}  // namespace patchora
