/*
 * Shows an MfxSetList that it does not own, as three columns: the entry number, an editable name
 * and an apply icon. ShowList rebuilds every row from the list, and each row operation (copy, cut,
 * delete, paste, rename) changes the list first and then redraws it, so the rows always mirror the
 * list. A click in the apply column emits applyRequested with the row, and a dropped file is
 * passed on as fileDropped for the listener to load. Entries travel through the shared clipboard
 * as byte strings of the MultiEffect kind.
 */
#include "editors/effects/MfxSetGrid.h"

#include <QAbstractItemDelegate>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "kit/MenuTable.h"
#include "kit/Twips.h"
#include "core/Names.h"

namespace patchora {

namespace {
// Widths are in twips and are converted for this widget's screen. The minimum width adds them to
// the always-shown vertical scroll bar and both frame edges, so all three columns fit without a
// horizontal scroll bar.
constexpr int kNumberWidthTwips = 405;
constexpr int kNameWidthTwips = 1800;
constexpr int kApplyWidthTwips = 800;
}  // namespace

MfxSetGrid::MfxSetGrid(MfxSetList& list, Clipboard& clipboard, QWidget* parent)
    : QTableWidget(0, 3, parent), m_list(list), m_clipboard(clipboard) {
  setObjectName(QStringLiteral("mfxSetGrid"));
  setAccessibleName(QStringLiteral("MultiFX Sets"));
  // Not drawn: what a screen reader calls the columns.
  setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Apply")});
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setColumnWidth(kNumberColumn, TwipsToPixels(this, kNumberWidthTwips));
  setColumnWidth(kNameColumn, TwipsToPixels(this, kNameWidthTwips));
  setColumnWidth(kApplyColumn, TwipsToPixels(this, kApplyWidthTwips));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMinimumWidth(TwipsToPixels(this, kNumberWidthTwips + kNameWidthTwips + kApplyWidthTwips) +
                  verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A single contiguous block is what SelectedRange reduces to one first and last row.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Only name cells carry the editable flag, so a double click renames and nothing else edits.
  setEditTriggers(QAbstractItemView::DoubleClicked);
  setAcceptDrops(true);
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // The row is checked against the list, not the table, so a click on a stale row emits nothing.
    if (column == kApplyColumn && row >= 0 && static_cast<std::size_t>(row) < m_list.size()) emit applyRequested(row);
  });
  connect(this, &QTableWidget::itemChanged, this, &MfxSetGrid::OnItemChanged);
}

void MfxSetGrid::ShowList() {
  // setItem raises itemChanged; m_filling makes OnItemChanged ignore these as renames.
  m_filling = true;
  clearContents();
  setRowCount(static_cast<int>(m_list.size()));
  const QIcon apply = style()->standardIcon(QStyle::SP_MediaPlay);
  for (int row = 0; row < rowCount(); ++row) {
    const auto r = static_cast<std::size_t>(row);
    auto* number = new QTableWidgetItem(QString::number(m_list.number(r)));
    number->setTextAlignment(Qt::AlignCenter);
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, kNumberColumn, number);
    auto* name = new QTableWidgetItem(QString::fromLatin1(m_list.entry(r).name.c_str()));
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItem(row, kNameColumn, name);
    auto* picture = new QTableWidgetItem(apply, QString());
    picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    picture->setToolTip(QStringLiteral("Apply"));
    picture->setData(Qt::AccessibleTextRole, QStringLiteral("Apply"));
    setItem(row, kApplyColumn, picture);
  }
  m_filling = false;
  // Callers such as DeleteRows and PasteRows move the cursor again after this.
  if (rowCount() > 0) setCurrentCell(0, kNameColumn);
  scrollToTop();
}

// Spans the current row and every selected range, clamped to 0. For example, current row 2 with
// rows 4 to 6 selected gives {2, 6}. With no current row (-1) the first range's top is used, and
// with nothing at all the result is {0, 0}.
std::pair<int, int> MfxSetGrid::SelectedRange() const {
  int first = currentRow(), last = currentRow();
  for (const QTableWidgetSelectionRange& range : selectedRanges()) {
    first = first < 0 ? range.topRow() : std::min(first, range.topRow());
    last = std::max(last, range.bottomRow());
  }
  return {std::max(first, 0), std::max(last, 0)};
}

