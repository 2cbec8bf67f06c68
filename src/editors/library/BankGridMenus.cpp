/*
 * Builds the right-click menus of the user performance and user tone grids and carries out their
 * commands. The constructor routes every rowMenuRequested of the grid panel to Popup, which builds
 * a fresh menu through BuildMenu each time. Copy and paste first resolve their rows through
 * SelectedRows, then move whole records between user bank 0 of m_state.image() and the clipboard.
 * Send commands write bank data into the edit buffer through ReplaceBlock on m_state.model.
 * Compare opens the compare window of the main window found among the panel's ancestors. A menu
 * exists only while the current bank of that kind is the user bank.
 */
#include "editors/library/BankGridMenus.h"

#include <QAction>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>

#include "app/GridPanel.h"
#include "kit/MenuTable.h"
#include "files/RawBankImages.h"
#include "library/UserBankPaste.h"
#include "editors/catalogue/CatalogueMarks.h"
#include "editors/compare/CompareWindow.h"
#include "files/BankFileStore.h"
#include "app/MainWindow.h"

namespace patchora {
namespace {

// Serves two roles: it is the index of the user bank in the bank arrays, and it is the value of
// CurrentPerformanceBank and CurrentToneBank that names the user bank.
constexpr int kUserBank = 0;

}  // namespace

// Parented to the grid panel, so this object is deleted together with it; the same Popup serves
// both grids, told apart by the GridKind argument.
BankGridMenus::BankGridMenus(AppState& state, GridPanel& grids) : QObject(&grids), m_state(state), m_grids(grids) {
  connect(&grids, &GridPanel::rowMenuRequested, this, &BankGridMenus::Popup);
}

// A null menu (row out of range, another grid kind, or a bank other than the user bank) shows
// nothing; popup returns at once without waiting for a choice.
void BankGridMenus::Popup(GridKind kind, int row, const QPoint& where) {
  QMenu* menu = BuildMenu(kind, row);
  if (menu == nullptr) return;
  // Each right click builds a new menu, so the menu frees itself once it closes instead of piling
  // up under the view.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(where);
}

// Gives the range from the lowest to the highest selected record, or the clicked row alone. For
// example, a selection over records 3 to 5 with a click on 4 gives {3, 5}, while a click on 8
// gives {8, 8}.
std::pair<int, int> BankGridMenus::SelectedRows(GridKind kind, int row) const {
  // The selected range when it holds the clicked row, else the clicked row alone.
  int low = row, high = row;
  // Rows are the records they show, the same while the grid is not filtered.
  const BankGridModel* model = m_grids.model(kind);
  // A click and a shift-click select cells of one column: any selected cell selects its row.
  const QModelIndexList rows = m_grids.view(kind)->selectionModel()->selectedIndexes();
  bool holdsRow = false;
  // Checks whether any selected cell lies in the clicked record. A click outside the selection
  // must not act on the old selection.
  for (const QModelIndex& index : rows) holdsRow = holdsRow || model->RecordAt(index.row()) == row;
  if (!holdsRow) return {row, row};
  for (const QModelIndex& index : rows) {
    low = std::min(low, model->RecordAt(index.row()));
    high = std::max(high, model->RecordAt(index.row()));
  }
  return {low, high};
}

// Returns null unless the grid is the performance or tone grid and its current bank is the user
// bank. The menu is parented to the grid's view.
QMenu* BankGridMenus::BuildMenu(GridKind kind, int row) {
  // A right click chooses nothing: the menu's commands act on the clicked row itself.
  if (row < 0 || row >= kBankSize) return nullptr;
  if (kind == GridKind::Performance && m_state.image().Current.CurrentPerformanceBank == kUserBank) {
    auto* menu = new QMenu(m_grids.view(kind));
    menu->setObjectName(QStringLiteral("performanceGridMenu"));
    std::vector<MenuItem> parts;
    // Adds one entry per part; the entry text counts from 1 while p counts from 0, so "Part 1"
    // sends part index 0 of the clicked record.
    for (int p = 0; p < kPartCount; ++p)
      parts.push_back({.text = QStringLiteral("Part %1").arg(p + 1), .command = [this, row, p] { SendPart(row, p); }});
    std::vector<MenuItem> items{
        {.text = QStringLiteral("&Copy"), .command = [this, row] { CopyPerformances(row); }},
         {.text = QStringLiteral("&Paste"), .command = [this, row] { PastePerformances(row); },
          .enabled = [this] { return !m_state.clipboard.Empty(ClipKind::PerformanceParts); }},
         Submenu(QStringLiteral("Send To Buffer"),
                 {{.text = QStringLiteral("&Performance"), .command = [this, row] { SendPerformance(row, false); }},
                  {.text = QStringLiteral("Pe&rformance + 16 Parts"), .command = [this, row] { SendPerformance(row, true); }},
                  Submenu(QStringLiteral("P&art"), std::move(parts))}),
         MenuSeparator(),
         {.text = kCompareMenuText, .command = [this, row] { Compare(CompareKind::Performance, row); }},
         MenuSeparator()};
    // The catalogue entries come after the second separator. They receive a function, not a value,
    // that rebuilds the record's disk form from the bank in memory.
    for (MenuItem& item : CatalogueMarkItems(m_state, m_grids.view(kind), [this, row] { return OnDisk(GridKind::Performance, row); }))
      items.push_back(std::move(item));
    MenuTable::Build(menu, menu, std::move(items));
    return menu;
  }
  if (kind == GridKind::Tone && m_state.image().Current.CurrentToneBank == kUserBank) {
    auto* menu = new QMenu(m_grids.view(kind));
    menu->setObjectName(QStringLiteral("toneGridMenu"));
    std::vector<MenuItem> items{
        // Shown as a check box, never checked: the organizer's menu opens once this one has closed.
         {.text = QStringLiteral("CATEGORY"),
          .command =
              [this, where = QCursor::pos()] {
                // where is the cursor position taken when this menu was built, so the organizer
                // menu opens at the right click and not where this entry was chosen.
                QMetaObject::invokeMethod(this, [this, where] { m_grids.organizerMenu()->popup(where); },
                                          Qt::QueuedConnection);
              },
          .checked = [] { return false; }},
         {.text = QStringLiteral("&Copy"), .command = [this, row] { CopyTones(row); }},
         {.text = QStringLiteral("&Paste"), .command = [this, row] { PasteTones(row); },
          .enabled = [this] { return !m_state.clipboard.Empty(ClipKind::Tone); }},
         {.text = QStringLiteral("&Send To Buffer"), .command = [this, row] { SendTone(row); }},
         MenuSeparator(),
         {.text = kCompareMenuText, .command = [this, row] { Compare(CompareKind::Tone, row); }},
         MenuSeparator()};
    for (MenuItem& item : CatalogueMarkItems(m_state, m_grids.view(kind), [this, row] { return OnDisk(GridKind::Tone, row); }))
      items.push_back(std::move(item));
    MenuTable::Build(menu, menu, std::move(items));
    return menu;
  }
  return nullptr;
}

// Gives no value when there is no data folder or the row lies outside 0 to kBankSize-1. The
// position in the result counts from 1, so row 0 becomes 1.
std::optional<SoundOnDisk> BankGridMenus::OnDisk(GridKind kind, int row) const {
  if (m_state.dataFolder.isEmpty() || row < 0 || row >= kBankSize) return std::nullopt;
  const auto folder = std::filesystem::path(m_state.dataFolder.toStdString());
  const auto n = static_cast<std::size_t>(row);
  // The user banks' copies in the data folder hold the records in bank order.
  if (kind == GridKind::Tone) return SoundOnDisk{folder / ToneBankFileName(0), row + 1, SoundKind::Tone, m_state.image().ToneBanks[0][n].Data};
  const PerformanceRecord& record = m_state.image().PerformanceBanks[0][n];
  ByteString bytes = record.Common;
  // A performance on disk is its common block followed by each part in order, so a record with
  // common C and parts P1 to P16 gives C+P1+…+P16.
  for (const ByteString& part : record.Parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return SoundOnDisk{folder / PerformanceBankFileName(0), row + 1, SoundKind::Performance, std::move(bytes)};
}

void BankGridMenus::Compare(CompareKind kind, int row) {
  // The grids sit in a dock of the main window, which may float as a window of its own.
  MainWindow* main = nullptr;
  // Climbs the parents from the grid panel until one is the MainWindow. If the grids are not under
  // it, nothing opens.
  for (QObject* o = &m_grids; o != nullptr && main == nullptr; o = o->parent()) main = qobject_cast<MainWindow*>(o);
  if (main == nullptr) return;
  CompareWindow* window = OpenCompareWindow(*main);
  if (window == nullptr) return;
  // A tone is compared with the tone of the edit buffer's current part; a performance is compared
  // with buffer index 0.
  const int bufferIndex = kind == CompareKind::Tone ? m_state.image().Current.CurrentPart : 0;
  window->Show(kind, ComparePlace::EditBuffer, bufferIndex, ComparePlace::User, row);
}

void BankGridMenus::CopyPerformances(int row) {
  const auto [low, high] = SelectedRows(GridKind::Performance, row);
  std::vector<ByteString> records;
  // Records whose image is not kPerformanceRecordSize long are skipped, so the clipboard can
  // receive fewer records than the range holds, possibly none.
  for (int n = low; n <= high; ++n) {
    const ByteString image = PerformanceRecordImage(m_state.image().PerformanceBanks[kUserBank][static_cast<std::size_t>(n)]);
    if (image.size() == kPerformanceRecordSize) records.push_back(image);
  }
  m_state.clipboard.Replace(ClipKind::PerformanceParts, records);
}

// The paste starts at the lowest selected row; the clipboard's length, not the selection's size,
// decides how many records change.
void BankGridMenus::PastePerformances(int row) {
  const auto [low, high] = SelectedRows(GridKind::Performance, row);
  (void)high;
  // Only the bank in memory changes: nothing is sent and the bank file is not written.
  const int n = PastePerformanceRecords(m_state.model, low, m_state.clipboard.List(ClipKind::PerformanceParts), this);
  // Selects rows low to n-1 across every column, with n as PastePerformanceRecords returned it;
  // the old selection is cleared.
  QTableView* view = m_grids.view(GridKind::Performance);
  view->selectionModel()->select(QItemSelection(view->model()->index(low, 0),
                                                view->model()->index(n - 1, view->model()->columnCount() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
}

void BankGridMenus::CopyTones(int row) {
  const auto [low, high] = SelectedRows(GridKind::Tone, row);
  std::vector<ByteString> tones;
  // Same rule as for performances: only tones exactly kToneSize long reach the clipboard.
  for (int n = low; n <= high; ++n) {
    const ByteString& data = m_state.image().ToneBanks[kUserBank][static_cast<std::size_t>(n)].Data;
    if (data.size() == kToneSize) tones.push_back(data);
  }
  m_state.clipboard.Replace(ClipKind::Tone, tones);
}

void BankGridMenus::PasteTones(int row) {
  const auto [low, high] = SelectedRows(GridKind::Tone, row);
  (void)high;
  // Unlike the performance paste, this leaves the grid's selection as it was.
  PasteToneRecords(m_state.model, low, m_state.clipboard.List(ClipKind::Tone), this);
}

void BankGridMenus::SendPerformance(int row, bool withParts) {
  const PerformanceRecord& record = m_state.image().PerformanceBanks[kUserBank][static_cast<std::size_t>(row)];
  // Everything between BeginStep and EndStep forms one step, named "Performance from the bank".
  // The step is opened and closed even when no block passes its size check.
  m_state.model.BeginStep("Performance from the bank");
  // A common block of the wrong size is left out, while the parts below are still sent.
  if (record.Common.size() == kPerformanceCommonSize)
    m_state.model.ReplaceBlock(BlockRef{BlockKind::PerformanceCommon, 0, 0}, record.Common, this, "Performance from the bank");
  if (withParts) {
    for (int p = 0; p < kPartCount; ++p) SendPart(row, p);
  }
  m_state.model.EndStep();
}

// Replaces edit-buffer part `part` with the record's part `part`. A part of the wrong size is
// silently skipped. Called from the Part submenu, it runs outside any step.
void BankGridMenus::SendPart(int row, int part) {
  const ByteString& data =
      m_state.image().PerformanceBanks[kUserBank][static_cast<std::size_t>(row)].Parts[static_cast<std::size_t>(part)];
  if (data.size() == kPartSize) m_state.model.ReplaceBlock(BlockRef{BlockKind::Part, part, 0}, data, this, "Part from the bank");
}

void BankGridMenus::SendTone(int row) {
  const ByteString& data = m_state.image().ToneBanks[kUserBank][static_cast<std::size_t>(row)].Data;
  // The tone goes to the part selected in the model now, not to a part tied to the record.
  const int part = m_state.model.Selected(Selection::CurrentPart);
  if (data.size() == kToneSize) m_state.model.ReplaceBlock(BlockRef{BlockKind::PartTone, part, 0}, data, this, "Tone from the bank");
}

}  // namespace patchora
