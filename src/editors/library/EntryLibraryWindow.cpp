/*
 * Builds a performance or tone library window: a list of open libraries on top, a filtered,
 * sortable grid of the current library's entries below, a file line and a status line, and File,
 * Edit and, for performances, Send To Buffer menus. Every piece of state lives in the LibraryList
 * m_list; EntryLibraryModel reads from it, and after each change the window calls RefreshLibraries
 * and/or RefreshEntries to reset the model, redraw the unsaved marks and check the menu rules
 * again. Most commands do nothing while a rename box is open on the grid. Sending copies slices of
 * the selected entry into the editing model as blocks. The constructor reads the kept settings,
 * dates, sort order and any unsaved libraries restored from the journal; the destructor writes
 * settings and dates back and stops the journal.
 */
#include "editors/library/EntryLibraryWindow.h"

#include "editors/catalogue/CatalogueMarks.h"
#include "files/WriteFailure.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/MenuTable.h"
#include "kit/ClipboardWatch.h"
#include "dialogs/MessageWindow.h"
#include "kit/ScreenFit.h"
#include "kit/Twips.h"
#include "editors/library/EntryLibraryModel.h"
#include "files/RecordCheck.h"
#include "editors/library/GridRenameBox.h"
#include "editors/library/LibraryFileDialogs.h"
#include "library/LibraryJournalNames.h"

namespace patchora {
namespace {

// The entries' grid asks for the room of all its columns, so the window opens showing every
// column at any font and scale; it still shrinks, with a scroll bar.
class EntryGrid : public QTableView {
 public:
  using QTableView::QTableView;
  // The hint covers every column and twelve rows of entries.
  QSize sizeHint() const override { return TableRoom(*this, kShownEntryRows); }

 private:
  static constexpr int kShownEntryRows = 12;
};

// SaveCurrent casts the number of the chosen filter, 1 to 3, to EntryFileFormat, so the order of
// these three types decides the format written.
const QString kPerformanceFilter = QStringLiteral(
    "Performance Library (*.rpl);;RS Performance Bank File  (*.rpb);;Raw Sysex (*.syx)");
const QString kToneFilter = QStringLiteral("Tone Library (*.rtl);;RS Tone Bank File  (*.rtb);;Raw Sysex (*.syx)");
// The load dialogs offer every kind the libraries read, all of them together first; a raw
// bank image (tonebn0.dat, perfbn0.dat) holds 128 entries as they lie in the bank.
const QString kPerformanceLoadFilter = QStringLiteral(
    "All readable files (*.rpl *.rpb *.syx *.dat);;Performance Library (*.rpl);;RS Performance Bank File  (*.rpb);;"
    "Raw Sysex (*.syx);;Raw Performance Bank Image (*.dat)");
const QString kToneLoadFilter = QStringLiteral(
    "All readable files (*.rtl *.rtb *.syx *.dat);;Tone Library (*.rtl);;RS Tone Bank File  (*.rtb);;Raw Sysex (*.syx);;"
    "Raw Tone Bank Image (*.dat)");

// Where each window's order of entries is kept, under the window's caption.
const QString kViewSettingsFile = QStringLiteral("library_view.ini");

// The key of the library's shared file dialogs: its default extension.
QString FileKey(bool performances) { return performances ? QStringLiteral("rpl") : QStringLiteral("rtl"); }

// The caller must keep at + length within bytes; both send methods check the entry's full record
// size before slicing.
ByteString Slice(const ByteString& bytes, std::size_t at, std::size_t length) {
  return ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
}

}  // namespace

EntryLibraryWindow::EntryLibraryWindow(AppState& state, EntryKind kind, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_list(kind),
      m_model(new EntryLibraryModel(m_list, this)),
      m_libraries(new QTableWidget(0, 3, this)),
      m_entries(new EntryGrid(this)),
      m_filter(new QLineEdit(this)),
      m_status(new QLabel(this)),
      m_fileLine(new QLabel(this)) {
  const bool performances = kind == EntryKind::Performance;
  setWindowTitle(performances ? kPerformanceLibraryCaption : kToneLibraryCaption);
  setAcceptDrops(true);
  auto* layout = new QVBoxLayout(this);
  // BuildMenus places the bar through layout(), so it has to run after the QVBoxLayout above has
  // been set on this window.
  BuildMenus();

  m_libraries->setObjectName(QStringLiteral("libraryList"));
  m_libraries->setAccessibleName(QStringLiteral("Libraries"));
  // Not drawn: what a screen reader calls the columns.
  m_libraries->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Unsaved")});
  m_libraries->horizontalHeader()->hide();
  m_libraries->verticalHeader()->hide();
  // Number, name, and a mark for a library with unsaved changes.
  m_libraries->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Narrow fixed columns for the number and the unsaved mark; the name takes the remaining width.
  m_libraries->setColumnWidth(0, 32);
  m_libraries->setColumnWidth(2, 24);
  m_libraries->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_libraries->setSelectionMode(QAbstractItemView::SingleSelection);
  m_libraries->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A click on any cell of a row makes that library current, which may read its file.
  connect(m_libraries, &QTableWidget::cellClicked, this, [this](int row, int) { SelectLibrary(row); });

  m_filter->setObjectName(QStringLiteral("filterBox"));
  m_filter->setAccessibleName(QStringLiteral("Filter by name"));
  m_filter->setToolTip(QStringLiteral("Filter by name"));
  m_filter->setClearButtonEnabled(true);
  // The selected entry is kept across the filter change: if the new filter hides it, RowOf gives
  // -1 and the selection is cleared.
  connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    const int selected = SelectedEntry();
    m_model->SetFilter(text);
    SelectEntries(selected, selected >= 0 ? 1 : 0);
  });