void MfxSetGrid::CopyRows() {
  // Row commands do nothing while a name is being edited, so the edited text is not copied or
  // deleted out from under the editor.
  if (Renaming() || m_list.empty()) return;
  const auto [first, last] = SelectedRange();
  std::vector<ByteString> entries;
  for (const MfxSetEntry& entry : m_list.Copy(static_cast<std::size_t>(first), static_cast<std::size_t>(last)))
    entries.push_back(entry.Bytes());
  // The clipboard's multi-effect list is replaced by the copied entries, not added to.
  m_clipboard.Replace(ClipKind::MultiEffect, entries);
}

void MfxSetGrid::CutRows() {
  if (Renaming() || m_list.empty()) return;
  CopyRows();
  DeleteRows();
}

void MfxSetGrid::DeleteRows() {
  if (Renaming() || m_list.empty()) return;
  const auto [first, last] = SelectedRange();
  m_list.Delete(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
  ShowList();
  // The cursor stays where the deleted block began, or on the new last row. With 5 rows and rows 3
  // and 4 deleted, 3 rows remain and the cursor goes to min(3, 2) = 2.
  if (rowCount() > 0) setCurrentCell(std::min(first, rowCount() - 1), kNameColumn);
}

void MfxSetGrid::PasteRows() {
  std::vector<MfxSetEntry> pasted;
  // Clipboard entries that FromBytes rejects are skipped; if none is valid, nothing is pasted.
  for (const ByteString& bytes : m_clipboard.List(ClipKind::MultiEffect))
    if (auto entry = MfxSetEntry::FromBytes(bytes)) pasted.push_back(std::move(*entry));
  if (Renaming() || pasted.empty()) return;
  const int row = std::max(currentRow(), 0);
  // Paste reports where the block actually starts, which the selection below uses rather than the
  // current row.
  const std::size_t start = m_list.Paste(static_cast<std::size_t>(row), pasted);
  ShowList();
  // The pasted rows are selected.
  const int top = static_cast<int>(start);
  const int bottom = top + static_cast<int>(pasted.size()) - 1;
  setCurrentCell(top, kNameColumn);
  clearSelection();
  // The whole pasted block is selected across all columns, matching the row-wise selection
  // behaviour.
  setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, columnCount() - 1), true);
  scrollToItem(item(top, kNameColumn));
}

QMenu* MfxSetGrid::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("MFX"), parent);
  menu->setObjectName(QStringLiteral("mfxSetMenu"));
  // The enabled checks read the list and clipboard through lambdas instead of fixed flags.
  const auto rows = [this] { return !m_list.empty(); };
  MenuTable::Build(menu, menu,
                   {{.text = QStringLiteral("&Copy"), .command = [this] { CopyRows(); }, .enabled = rows},
                    {.text = QStringLiteral("C&ut"), .command = [this] { CutRows(); }, .enabled = rows},
                    {.text = QStringLiteral("&Delete"), .command = [this] { DeleteRows(); }, .enabled = rows},
                    {.text = QStringLiteral("&Paste"), .command = [this] { PasteRows(); },
                     .enabled = [this] { return !m_clipboard.Empty(ClipKind::MultiEffect); }}});
  return menu;
}

void MfxSetGrid::contextMenuEvent(QContextMenuEvent* event) {
  // A right click ends a rename first.
  if (Renaming()) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      // Committing the editor sends the typed name through OnItemChanged before any menu command
      // runs.
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  QMenu* menu = BuildMenu(this);
  // A fresh menu is built for each right click and deleted when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void MfxSetGrid::OnItemChanged(QTableWidgetItem* item) {
  // Only user edits of a name reach the list; rebuilds and the write-back below are skipped.
  if (m_filling || item == nullptr || item->column() != kNameColumn) return;
  const auto row = static_cast<std::size_t>(item->row());
  if (row >= m_list.size()) return;
  // The stored name is cleaned and cut to kNameLength. It is then written back under m_filling, so
  // the cell shows exactly what the list holds without starting another rename.
  m_list.Rename(row, CleanName(item->text().toLatin1().toStdString(), kNameLength));
  m_filling = true;
  item->setText(QString::fromLatin1(m_list.entry(row).name.c_str()));
  m_filling = false;
}

void MfxSetGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Drag-move must accept as well, or the view's own drop handling refuses the drag over cells.
void MfxSetGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MfxSetGrid::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  // Only the first URL is passed on; loading is left to the listener.
  emit fileDropped(urls.front().toLocalFile());
}

}  // namespace patchora
