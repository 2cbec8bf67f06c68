/*
 * Shows the 128 keys of a temporary drum kit as read-only rows: note name, drum sound name, and
 * one value cell per key block. Fill rebuilds every row from the kit's blocks, and UpdateKey
 * redraws a single cell. Pointer movement (through cellEntered with mouse tracking on) and button
 * presses go through EnterKey, which sounds a row's key. m_sounding lets only one note sound at a
 * time, and a button release or the pointer leaving the grid ends it.
 */
#include "editors/drums/DrumKeyGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <QMouseEvent>
#include <QScrollBar>

#include "kit/Twips.h"
#include "export/DrumNoteNames.h"
#include "params/DrumKitMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {
// The widths are in twips, converted to pixels in the constructor as the least width of each
// column.
constexpr std::array<int, DrumKeyGrid::kColumns> kColumnTwips{465, 1800, 405, 405, 465, 405};
constexpr int kFirstValueColumn = 2;
// Six columns minus the two text columns leaves room for exactly four key blocks.
static_assert(kFirstValueColumn + kLastKeyBlock - kFirstKeyBlock + 1 == DrumKeyGrid::kColumns);

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // With only the enabled flag, a cell can be neither selected nor edited.
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}
}  // namespace

DrumKeyGrid::DrumKeyGrid(QWidget* parent) : QTableWidget(kKeys, kColumns, parent) {
  setObjectName(QStringLiteral("drumKeyGrid"));
  setAccessibleName(QStringLiteral("Drum Samples"));
  // The note and its sound, then one column per key block, headed by the block's title.
  QStringList headings{QStringLiteral("Note"), QStringLiteral("Sound")};
  for (int block = kFirstKeyBlock; block <= kLastKeyBlock; ++block) headings << QString::fromUtf8(DrumKeyBlock(block)->title);
  setHorizontalHeaderLabels(headings);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // The columns keep their widths unless the screen's font would cut their texts.
  const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("R63")) + 8;
  for (int c = 0; c < kColumns; ++c)
    setColumnWidth(c, std::max(TwipsToPixels(this, kColumnTwips[static_cast<std::size_t>(c)]),
                               c == 1   ? fontMetrics().horizontalAdvance(QStringLiteral("ScratchPull [EXC7]")) + 8
                               : c == 0 ? fontMetrics().horizontalAdvance(QStringLiteral("C#-1")) + 8
                                        : std::max(valueWidth, fontMetrics().horizontalAdvance(
                                                                   horizontalHeaderItem(c)->text()) + 12)));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setMouseTracking(true);
  // With mouse tracking on, cellEntered fires as the pointer moves into a cell even with no button
  // held, so hovering over a row sounds its key.
  connect(this, &QTableWidget::cellEntered, this, [this](int row, int) { EnterKey(row); });
}

int DrumKeyGrid::fullWidth() const {
  // The width is both frame edges, the vertical scroll bar's width and every column's width.
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < kColumns; ++c) width += columnWidth(c);
  return width;
}

void DrumKeyGrid::Fill(const EditModel& model, int kit) {
  const ByteString& common = model.Block({BlockKind::TempDrumBlock, kit, 0});
  // A common block without a source kit gives -1, which DrumNoteName receives as the source.
  const int source = SourceKitIndex(common).value_or(-1);
  for (int key = 0; key < kKeys; ++key) {
    setItem(key, 0, Cell(QString::fromStdString(NoteName(key))));
    setItem(key, 1, Cell(QString::fromUtf8(DrumNoteName(key, source))));
    for (int block = kFirstKeyBlock; block <= kLastKeyBlock; ++block) UpdateKey(model, kit, block, key);
  }
}

void DrumKeyGrid::UpdateKey(const EditModel& model, int kit, int block, int key) {
  if (key < 0 || key >= kKeys || block < kFirstKeyBlock || block > kLastKeyBlock) return;
  const ByteString& data = model.Block({BlockKind::TempDrumBlock, kit, block});
  // The byte at offset key is that key's value, and a block too short to hold it leaves the cell
  // empty.
  const QString text = static_cast<int>(data.size()) > key
                           ? QString::fromStdString(DrumKeyText(block, data[static_cast<std::size_t>(key)]))
                           : QString();
  // Block kFirstKeyBlock goes to column 2, and each later block goes one column further right.
  setItem(key, kFirstValueColumn + block - kFirstKeyBlock, Cell(text));
}

void DrumKeyGrid::EnterKey(int key) {
  if (key < 0 || key >= kKeys) return;
  // The previous key's noteOff is sent before the new noteOn.
  StopNote();
  m_entered = key;
  m_sounding = key;
  emit noteOn(key);
  emit keyEntered(key);
}

void DrumKeyGrid::StopNote() {
  // m_sounding is cleared before the signal is emitted, so a handler that calls StopNote again
  // emits nothing.
  if (m_sounding < 0) return;
  const int key = m_sounding;
  m_sounding = -1;
  emit noteOff(key);
}

void DrumKeyGrid::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(static_cast<int>(event->position().y()));
  // A row the pointer did not just enter sounds as if entered.
  if (row >= 0 && (row != m_entered || m_sounding < 0)) EnterKey(row);
  QTableWidget::mousePressEvent(event);
}

void DrumKeyGrid::mouseReleaseEvent(QMouseEvent* event) {
  // Resetting m_entered makes the next press on the same row sound it again.
  StopNote();
  m_entered = -1;
  QTableWidget::mouseReleaseEvent(event);
}

void DrumKeyGrid::leaveEvent(QEvent* event) {
  StopNote();
  m_entered = -1;
  QTableWidget::leaveEvent(event);
}

}  // namespace patchora