  m_entries->setObjectName(QStringLiteral("entryGrid"));
  m_entries->setAccessibleName(performances ? QStringLiteral("Performances") : QStringLiteral("Tones"));
  m_entries->setModel(m_model);
  m_entries->verticalHeader()->hide();
  m_entries->verticalHeader()->setDefaultSectionSize(20);
  m_entries->setColumnWidth(EntryLibraryModel::kNumber, 40);
  m_entries->setColumnWidth(EntryLibraryModel::kName, 140);
  m_entries->setColumnWidth(EntryLibraryModel::kCategory, 120);
  m_entries->setColumnWidth(EntryLibraryModel::kAdded, 120);
  m_entries->setColumnWidth(EntryLibraryModel::kSend, 40);
  // A click on a column's header orders the entries by it (the send column has no order).
  QHeaderView* header = m_entries->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setHighlightSections(false);
  // Every header click goes to SortByColumn, which also handles the send column, which has no
  // order.
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
  m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
  // ShowSort switches this to single selection whenever the entries are not in library order.
  m_entries->setSelectionMode(QAbstractItemView::ContiguousSelection);
  m_entries->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  m_entries->setContextMenuPolicy(Qt::CustomContextMenu);
  // A click on the send cell sends a tone straight away; for a performance it opens the Send To
  // Buffer menu at the centre of that cell.
  connect(m_entries, &QTableView::clicked, this, [this, performances](const QModelIndex& index) {
    if (index.column() != EntryLibraryModel::kSend) return;
    if (!performances) {
      SendTone(m_model->EntryAt(index.row()));
      return;
    }
    if (auto* send = findChild<QMenu*>(QStringLiteral("sendMenu")))
      send->popup(m_entries->viewport()->mapToGlobal(m_entries->visualRect(index).center()));
  });
  // The menu rules are checked again first, so the Edit menu opened as a context menu shows the
  // current state.
  connect(m_entries, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    RefreshActions();
    if (auto* edit = findChild<QMenu*>(QStringLiteral("editMenu"))) edit->popup(m_entries->viewport()->mapToGlobal(p));
  });

  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  auto* filterRow = new QHBoxLayout;
  auto* filterLabel = new QLabel(QStringLiteral("Filter:"), lower);
  filterLabel->setBuddy(m_filter);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(m_filter);
  lowerLayout->addLayout(filterRow);
  m_fileLine->setObjectName(QStringLiteral("fileLine"));
  // Read out by its text ("File: Pads.rtl"), which names the file.
  m_fileLine->setAccessibleDescription(QStringLiteral("The current library's file"));
  m_fileLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lowerLayout->addWidget(m_fileLine);
  lowerLayout->addWidget(m_entries);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(m_libraries);
  split->addWidget(lower);
  split->setStretchFactor(1, 3);
  // Starting heights for the two grids; the lower one takes three times the growth of the upper
  // one.
  split->setSizes({110, 330});
  // The bar between the two grids: the library list keeps at least 795 twips and at most
  // three quarters of the window's height.
  split->setChildrenCollapsible(false);
  // The lower bound is set here; resizeEvent sets the upper bound as the window's height changes.
  m_libraries->setMinimumHeight(TwipsToPixels(this, 795));
  layout->addWidget(split, 1);
  m_status->setObjectName(QStringLiteral("libraryStatus"));
  m_status->setAccessibleName(QStringLiteral("Status"));
  m_status->setFrameShape(QFrame::Panel);
  m_status->setFrameShadow(QFrame::Sunken);
  layout->addWidget(m_status);

  // The shared dialogs of the library's kind, in the data folder.
  const QString key = FileKey(performances);
  // The title argument is not used: the shared dialog for this kind supplies its own, opening in
  // the data folder.
  chooseLoadPath = [this, key](const QString&, const QString& filter) {
    return RunLibraryLoadDialog(m_state, this, key, m_state.dataFolder, filter);
  };
  // Returns the chosen path together with the number of the chosen filter, both used by
  // SaveCurrent.
  chooseSavePath = [this, key](const QString&, const QString& filter, const QString& name) {
    return RunLibrarySaveDialog(m_state, this, key, m_state.dataFolder, name, filter);
  };

  // Paste follows the clipboard as it changes, so its key works before the menu was opened.
  WatchClipboard(this, m_state.clipboard, [this](ClipKind kind) {
    // Only changes to the clipboard of this window's kind check the menu rules again.
    if (kind == Kind()) RefreshActions();
  });

  // The libraries listed at the last end; a new one when there were none. Unsaved libraries
  // taken back from the journal of a run that did not end join them.
  m_list.ReadDates(DatesPath().toStdString());
  // The dates are read first and the listed libraries second.
  m_list.ReadSettings(SettingsPath().toStdString());
  // extract removes this window's journal image from the map, so it is taken once only.
  const auto restored = m_state.files.restoredFromJournal.extract(JournalName().toStdString());
  // True only when there was an image and the list accepted it as unsaved libraries.
  const bool restoredAny = !restored.empty() && m_list.RestoreUnsaved(restored.mapped());
  // The list always holds at least one library: an empty one is added when nothing was kept or
  // restored.
  if (m_list.Size() == 0) m_list.AddTop("");
  // After a successful restore the selection stays as RestoreUnsaved left it.
  if (!restoredAny && m_list.Size() > 0) m_list.Select(0);
  {
    QSettings kept(QDir(m_state.dataFolder).filePath(kViewSettingsFile), QSettings::IniFormat);
    // The order is kept under "<caption>/sort" in library_view.ini, so the performance and tone
    // windows keep separate orders.
    const EntrySort sort = ParseEntrySort(kept.value(windowTitle() + QStringLiteral("/sort")).toString().toStdString());
    // The kept order is where the window starts, no step to undo.
    m_list.StartWithSort(sort);
  }
  // The journal receives a function that gives the list's unsaved image whenever it needs one.
  if (m_state.files.keepInJournal)
    m_state.files.keepInJournal(JournalName().toStdString(), [this] { return m_list.UnsavedImage(); });
  // Renames through the grid emit dataChanged, which refreshes the file line and the unsaved marks
  // and touches the journal.
  connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { ListChanged(); });
  RefreshLibraries();
  RefreshEntries();
  ShowSort();
  // At least 260 pixels, or 3375 twips when that is wider at the current scale.
  setMinimumWidth(std::max(260, TwipsToPixels(this, 3375)));
  resize(500, 480);
}

