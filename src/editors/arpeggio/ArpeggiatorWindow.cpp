/*
 * Implements the arpeggiator editor. At the top, three linked lists for style, motif and beat
 * pattern follow the performance common block. Choosing a style refills the motif and beat lists
 * with what that style offers and writes all three bytes in one step, and a model observer redraws
 * the lists when those bytes change elsewhere. Form-placed controls edit the switch, the menus and
 * the step bars. A grid holds arpeggio sets that are loaded or saved as files, pasted from the
 * clipboard, or sent into the common block one at a time. Closing only hides the window.
 */
#include "editors/arpeggio/ArpeggiatorWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/AppState.h"
#include "files/RecordCheck.h"
#include "kit/EditorForm.h"
#include "kit/MenuTable.h"
#include "kit/BoundControls.h"
#include "kit/ClipboardWatch.h"
#include "app/DataFileWindow.h"
#include "app/EditorMenus.h"
#include "app/EditorRegistry.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "dialogs/FileNotSaved.h"
#include "dialogs/MessageWindow.h"
#include "kit/StepBarField.h"
#include "kit/Theme.h"
#include "core/BlockSizes.h"
#include "params/ParameterMap.h"
#include "core/LineBreak.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/library/LibraryFileDialogs.h"
#include "files/BankFileStore.h"
#include "params/ChoiceMenus.h"
#include "params/PerformanceMap.h"
#include "params/ValueLists.h"

namespace patchora {

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};
// These are the byte offsets of style, motif and beat pattern in the performance common block. The
// static_assert ties motif and beat to their places inside the arpeggio settings, so a change to
// either layout stops the build and wrong bytes are never written.
constexpr std::size_t kStyleByte = kCommonArpeggioOffset;
constexpr std::size_t kMotifByte = kCommonArpMotifOffset;
constexpr std::size_t kBeatByte = kCommonArpBeatPatternOffset;
static_assert(kMotifByte == kCommonArpeggioOffset + kArpSettingsMotif &&
              kBeatByte == kCommonArpeggioOffset + kArpSettingsBeatPattern);
// The item data role under which each list item keeps its parameter value.
constexpr int kValueRole = Qt::UserRole;
constexpr int kNumberColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kSendColumn = 2;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The switch and the two menus in a row, the bars under them across the row.
const FormSpec kControlForm{
    QStringLiteral("arpeggioControls"),
    FixedBlock(kCommon),
    {{.offset = kCommonArpeggioSwitchOffset},
     {.offset = kCommonOctaveRangeOffset, .column = 1, .caption = CaptionSource::Caption, .menuEntries = true},
     {.offset = kCommonSyncSourceOffset, .column = 2, .menuEntries = true},
     {.offset = kCommonTempoOffset, .row = 1, .columnSpan = 3, .kind = FieldKind::StepBar},
     {.offset = kCommonKeyVelocityOffset, .row = 2, .columnSpan = 3, .kind = FieldKind::StepBar},
     {.offset = kCommonShuffleRateOffset, .row = 3, .columnSpan = 3, .kind = FieldKind::StepBar},
     {.offset = kCommonAccentRateOffset, .row = 4, .columnSpan = 3, .kind = FieldKind::StepBar}}};

// A sunken panel showing the current value's text above a list. The name serves only as accessible
// name and tooltip; ShowHeaders or a style click sets the text later.
QLabel* HeaderPanel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAccessibleName(name);
  label->setToolTip(name);
  return label;
}

// Inside the main window the editor sits in a QMdiSubWindow, and that frame is hidden too so no
// empty frame stays; outside it only the widget is hidden.
void HideFrame(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->hide();
  window->hide();
}

}  // namespace

ArpeggiatorWindow::ArpeggiatorWindow(AppState& state, MainWindow* main, QWidget* parent)
    : QWidget(parent), m_state(state), m_main(main) {
  setWindowTitle(QStringLiteral("Arpeggiator"));
  setAcceptDrops(true);
  EditModel& model = state.model;
  auto* column = new QVBoxLayout(this);

  // The three linked lists under their header panels.
  auto* lists = new QGridLayout;
  const QString captions[3] = {Q(ParameterCaption(MapKind::PerformanceCommon, kStyleByte)),
                               Q(ParameterCaption(MapKind::PerformanceCommon, kMotifByte)),
                               Q(ParameterCaption(MapKind::PerformanceCommon, kBeatByte))};
  // Pointers to the member pointers let one loop create the three lists and store each in its
  // member.
  QListWidget** targets[3] = {&m_styles, &m_motifs, &m_beats};
  for (int i = 0; i < 3; ++i) {
    lists->addWidget(new QLabel(captions[i], this), 0, i);
    m_headers[i] = HeaderPanel(captions[i], this);
    lists->addWidget(m_headers[i], 1, i);
    auto* list = new QListWidget(this);
    list->setAccessibleName(captions[i]);
    list->setToolTip(captions[i]);
    // The object name comes from the caption: "Beat Pattern" would give "beatpatternList".
    list->setObjectName(captions[i].toLower().remove(QLatin1Char(' ')) + QStringLiteral("List"));
    lists->addWidget(list, 2, i);
    *targets[i] = list;
  }
  const std::vector<std::string> styles = ArpStyleNames();
  // Each style item carries its row index as its value, so row and style value coincide; ShowLists
  // relies on this when it selects a row by the style byte.
  for (int v = 0; v < static_cast<int>(styles.size()); ++v) {
    auto* item = new QListWidgetItem(Q(styles[static_cast<std::size_t>(v)]), m_styles);
    item->setData(kValueRole, v);
  }
  connect(m_styles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnStyleClicked(m_styles->row(item)); });
  connect(m_motifs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnListClicked(item, kMotifByte); });
  connect(m_beats, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnListClicked(item, kBeatByte); });
  column->addLayout(lists, 2);

  // The switch, the bars and the two menus.
  auto* controls = new QGridLayout;
  // Only the step bars are kept, so that bar() can find one by its parameter offset.
  for (const PlacedField& field : PlaceForm(kControlForm, model, controls, this))
    if (auto* bar = qobject_cast<StepBarField*>(field.widget)) m_bars.push_back(bar);
  column->addLayout(controls);

  // The set grid.
  column->addWidget(new QLabel(QStringLiteral("Arpeggio Sets:"), this));
  m_grid = new QTableWidget(0, 3, this);
  m_grid->setObjectName(QStringLiteral("arpeggioSets"));
  m_grid->setAccessibleName(QStringLiteral("Arpeggio Sets"));
  // Not drawn: what a screen reader calls the columns.
  m_grid->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Send")});
  m_grid->horizontalHeader()->hide();
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  m_grid->setColumnWidth(kNumberColumn, 40);
  m_grid->setColumnWidth(kSendColumn, 40);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the name column is meant for editing; FillGrid makes the number and send items
  // non-editable.
  m_grid->setEditTriggers(QAbstractItemView::DoubleClicked);
  // The current cell in the theme's highlight colours.
  SetLook(m_grid, QStringLiteral("list"));
  // An empty list says where sets come from instead of showing a blank box.
  m_emptyHint = new QLabel(QStringLiteral("No arpeggio sets yet: File > Load Arpeggio Set, or Edit > Paste."),
                           m_grid->viewport());
  m_emptyHint->setObjectName(QStringLiteral("arpeggioSetsHint"));
  m_emptyHint->setAlignment(Qt::AlignCenter);
  m_emptyHint->setWordWrap(true);
  // Clicks pass through the hint to the grid beneath it.
  m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetLook(m_emptyHint, QStringLiteral("hint"));
  (new QVBoxLayout(m_grid->viewport()))->addWidget(m_emptyHint);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A click in the send column applies that row's set to the performance at once.
  connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int c) {
    if (c == kSendColumn) ApplySet(r);
  });
  // A rename goes to the set list, and the cell then shows the name as stored, which can differ
  // from what was typed. The blocker keeps that rewrite from coming back into this handler.
  connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != kNameColumn) return;
    const int r = item->row();
    m_sets.Rename(static_cast<std::size_t>(r), item->text().toStdString());
    const QSignalBlocker blocker(m_grid);
    item->setText(Q(m_sets.at(static_cast<std::size_t>(r)).Name));
  });
  connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // An open rename box is left first, which keeps the name typed so far.
    if (QWidget* box = m_grid->indexWidget(m_grid->currentIndex())) {
      box->clearFocus();
      m_grid->setFocus();
      if (m_grid->indexWidget(m_grid->currentIndex()) != nullptr) return;  // still open: no commands
    }
    QMenu* menu = ArpMenu();
    menu->exec(m_grid->viewport()->mapToGlobal(at));
    // The menu is deleted only after exec has returned.
    menu->deleteLater();
  });
  column->addWidget(m_grid, 3);

  auto* escape = new QAction(this);
  escape->setShortcut(QKeySequence(Qt::Key_Escape));
  // Escape works anywhere in the window and its children. Closing goes through closeEvent, which
  // only hides the window.
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, &QWidget::close);
  addAction(escape);

  BuildMenus();
  // Redraws the lists when a change overlaps the common block's range from the arpeggio settings'
  // start through the switch byte: the change must start no later than the switch byte and end
  // after the settings' start. A one-byte change at the style byte meets both tests.
  m_watch = model.Observe([this](const Change& change) {
    if (change.Touches(kCommon) && change.first < kCommonArpeggioSwitchOffset + 1 &&
        change.first + change.count > kCommonArpeggioOffset)
      ShowLists();
  });
  if (main != nullptr) {
    installEventFilter(main);  // keys play notes; typed characters go nowhere
    // When this window becomes the active subwindow it activates. When another subwindow activates
    // while this one shows, this one hides and emits deactivated. A null activation changes
    // nothing.
    connect(main->editorArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
      if (sub == nullptr) return;
      if (sub->widget() == this) {
        Activate();
      } else if (isVisible()) {
        Deactivate();
      }
    });
  }
  Activate();
}