EntryLibraryWindow::~EntryLibraryWindow() {
  // An empty function takes this window out of the journal before the list it reads from is
  // destroyed.
  if (m_state.files.keepInJournal) m_state.files.keepInJournal(JournalName().toStdString(), {});
  // The program ends: the listed files are remembered (rows without a file are not), with the
  // dates of their entries.
  m_list.WriteSettings(SettingsPath().toStdString());
  m_list.WriteDates(DatesPath().toStdString());
}

QString EntryLibraryWindow::SettingsPath() const {
  return m_state.dataFolder + (m_list.Kind() == EntryKind::Performance ? QStringLiteral("/pf_lib.ini")
                                                                        : QStringLiteral("/tn_lib.ini"));
}

QString EntryLibraryWindow::DatesPath() const {
  return m_state.dataFolder + (m_list.Kind() == EntryKind::Performance ? QStringLiteral("/pf_lib_dates.ini")
                                                                        : QStringLiteral("/tn_lib_dates.ini"));
}

QString EntryLibraryWindow::JournalName() const {
  const std::string_view name = LibraryJournalName(m_list.Kind());
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void EntryLibraryWindow::SetSort(EntrySort sort) {
  // The order cannot change while a name is being edited in the grid.
  if (RenameBoxOpen(m_entries)) return;
  const int selected = SelectedEntry();
  // False means the order did not change: nothing is kept and the grid is not reset.
  if (!m_list.SetSort(sort)) return;
  QSettings kept(QDir(m_state.dataFolder).filePath(kViewSettingsFile), QSettings::IniFormat);
  // The new order is kept at once, not only when the window is destroyed.
  kept.setValue(windowTitle() + QStringLiteral("/sort"), QString::fromStdString(FormatEntrySort(sort)));
  RefreshEntries();
  SelectEntries(selected, selected >= 0 ? 1 : 0);
}

void EntryLibraryWindow::SortByColumn(int column) {
  const auto key = EntryLibraryModel::SortKeyOf(column);
  // The send column has no order; ShowSort puts the header's indicator back to the order in force.
  if (!key) {
    ShowSort();
    return;
  }
  const EntrySort now = m_list.Sort();
  // A click on the column already in force turns it round, any other column starts ascending: Name
  // ascending, a click on Name gives Name descending, then a click on Category gives Category
  // ascending.
  SetSort({*key, now.key == *key && !now.descending});
  // Called even when SetSort refused, so the header never shows an order that is not in force.
  ShowSort();
}

void EntryLibraryWindow::ShowSort() {
  const EntrySort sort = m_list.Sort();
  m_entries->horizontalHeader()->setSortIndicator(EntryLibraryModel::ColumnOf(sort.key),
                                                  sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  // Ranges of entries (copy, cut, delete) are ranges of the library's order: several rows
  // are chosen only while the entries are shown in it.
  const bool libraryOrder = sort.key == EntrySortKey::Number && !sort.descending;
  // Copy, cut and delete take the span from the lowest to the highest selected entry, so in any
  // other order several rows would not be one span.
  m_entries->setSelectionMode(libraryOrder ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void EntryLibraryWindow::ListChanged() {
  const OpenLibrary* library = m_list.CurrentLibrary();
  QString line;
  if (library != nullptr) {
    line = library->path.empty() ? QStringLiteral("File: none yet")
                                 : QStringLiteral("File: ") + QFileInfo(QString::fromStdString(library->path)).fileName();
    if (library->modified) line += QStringLiteral("  (unsaved changes)");
  }
  m_fileLine->setText(line);
  m_fileLine->setToolTip(library ? QDir::toNativeSeparators(QString::fromStdString(library->path)) : QString());
  // Bounded by both the list and the table, so a table not yet rebuilt by RefreshLibraries is
  // never written past its rows.
  for (int r = 0; r < static_cast<int>(m_list.Size()) && r < m_libraries->rowCount(); ++r) {
    const OpenLibrary& row = m_list.Row(static_cast<std::size_t>(r));
    // Each call puts a new item into the mark column, replacing the one before.
    auto* mark = new QTableWidgetItem(row.modified ? QStringLiteral("*") : QString());
    mark->setTextAlignment(Qt::AlignCenter);
    mark->setToolTip(row.modified ? QStringLiteral("Unsaved changes") : QString());
    mark->setData(Qt::AccessibleTextRole, row.modified ? QStringLiteral("unsaved changes") : QString());
    m_libraries->setItem(r, 2, mark);
  }
  // Tells the journal that the list has changed.
  if (m_state.files.touchJournal) m_state.files.touchJournal(JournalName().toStdString());
}

QStringList EntryLibraryWindow::UnsavedItems() const {
  QStringList items;
  for (int r : m_list.UnsavedRows()) {
    const OpenLibrary& row = m_list.Row(static_cast<std::size_t>(r));
    // Each line reads "caption: library name (path)", or "not saved to a file yet" in place of a
    // path.
    items << QStringLiteral("%1: %2 (%3)")
                 .arg(windowTitle(), QString::fromStdString(row.name),
                      row.path.empty() ? QStringLiteral("not saved to a file yet")
                                       : QDir::toNativeSeparators(QString::fromStdString(row.path)));
  }
  return items;
}

bool EntryLibraryWindow::SaveUnsaved() {
  // Each unsaved library is made current and saved in turn; the first cancel or refusal stops and
  // returns false, and saves made before it stay.
  for (int r : m_list.UnsavedRows()) {
    SelectLibrary(r);
    if (!SaveCurrent()) return false;
  }
  return true;
}

void EntryLibraryWindow::BuildMenus() {
  const bool performances = m_list.Kind() == EntryKind::Performance;
  auto* bar = new QMenuBar(this);
  // The bar sits in the layout's menu-bar slot, above the splitter and the status line.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
  const auto key = [](QKeyCombination k) { return QKeySequence(k); };
  // Commands on entries while the library shown holds any.
  // Tags and favourite marks in the catalogue, for the selected entry of a saved library.
  auto marks = CatalogueMarkItems(m_state, this, [this] { return OnDisk(); });
  // The rule for commands that need entries: a current library holding at least one.
  const auto entries = [this] {
    const OpenLibrary* library = m_list.CurrentLibrary();
    return library != nullptr && !library->entries.empty();
  };
  std::vector<MenuItem> menus{
      Submenu(QStringLiteral("&File"),
              {{.text = QStringLiteral("&New"), .command = [this] { New(); }},
               {.text = performances ? QStringLiteral("&Load Performance Library File")
                                     : QStringLiteral("&Load Tone Library File"),
                .shortcut = key(Qt::CTRL | Qt::Key_O), .command = [this] { Load(); }},
               {.text = performances ? QStringLiteral("&Save Performance Library File")
                                     : QStringLiteral("&Save Tone Library File"),
                .command = [this] { SaveCurrent(); }, .enabled = entries},
               {.text = QStringLiteral("Remove File From Librarian"), .command = [this] { RemoveLibrary(); },
                .enabled = [this] { return m_list.Size() >= 2 && m_list.Current() >= 0; }},
               {.text = QStringLiteral("Display in Patch View"), .command = [this] { ShowInPatchView(); }},
               MenuSeparator(),
               {.text = QStringLiteral("&Exit"), .command = [this] {
                  // close() reaches closeEvent, which only hides the window.
                  if (!RenameBoxOpen(m_entries)) close();
                }}}),
      Submenu(QStringLiteral("&Edit"),
              {{.text = QStringLiteral("&Undo"), .shortcut = key(Qt::CTRL | Qt::Key_Z), .command = [this] { Undo(); },
                .name = QStringLiteral("libraryUndo")},
               {.text = QStringLiteral("&Redo"), .shortcut = key(Qt::CTRL | Qt::Key_Y), .command = [this] { Redo(); },
                .name = QStringLiteral("libraryRedo")},
               MenuSeparator(),
               {.text = QStringLiteral("&Copy"), .shortcut = key(Qt::CTRL | Qt::Key_C), .command = [this] { Copy(); },
                .enabled = entries},
               {.text = QStringLiteral("&Paste"), .shortcut = key(Qt::CTRL | Qt::Key_V), .command = [this] { Paste(); },
                .enabled = [this] { return !m_state.clipboard.Empty(Kind()) && m_list.CurrentLibrary() != nullptr; }},
               {.text = QStringLiteral("C&ut"), .shortcut = key(Qt::CTRL | Qt::Key_X), .command = [this] { Cut(); },
                .enabled = entries},
               {.text = QStringLiteral("&Delete"), .shortcut = key(Qt::SHIFT | Qt::Key_Delete),
                .command = [this] { Delete(); }, .enabled = entries},
               MenuSeparator(),
               {.text = QStringLiteral("Compare..."),
                .command =
                    [this] {
                      // Compares the selected entry with the edit buffer, labelled with its
                      // trimmed name; nothing happens without a selection or a handler.
                      const ByteString* entry = Selected();
                      if (entry == nullptr || !compareWithBuffer) return;
                      compareWithBuffer(*entry, QStringLiteral("Library entry %1")
                                                    .arg(QString::fromStdString(EntryName(m_list.Kind(), *entry)).trimmed()));
                    },
                .enabled = entries, .name = QStringLiteral("libraryCompare")},
               MenuSeparator(),
               std::move(marks[0]), std::move(marks[1]), MenuSeparator(),
               Submenu(QStringLiteral("Sort &By"), SortRows(), QStringLiteral("sortMenu"))},
              QStringLiteral("editMenu"))};
  // Only performances get this menu; a tone is sent by a click in its send column.
  if (performances) {
    std::vector<MenuItem> parts;
    // One item per part, labelled from 1, each sending that part's slice of the selected
    // performance.
    for (int p = 0; p < kPartCount; ++p)
      parts.push_back({.text = QStringLiteral("Part %1").arg(p + 1), .command = [this, p] { SendPart(p); }});
    menus.push_back(Submenu(QStringLiteral("&Send To Buffer"),
                            {{.text = QStringLiteral("&Performance"), .command = [this] { SendPerformance(); },
                              .enabled = entries},
                             {.text = QStringLiteral("Perforrmance + 16 Parts"),
                              .command = [this] { SendPerformanceAndParts(); }, .enabled = entries},
                             Submenu(QStringLiteral("P&art"), std::move(parts), {}, entries)},
                            QStringLiteral("sendMenu")));
  }
  m_menus = MenuTable::Build(bar, this, menus);
  m_undo = m_menus->action(QStringLiteral("libraryUndo"));
  m_redo = m_menus->action(QStringLiteral("libraryRedo"));
  // The Edit menu shows whether there is anything to undo; the keys always reach the
  // commands, which do nothing then.
  QMenu* edit = m_menus->menu(QStringLiteral("editMenu"));
  // Undo and Redo are greyed out only while the menu is open; on hiding they are enabled again so
  // their keys keep working, and the commands do nothing when the list cannot undo or redo.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    m_undo->setEnabled(m_list.CanUndo());
    m_redo->setEnabled(m_list.CanRedo());
  });
  connect(edit, &QMenu::aboutToHide, this, [this] {
    m_undo->setEnabled(true);
    m_redo->setEnabled(true);
  });
}

std::vector<MenuItem> EntryLibraryWindow::SortRows() {
  // One row per order, ticked while in force; choosing the one in force turns it round.
  std::vector<MenuItem> rows;
  // The four orders, each with the column it stands for.
  const std::pair<QString, EntrySortKey> keys[] = {{QStringLiteral("&Number"), EntrySortKey::Number},
                                                   {QStringLiteral("N&ame"), EntrySortKey::Name},
                                                   {QStringLiteral("&Category"), EntrySortKey::Category},
                                                   {QStringLiteral("&Date Added"), EntrySortKey::DateAdded}};
  for (const auto& [text, key] : keys) {
    // Going through SortByColumn, choosing the order already in force turns it round.
    rows.push_back({.text = text,
                    .command = [this, key] { SortByColumn(EntryLibraryModel::ColumnOf(key)); },
                    .checked = [this, key] { return m_list.Sort().key == key; }});
  }
  rows.push_back(MenuSeparator());
  rows.push_back({.text = QStringLiteral("D&escending"),
                  .command =
                      [this] {
                        EntrySort sort = m_list.Sort();
                        // Keeps the key and flips only the direction.
                        sort.descending = !sort.descending;
                        SetSort(sort);
                        ShowSort();
                      },
                  .checked = [this] { return m_list.Sort().descending; },
                  .name = QStringLiteral("sortDescending")});
  return rows;
}

void EntryLibraryWindow::RefreshActions() { m_menus->Refresh(); }

void EntryLibraryWindow::RefreshLibraries() {
  // Rebuilds the number and name columns; the unsaved mark column is filled by ListChanged,
  // reached through RefreshEntries.
  m_libraries->setRowCount(static_cast<int>(m_list.Size()));
  for (int r = 0; r < static_cast<int>(m_list.Size()); ++r) {
    m_libraries->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    m_libraries->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(m_list.Row(static_cast<std::size_t>(r)).name)));
    m_libraries->item(r, 1)->setToolTip(QString::fromStdString(m_list.Row(static_cast<std::size_t>(r)).path));
  }
  // Marks the current library, when there is one, in the list.
  if (m_list.Current() >= 0) m_libraries->selectRow(m_list.Current());
}