// The File menu loads and saves set files and offers the two performance bank files in the data
// folder. Copy and Paste in the Edit menu hand the arpeggio to the shared copy and paste windows,
// wrapped by WithSoundItems with this editor's id. WatchClipboard refreshes the table's enabled
// states whenever arpeggio content arrives on the clipboard.
void ArpeggiatorWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  std::vector<MenuItem> bankFiles;
  // Bank 0 is the RAM file and bank 1 the ROM file. Each path is built from the data folder when
  // the item is chosen, not when the menu is built.
  for (int bank : {0, 1})
    bankFiles.push_back({.text = bank == 0 ? QStringLiteral("Performance RAM") : QStringLiteral("Performance ROM"),
                         .command = [this, bank] {
                           const auto path =
                               std::filesystem::path(m_state.dataFolder.toStdString()) / PerformanceBankFileName(bank);
                           LoadArpeggioSets(QString::fromStdString(path.string()));
                         },
                         .name = bank == 0 ? QStringLiteral("loadPerformanceRam") : QStringLiteral("loadPerformanceRom")});
  MenuTable* table = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("New Arpeggio Set"),
                 .command = [this] {
                   // New empties the set list and the grid; nothing is sent.
                   m_sets.Clear();
                   FillGrid();
                 }},
                {.text = QStringLiteral("Load Arpeggio Set"),
                 .command = [this] {
                   const QString path = ChooseFile(false);
                   if (!path.isEmpty()) LoadArpeggioSets(path);
                 }},
                {.text = QStringLiteral("Save Arpeggio Set"),
                 .command = [this] {
                   // Saving an empty list does nothing, matching the item's disabled state.
                   if (m_sets.empty()) return;
                   const QString path = ChooseFile(true);
                   if (!path.isEmpty()) SaveArpeggioSets(path);
                 },
                 .enabled = [this] { return !m_sets.empty(); },
                 .name = QStringLiteral("saveArpeggioSet")},
                Submenu(QStringLiteral("Load Arpeggio Set From"), std::move(bankFiles))}),
       Submenu(QStringLiteral("&Edit"),
               WithSoundItems({// The performance's name and arpeggio offered to the copy window, the arpeggio ticked.
                {.text = QStringLiteral("&Copy"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                 .command = [this] {
                   // EnsureBlock is called first, so the common block is there before the copy
                   // candidates are read from the image.
                   m_state.model.EnsureBlock(kCommon, this);
                   OpenCopyWindow(m_state, ArpeggiatorCopyCandidates(m_state.image()), this);
                 }},
                // The paste window for the arpeggio kind: bytes 62-71 written, the common sent
                // whole. Offered while the clipboard holds an arpeggio, so its key works before
                // the menu was opened.
                {.text = QStringLiteral("&Paste"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                 .command = [this] {
                   if (clipboard().empty()) return;
                   m_state.model.EnsureBlock(kCommon, this);
                   OpenPasteWindow(m_state, ClipKind::Arpeggio, MfxOwner::Performance, this);
                 },
                 .enabled = [this] { return !clipboard().empty(); },
                 .name = QStringLiteral("pasteArpeggio")}},
                              m_main, kArpeggiator))});
  WatchClipboard(this, m_state.clipboard, [table](ClipKind kind) {
    if (kind == ClipKind::Arpeggio) table->Refresh();
  });
  layout()->setMenuBar(bar);
}

// Searches the kept step bars in turn for the one bound to this offset; returns null when no bar
// edits it.
StepBarField* ArpeggiatorWindow::bar(std::size_t offset) const {
  for (StepBarField* f : m_bars)
    if (f->binding()->offset() == offset) return f;
  return nullptr;
}

// Asks the model for the common block, then redraws the lists; ShowLists draws nothing while the
// block is not at its full size.
void ArpeggiatorWindow::Activate() {
  m_state.model.EnsureBlock(kCommon, this);
  ShowLists();
}

// Hides the window and does not destroy it, so the window and its sets survive until it is shown
// again.
void ArpeggiatorWindow::Deactivate() {
  HideFrame(this);
  emit deactivated();
}

// Refills a list with the given values. A value is named from names when it is in range and shown
// as its number otherwise: value 40 with 30 names shows "40". Signals stay blocked, so a refill
// never counts as a click. The selection is cleared, then set to the selected value's row when the
// list holds that value.
void ArpeggiatorWindow::FillOffered(QListWidget* list, const std::vector<int>& values,
                                    const std::vector<std::string>& names, std::optional<int> selected) {
  const QSignalBlocker blocker(list);
  list->clear();
  for (int v : values) {
    auto* item = new QListWidgetItem(v >= 0 && static_cast<std::size_t>(v) < names.size() ? Q(names[static_cast<std::size_t>(v)]) : QString::number(v), list);
    item->setData(kValueRole, v);
  }
  list->setCurrentRow(-1);
  list->clearSelection();
  if (!selected) return;
  const auto at = std::find(values.begin(), values.end(), *selected);
  if (at == values.end()) return;  // a value this style does not offer: no selection
  list->setCurrentRow(static_cast<int>(at - values.begin()));
  list->scrollToItem(list->currentItem());
}

// Redraws all three lists from the common block. m_loading marks the redraw, so a click handler
// reached meanwhile writes nothing, and updates stay off so each list repaints once. A style byte
// beyond the list leaves no style selected.
void ArpeggiatorWindow::ShowLists() {
  const ByteString& common = m_state.model.Block(kCommon);
  if (common.size() != kPerformanceCommonSize) return;
  m_loading = true;
  for (QListWidget* list : {m_styles, m_motifs, m_beats}) list->setUpdatesEnabled(false);
  const int style = common[kStyleByte];
  {
    const QSignalBlocker blocker(m_styles);
    m_styles->setCurrentRow(style < m_styles->count() ? style : -1);
    if (m_styles->currentItem()) m_styles->scrollToItem(m_styles->currentItem());
  }
  FillOffered(m_motifs, OfferedMotifs(style), ArpMotifNames(), common[kMotifByte]);
  FillOffered(m_beats, OfferedBeatPatterns(style), ArpBeatPatternNames(), common[kBeatByte]);
  ShowHeaders();
  for (QListWidget* list : {m_styles, m_motifs, m_beats}) list->setUpdatesEnabled(true);
  m_loading = false;
}