void EntryLibraryWindow::RefreshEntries() {
  // Reads the rows again first, so everything after works on the current library's entries.
  m_model->Reset();
  const OpenLibrary* library = m_list.CurrentLibrary();
  m_status->setText(library ? QString::fromStdString(library->path) : QString());
  ShowSort();
  ListChanged();
  RefreshActions();
}

void EntryLibraryWindow::New() {
  if (RenameBoxOpen(m_entries)) return;
  // Adds a library with an empty name through AddTop, then both grids are rebuilt.
  m_list.AddTop("");
  RefreshLibraries();
  RefreshEntries();
}

void EntryLibraryWindow::Load() {
  if (RenameBoxOpen(m_entries)) return;
  const bool performances = m_list.Kind() == EntryKind::Performance;
  const QString path =
      chooseLoadPath(LibraryLoadTitle(FileKey(performances)), performances ? kPerformanceLoadFilter : kToneLoadFilter);
  if (!path.isEmpty()) LoadFile(path);
}

bool EntryLibraryWindow::LoadFile(const QString& path) {
  const LibraryList::LoadOutcome outcome = m_list.LoadChosen(path.toStdString());
  // Any message from the list is shown, whether or not the file was loaded.
  if (!outcome.message.empty()) ShowMessage(QString::fromStdString(outcome.message), true, this);
  RefreshLibraries();
  RefreshEntries();
  // Replaces the path RefreshEntries just put in the status line, for a file that is already open
  // in the list.
  if (outcome.alreadyListed) m_status->setText(QStringLiteral("Already listed: %1").arg(QDir::toNativeSeparators(path)));
  return outcome.loaded;
}