void ArpeggiatorWindow::ShowHeaders() {
  const ByteString& common = m_state.model.Block(kCommon);
  if (common.size() != kPerformanceCommonSize) return;
  // Each header shows the model's text for its byte.
  const std::size_t bytes[3] = {kStyleByte, kMotifByte, kBeatByte};
  for (int i = 0; i < 3; ++i)
    m_headers[i]->setText(QString::fromStdString(m_state.model.Text({kCommon, bytes[i]})));
}

// Refills the motif and beat lists for the clicked style with nothing selected. Outside a redraw,
// and only when the style offers at least one motif and one beat pattern, it writes the style with
// the first motif and the first beat pattern offered as one change named "Arpeggio Style". It then
// redraws from the model.
void ArpeggiatorWindow::OnStyleClicked(int row) {
  QListWidgetItem* item = m_styles->item(row);
  if (item == nullptr) return;
  const int style = item->data(kValueRole).toInt();
  m_headers[0]->setText(item->text());
  const std::vector<int> motifs = OfferedMotifs(style);
  const std::vector<int> beats = OfferedBeatPatterns(style);
  FillOffered(m_motifs, motifs, ArpMotifNames(), std::nullopt);
  FillOffered(m_beats, beats, ArpBeatPatternNames(), std::nullopt);
  if (m_loading || motifs.empty() || beats.empty()) return;
  // The style, then the first motif and beat pattern it offers: three messages, one step.
  m_state.model.Apply(kCommon,
                      {{kStyleByte, {static_cast<std::uint8_t>(style)}},
                       {kMotifByte, {static_cast<std::uint8_t>(motifs.front())}},
                       {kBeatByte, {static_cast<std::uint8_t>(beats.front())}}},
                      this, "Arpeggio Style");
  ShowLists();
}

void ArpeggiatorWindow::OnListClicked(QListWidgetItem* item, std::size_t offset) {
  if (m_loading || item == nullptr) return;
  // The item's stored value is written, not its row, because the motif and beat lists hold only
  // the values the style offers.
  m_state.model.Set({kCommon, offset}, item->data(kValueRole).toInt(), this);
  ShowLists();
}

// Rebuilds every row from m_sets with signals blocked, so filling in the names does not look like
// renames. Numbers start at the set list's firstNumber, and the hint shows only while the list is
// empty. When current is in range, it becomes the current row and is scrolled to.
void ArpeggiatorWindow::FillGrid(std::optional<int> current) {
  const QSignalBlocker blocker(m_grid);
  m_grid->clearContents();
  m_grid->setRowCount(static_cast<int>(m_sets.size()));
  m_emptyHint->setVisible(m_sets.empty());
  const QIcon send = style()->standardIcon(QStyle::SP_MediaPlay);
  for (int r = 0; r < m_grid->rowCount(); ++r) {
    auto* number = new QTableWidgetItem(QString::number(m_sets.firstNumber() + r));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    m_grid->setItem(r, kNumberColumn, number);
    m_grid->setItem(r, kNameColumn, new QTableWidgetItem(Q(m_sets.at(static_cast<std::size_t>(r)).Name)));
    auto* sendItem = new QTableWidgetItem(send, QString());
    sendItem->setFlags(sendItem->flags() & ~Qt::ItemIsEditable);
    sendItem->setToolTip(QStringLiteral("Send"));
    sendItem->setData(Qt::AccessibleTextRole, QStringLiteral("Send"));
    m_grid->setItem(r, kSendColumn, sendItem);
  }
  m_grid->clearSelection();
  if (current && *current >= 0 && *current < m_grid->rowCount()) {
    m_grid->setCurrentCell(*current, kNameColumn);
    m_grid->scrollToItem(m_grid->item(*current, kNameColumn));
  }
}