bool EntryLibraryWindow::SaveCurrent() {
  if (RenameBoxOpen(m_entries)) return false;
  // Every save that does not happen says what was not saved and why; only a cancelled dialog
  // stays quiet.
  const auto refuse = [this](const QString& what, const QString& why) {
    ShowMessage(QStringLiteral("File not Saved") + kMessageLineBreak + what + kMessageLineBreak + why, true, this);
    return false;
  };
  const OpenLibrary* library = m_list.CurrentLibrary();
  if (library == nullptr) return refuse(QString(), QStringLiteral("No library is selected."));
  const QString name = QString::fromStdString(library->name);
  // A library with no entries is never written.
  if (library->entries.empty()) return refuse(name, QStringLiteral("The library holds no entries."));
  const bool performances = m_list.Kind() == EntryKind::Performance;
  const QString filters = performances ? kPerformanceFilter : kToneFilter;
  const auto [path, filter] = chooseSavePath(LibrarySaveTitle(FileKey(performances)), filters, name);
  // A cancelled dialog returns false without a message.
  if (path.isEmpty()) return false;
  // A filter number outside 1 to 3 has no file format; the message lists the offered types by
  // splitting the filter string.
  if (filter < 1 || filter > 3)
    return refuse(path, QStringLiteral("The chosen file type is none of: ") + filters.split(QStringLiteral(";;")).join(QStringLiteral(", ")));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The image's DeviceId goes with the save, along with the chosen format.
  const bool saved =
      m_list.SaveCurrent(path.toStdString(), static_cast<EntryFileFormat>(filter), m_state.image().DeviceId);
  QApplication::restoreOverrideCursor();
  // WhyNotWritten looks at the path to give a reason for the failed write.
  if (!saved) return refuse(path, QString::fromStdString(WhyNotWritten(std::filesystem::path(path.toStdString()))));
  RefreshLibraries();
  RefreshEntries();
  // After the refresh, the status line shows the path just written.
  m_status->setText(path);
  return true;
}