// Returns whether sets were loaded. An empty result from the loader is reported as a file that
// can't be found. A refusal text is shown even when sets were loaded, and a false result leaves
// the grid as it was. After a load the first row is current and the path becomes the grid's
// tooltip.
bool ArpeggiatorWindow::LoadArpeggioSets(const QString& path) {
  std::string refusal;
  const std::optional<bool> loaded = patchora::LoadArpeggioSets(std::filesystem::path(path.toStdString()), m_sets, &refusal);
  if (!loaded) {
    ShowMessage(QStringLiteral("Can't find ") + QString::fromUtf8(kLineBreak.data(), static_cast<qsizetype>(kLineBreak.size())) + path, true, this);
    return false;
  }
  if (!refusal.empty()) ShowMessage(QString::fromStdString(NotLoadedMessage(path.toStdString(), refusal)), true, this);
  if (!*loaded) return false;
  FillGrid(0);
  m_grid->setToolTip(path);
  return true;
}

// On success the path becomes the grid's tooltip, as it does after a load.
bool ArpeggiatorWindow::SaveArpeggioSets(const QString& path) {
  if (!patchora::SaveArpeggioSets(std::filesystem::path(path.toStdString()), m_sets)) {
    // The musician is told rather than left believing the sets are kept.
    ShowMessage(FileNotSavedText(path), true, this);
    return false;
  }
  m_grid->setToolTip(path);
  return true;
}

// Takes a copy of the common block, passes it through EnsureBlock for the performance common map,
// overwrites its arpeggio settings with the row's set, and replaces the block in the model.
// Returns whether the block was sent; a row out of range does nothing.
bool ArpeggiatorWindow::ApplySet(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_sets.size()) return false;
  ByteString common = m_state.model.Block(kCommon);
  EnsureBlock(MapKind::PerformanceCommon, common);
  ApplyArpeggioSettings(common, m_sets.at(static_cast<std::size_t>(row)).Settings);
  // The whole common goes out as one message; every view of it redraws from the notice.
  const bool sent = m_state.model.ReplaceBlock(kCommon, common, this, "Arpeggio Set");
  Activate();
  return sent;
}

// Gives the first and last selected rows, and any gap in the selection is spanned: rows 2 and 5
// selected give (2, 5). With no selection the current row alone is used; with no current row
// either, the result is empty.
std::optional<std::pair<int, int>> ArpeggiatorWindow::SelectedRows() const {
  int first = m_grid->rowCount(), last = -1;
  for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) {
    first = std::min(first, index.row());
    last = std::max(last, index.row());
  }
  if (last < 0 && m_grid->currentRow() >= 0) first = last = m_grid->currentRow();
  if (last < 0) return std::nullopt;
  return std::make_pair(first, last);
}

// Decodes each arpeggio entry on the clipboard; an entry that does not decode is skipped.
std::vector<ArpeggioSet> ArpeggiatorWindow::clipboard() const {
  std::vector<ArpeggioSet> sets;
  for (const ByteString& entry : m_state.clipboard.List(ClipKind::Arpeggio))
    if (auto set = ReadArpeggioSetRecord(entry, 0)) sets.push_back(*set);
  return sets;
}

// Replaces the clipboard's arpeggio content with the records of the selected span.
void ArpeggiatorWindow::CopyRows() {
  const auto rows = SelectedRows();
  if (!rows) return;
  std::vector<ByteString> entries;
  for (const ArpeggioSet& set : m_sets.Copy(static_cast<std::size_t>(rows->first), static_cast<std::size_t>(rows->second)))
    entries.push_back(ArpeggioSetRecord(set));
  m_state.clipboard.Replace(ClipKind::Arpeggio, entries);
}

// Copying runs first, so the rows are on the clipboard before they are removed.
void ArpeggiatorWindow::CutRows() {
  CopyRows();
  DeleteRows();
}

// After a delete, the row that took the first deleted row's place is selected; when the delete
// reached the end of the list, no row is current.
void ArpeggiatorWindow::DeleteRows() {
  const auto rows = SelectedRows();
  if (!rows || !m_sets.Delete(static_cast<std::size_t>(rows->first), static_cast<std::size_t>(rows->second))) return;
  FillGrid(rows->first < static_cast<int>(m_sets.size()) ? std::optional<int>(rows->first) : std::nullopt);
  if (rows->first < m_grid->rowCount()) m_grid->selectRow(rows->first);
}