void EntryLibraryWindow::RemoveLibrary() {
  if (RenameBoxOpen(m_entries)) return;
  // The same rule as the menu item, for calls that do not come through the menu.
  if (m_list.Size() < 2 || m_list.Current() < 0) return;
  m_list.Remove(m_list.Current());
  RefreshLibraries();
  RefreshEntries();
}

void EntryLibraryWindow::SelectLibrary(int row) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string refusal;
  // Selecting may read the library's file; a reason for refusing, when the list gives one, comes
  // back in refusal.
  const bool read = m_list.Select(row, &refusal);
  QApplication::restoreOverrideCursor();
  // The grids show the newly current library before any message: the message window paints
  // the window behind it, and the entry grid must not ask for rows of the library it left.
  RefreshLibraries();
  RefreshEntries();
  // On failure the message gives the list's reason when there is one, otherwise says the file
  // cannot be found.
  if (read) return;
  const std::string& path = m_list.Row(static_cast<std::size_t>(row)).path;
  if (!refusal.empty()) ShowMessage(QString::fromStdString(NotLoadedMessage(path, refusal)), true, this);
  else ShowMessage(QStringLiteral("Can't find ") + kMessageLineBreak + QString::fromStdString(path), true, this);
}

// -1 when no row is current or the current row is outside the model.
int EntryLibraryWindow::SelectedEntry() const { return m_model->EntryAt(m_entries->currentIndex().row()); }

EntryRange EntryLibraryWindow::SelectedRange() const {
  std::vector<int> entries;
  // The grid rows of the selection are turned into entry indices.
  for (const QModelIndex& row : m_entries->selectionModel()->selectedRows()) entries.push_back(m_model->EntryAt(row.row()));
  // With no row selected, the current row alone forms the range.
  if (entries.empty() && SelectedEntry() >= 0) entries.push_back(SelectedEntry());
  if (entries.empty()) return {};
  // The span runs from the lowest to the highest entry: entries 3, 4 and 5 selected give first 3
  // and count 3.
  const auto [low, high] = std::minmax_element(entries.begin(), entries.end());
  return {*low, *high - *low + 1};
}

// Selects count entries starting at first, with the name cell of the first made current.
void EntryLibraryWindow::SelectEntries(int first, int count) {
  m_entries->clearSelection();
  const int top = m_model->RowOf(first);
  // Nothing is selected when first is filtered out, -1, or count is zero or less.
  if (top < 0 || count <= 0) return;
  m_entries->setCurrentIndex(m_model->index(top, EntryLibraryModel::kName));
  // When the last entry of the span is not shown, only the row of first is selected.
  const int bottom = m_model->RowOf(first + count - 1);
  m_entries->selectionModel()->select(
      QItemSelection(m_model->index(top, 0), m_model->index(bottom < 0 ? top : bottom, EntryLibraryModel::kColumns - 1)),
      QItemSelectionModel::ClearAndSelect);
}

std::optional<SoundOnDisk> EntryLibraryWindow::OnDisk() const {
  const OpenLibrary* library = m_list.CurrentLibrary();
  const ByteString* entry = Selected();
  // Only a library saved to a file gives a place on disk.
  if (library == nullptr || entry == nullptr || library->path.empty()) return std::nullopt;
  const SoundKind kind = m_list.Kind() == EntryKind::Performance ? SoundKind::Performance : SoundKind::Tone;
  // The entry's number in the file is counted from 1.
  return SoundOnDisk{std::filesystem::path(library->path), SelectedEntry() + 1, kind, *entry};
}

const ByteString* EntryLibraryWindow::Selected() const {
  const OpenLibrary* library = m_list.CurrentLibrary();
  const int entry = SelectedEntry();
  if (library == nullptr || entry < 0 || entry >= static_cast<int>(library->entries.size())) return nullptr;
  // Points into the library's entries, so it is valid only until the list changes.
  return &library->entries[static_cast<std::size_t>(entry)];
}

void EntryLibraryWindow::Copy() {
  if (RenameBoxOpen(m_entries)) return;
  const std::vector<ByteString> copied = m_list.Copy(SelectedRange());
  // An empty copy leaves the clipboard as it was.
  if (!copied.empty()) m_state.clipboard.Replace(Kind(), copied);
}

void EntryLibraryWindow::Paste() {
  if (RenameBoxOpen(m_entries)) return;
  // Pastes at the selected entry, or with -1 when none, then selects the pasted span.
  const EntryRange pasted = m_list.Paste(m_state.clipboard.List(Kind()), SelectedEntry());
  RefreshEntries();
  SelectEntries(pasted.first, pasted.count);
}

EntryRange EntryLibraryWindow::PasteInto(int row, const std::vector<ByteString>& entries) {
  if (RenameBoxOpen(m_entries)) return {};
  // A row outside the list makes a new library to receive the entries; any other row that is not
  // current is made current first.
  if (row < 0 || row >= static_cast<int>(m_list.Size())) New();
  else if (row != m_list.Current()) SelectLibrary(row);
  // Nothing is pasted when no library could be made current.
  if (m_list.CurrentLibrary() == nullptr) return {};
  const EntryRange pasted = m_list.Paste(entries, -1);
  RefreshEntries();
  SelectEntries(pasted.first, pasted.count);
  return pasted;
}

void EntryLibraryWindow::Cut() {
  if (RenameBoxOpen(m_entries)) return;
  // Copy leaves the selection unchanged, so Delete removes the same span that was copied.
  Copy();
  Delete();
}

void EntryLibraryWindow::Delete() {
  if (RenameBoxOpen(m_entries)) return;
  const EntryRange range = SelectedRange();
  if (range.count == 0) return;
  m_list.Delete(range);
  RefreshEntries();
  const OpenLibrary* library = m_list.CurrentLibrary();
  // The entry that moved up into the first deleted place is selected, when the library still
  // reaches that far.
  if (library && range.first < static_cast<int>(library->entries.size())) SelectEntries(range.first, 1);
}