// Pastes at the current row, or where Paste places the sets when no row is current, then selects
// the pasted rows across all three columns: three sets placed at index 4 select rows 4 to 6.
void ArpeggiatorWindow::PasteRows() {
  const std::vector<ArpeggioSet> pasted = clipboard();
  if (pasted.empty()) return;
  const int current = m_grid->currentRow();
  const std::size_t at = m_sets.Paste(pasted, current >= 0 ? std::optional<std::size_t>(current) : std::nullopt);
  FillGrid(static_cast<int>(at));
  const int last = static_cast<int>(at + pasted.size()) - 1;
  m_grid->setRangeSelected(QTableWidgetSelectionRange(static_cast<int>(at), 0, last, kSendColumn), true);
}

// The grid's context menu is built fresh each time, so its enabled states match the list and the
// clipboard when it opens; the caller deletes it.
QMenu* ArpeggiatorWindow::ArpMenu() {
  auto* menu = new QMenu(QStringLiteral("Arp"), this);
  const auto rows = [this] { return !m_sets.empty(); };
  MenuTable::Build(menu, menu,
                   {{.text = QStringLiteral("&Copy"), .command = [this] { CopyRows(); }, .enabled = rows},
                    {.text = QStringLiteral("C&ut"), .command = [this] { CutRows(); }, .enabled = rows},
                    {.text = QStringLiteral("&Paste"), .command = [this] { PasteRows(); },
                     .enabled = [this] { return !m_state.clipboard.Empty(ClipKind::Arpeggio); }},
                    {.text = QStringLiteral("&Delete"), .command = [this] { DeleteRows(); }, .enabled = rows}});
  return menu;
}

// Uses the chooseFile callable when it is set, and otherwise the library save or load dialog with
// the "arp" key and the starting folder. A chosen path is reported through fileUsed.
QString ArpeggiatorWindow::ChooseFile(bool save) {
  // No reception may change the data while the dialog is open.
  DataFileDialogs* dialogs = m_state.fileDialogs;
  // The folder last used, where the program remembers one.
  const QString folder = dialogs && dialogs->startFolder ? dialogs->startFolder() : QString();
  const QString key = QStringLiteral("arp");
  QString path;
  if (chooseFile) {
    path = chooseFile(save);
  } else if (save) {
    path = RunLibrarySaveDialog(m_state, this, key, folder, QString(), QStringLiteral("RS Arpeggios (*.arp)")).first;
  } else {
    path = RunLibraryLoadDialog(
        m_state, this, key, folder,
        QStringLiteral("RS Arpeggios(*.arp);;Arpeggios from Performance Bank (*.rpb);;Raw Sysex (*.syx)"));
  }
  if (!path.isEmpty() && dialogs && dialogs->fileUsed) dialogs->fileUsed(path);
  return path;
}

// The close is refused and turned into Deactivate, so the window is only hidden and keeps its
// sets.
void ArpeggiatorWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  Deactivate();
}

// Any drag that carries URLs is accepted here; the drop itself checks for a local file.
void ArpeggiatorWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ArpeggiatorWindow::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  // Only the first URL is loaded, and only when it is a local file.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  LoadDroppedFile(urls.first().toLocalFile());
  event->acceptProposedAction();
}

void ArpeggiatorWindow::LoadDroppedFile(const QString& path) {
  const bool loaded = LoadArpeggioSets(path);
  // The result goes to the main window's status field 4.
  if (m_main != nullptr) m_main->SetStatus(4, path + (loaded ? QStringLiteral(" Loaded.") : QStringLiteral(" Not Loaded.")));
}

// The factory for the arpeggiator id; the window gets the application state and the main window.
QWidget* MakeArpeggiatorWindow(EditorContext& context) { return new ArpeggiatorWindow(context.state, &context.main); }

}  // namespace patchora