void EntryLibraryWindow::Undo() {
  if (RenameBoxOpen(m_entries)) return;
  const int selected = SelectedEntry();
  if (!m_list.Undo()) return;
  RefreshEntries();
  const OpenLibrary* library = m_list.CurrentLibrary();
  if (library && !library->entries.empty())
    SelectEntries(std::clamp(selected, 0, static_cast<int>(library->entries.size()) - 1), 1);
}

void EntryLibraryWindow::Redo() {
  if (RenameBoxOpen(m_entries)) return;
  const int selected = SelectedEntry();
  if (!m_list.Redo()) return;
  RefreshEntries();
  const OpenLibrary* library = m_list.CurrentLibrary();
  if (library && !library->entries.empty())
    SelectEntries(std::clamp(selected, 0, static_cast<int>(library->entries.size()) - 1), 1);
}

void EntryLibraryWindow::SendPerformance() {
  const ByteString* entry = Selected();
  // Only a full performance record is sent; its first kPerformanceCommonSize bytes replace the
  // performance common block.
  if (entry == nullptr || entry->size() != kPerformanceRecordSize) return;
  m_state.model.ReplaceBlock(BlockRef{BlockKind::PerformanceCommon, 0, 0}, Slice(*entry, 0, kPerformanceCommonSize), this,
                             "Performance from the library");
}

void EntryLibraryWindow::SendPart(int part) {
  const ByteString* entry = Selected();
  // Part p comes after the common block at kPerformanceCommonSize + p * kPartSize; part 2 starts
  // two part sizes past the common block.
  if (entry == nullptr || entry->size() != kPerformanceRecordSize || part < 0 || part >= kPartCount) return;
  m_state.model.ReplaceBlock(BlockRef{BlockKind::Part, part, 0},
                             Slice(*entry, kPerformanceCommonSize + static_cast<std::size_t>(part) * kPartSize, kPartSize),
                             this, "Part from the library");
}

void EntryLibraryWindow::SendPerformanceAndParts() {
  if (Selected() == nullptr) return;
  // The common block and every part go into one step of the editing model, so they are undone
  // together.
  m_state.model.BeginStep("Performance + 16 Parts from the library");
  SendPerformance();
  // Each SendPart checks the record size again, so an entry of the wrong size sends nothing inside
  // the step.
  for (int p = 0; p < kPartCount; ++p) SendPart(p);
  m_state.model.EndStep();
}

void EntryLibraryWindow::SendTone(int entryIndex) {
  const OpenLibrary* library = m_list.CurrentLibrary();
  if (library == nullptr || entryIndex < 0 || entryIndex >= static_cast<int>(library->entries.size())) return;
  const ByteString& entry = library->entries[static_cast<std::size_t>(entryIndex)];
  if (entry.size() != kToneSize) return;
  // The tone goes to the tone block of the part currently selected in the editing model.
  const int part = m_state.model.Selected(Selection::CurrentPart);
  m_state.model.ReplaceBlock(BlockRef{BlockKind::PartTone, part, 0}, entry, this, "Tone from the library");
}

void EntryLibraryWindow::DropFile(const QString& path) {
  // The grids are rebuilt only when the list took the dropped file.
  const bool taken = m_list.LoadDropped(path.toStdString());
  if (taken) {
    RefreshLibraries();
    RefreshEntries();
  }
  // The outcome is reported through dropStatus when one is set.
  if (dropStatus) dropStatus(path + (taken ? QStringLiteral(" Loaded.") : QStringLiteral(" Not Loaded.")));
}

void EntryLibraryWindow::ShowInPatchView() {
  const OpenLibrary* library = m_list.CurrentLibrary();
  if (library == nullptr || !displayInPatchView) return;
  std::vector<ListingRow> rows;
  // The rows are read as the grid shows them, so the listing follows the filter and the sort
  // order.
  for (int r = 0; r < m_model->rowCount(); ++r)
    rows.push_back({m_model->index(r, EntryLibraryModel::kNumber).data().toString().toStdString(),
                    m_model->index(r, EntryLibraryModel::kName).data().toString().toStdString()});
  displayInPatchView(windowTitle() + QStringLiteral(" - ") + QString::fromStdString(library->name), rows);
}

void EntryLibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; the drop itself uses only the first one.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void EntryLibraryWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the first dropped file is loaded.
  DropFile(urls.first().toLocalFile());
  event->acceptProposedAction();
}

void EntryLibraryWindow::resizeEvent(QResizeEvent* event) {
  // The library list may grow to three quarters of the window's height, but never less than its
  // minimum.
  m_libraries->setMaximumHeight(std::max(m_libraries->minimumHeight(), height() * 3 / 4));
  QWidget::resizeEvent(event);
}

void EntryLibraryWindow::closeEvent(QCloseEvent* event) {
  // Everything stays in memory: closing only hides the window.
  event->ignore();
  if (parentWidget()) parentWidget()->hide();
  hide();
}

}  // namespace patchora
