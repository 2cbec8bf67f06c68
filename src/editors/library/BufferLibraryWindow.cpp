/*
 * Runs the buffer library window: a folder browser, a grid over BufferLibraryModel, the contents
 * tree, a filter box and a status line. Edit commands act on SelectedEntries and wrap their
 * changes to the library between BeginStep and EndStep. Refresh then rebuilds the model, reselects
 * an entry and retitles the window, and AfterChange saves when Auto Save is on. File choices and
 * the save question go through the chooseLoadPath, chooseSavePath and askSave members set in the
 * constructor. Sending an entry also loads the sent messages into the edit buffer. Closing hides
 * the window, and the destructor remembers the folder shown in bf_lib.ini.
 */
#include "editors/library/BufferLibraryWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "kit/ClipboardWatch.h"
#include "kit/MenuTable.h"
#include "kit/SaveFileDialog.h"
#include "dialogs/FileNotSaved.h"
#include "dialogs/MessageWindow.h"
#include "transfer/QueueSendWindow.h"
#include "kit/Twips.h"
#include "core/SysexCodec.h"
#include "editors/library/BufferContentsTree.h"
#include "editors/library/BufferLibraryModel.h"
#include "files/RecordCheck.h"
#include "editors/library/GridRenameBox.h"
#include "editors/library/LibraryFolderBrowser.h"
#include "editors/library/RenameFileWindow.h"
#include "library/RememberedFolder.h"
#include "files/DataFiles.h"

namespace patchora {
namespace {

// The load dialog's filter; the drop handler accepts the same three extensions.
const QString kLoadFilter = QStringLiteral(
    "All Supported Files (*._bl *.rbf *.syx);;RS-Buffer Library (*._bl);;Single RS-Buffer(*.rbf);;Sysex File(*.syx);;"
    "All files (*)");
const QString kSaveFilter = QStringLiteral(" RS-Buffer Library (*._bl)");

// The messages an entry's send stores: everything but drum kit 1.
constexpr std::size_t kSentLength = kImageDrumKitsAt + kImageDrumKitSpan;  // 2376

}  // namespace

BufferLibraryWindow::BufferLibraryWindow(AppState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_model(new BufferLibraryModel(m_library, this)),
      m_grid(new QTableView(this)),
      m_tree(new BufferContentsTree(this)),
      m_filter(new QLineEdit(this)),
      m_status(new QLabel(this)),
      m_browser(new LibraryFolderBrowser(this)) {
  // Dropped files arrive through dragEnterEvent and dropEvent.
  setAcceptDrops(true);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  BuildMenus(bar);

  auto* filterRow = new QHBoxLayout;
  auto* filterLabel = new QLabel(QStringLiteral("Filter:"), this);
  m_filter->setObjectName(QStringLiteral("filterBox"));
  m_filter->setAccessibleName(QStringLiteral("Filter by name"));
  m_filter->setToolTip(QStringLiteral("Filter by name"));
  m_filter->setClearButtonEnabled(true);
  filterLabel->setBuddy(m_filter);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(m_filter);
  layout->addLayout(filterRow);

  m_grid->setObjectName(QStringLiteral("libraryGrid"));
  m_grid->setAccessibleName(QStringLiteral("Program List:"));
  m_grid->setModel(m_model);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(20);
  m_grid->horizontalHeader()->setStretchLastSection(false);
  // Column widths come from twips, plus padding on the position and name columns; the minimum
  // width below adds up the same four widths.
  m_grid->setColumnWidth(BufferLibraryModel::kPosition, TwipsToPixels(this, 390) + 8);
  m_grid->setColumnWidth(BufferLibraryModel::kName, TwipsToPixels(this, 1400) + 16);
  m_grid->setColumnWidth(BufferLibraryModel::kSend, TwipsToPixels(this, 510));
  m_grid->setColumnWidth(BufferLibraryModel::kIndicator, TwipsToPixels(this, 250));
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport's mouse events feed eventFilter, which swaps entries by dragging in the position
  // column.
  m_grid->viewport()->installEventFilter(this);
  m_grid->setMinimumWidth(TwipsToPixels(this, 390 + 1400 + 510 + 250) + 40);

  auto* gridSide = new QWidget(this);
  auto* gridLayout = new QVBoxLayout(gridSide);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  auto* listLabel = new QLabel(QStringLiteral("Program List:"), gridSide);
  listLabel->setBuddy(m_grid);
  gridLayout->addWidget(listLabel);
  gridLayout->addWidget(m_grid);
  auto* split = new QSplitter(this);
  split->addWidget(m_browser);
  split->addWidget(gridSide);
  split->addWidget(m_tree);
  layout->addWidget(split, 1);
  m_status->setObjectName(QStringLiteral("libraryStatus"));
  m_status->setAccessibleName(QStringLiteral("Status"));
  m_status->setFrameShape(QFrame::Panel);
  m_status->setFrameShadow(QFrame::Sunken);
  layout->addWidget(m_status);

  // The device ID is read when a rename happens, so it follows the current image.
  m_model->deviceId = [this] { return m_state.image().DeviceId; };
  m_model->renamed = [this](int entry) {
    // The tree is redrawn only when the renamed entry is the one it shows.
    if (entry == SelectedEntry()) m_tree->ShowEntry(m_library.Entry(static_cast<std::size_t>(entry)));
  };
  m_tree->renamed = [this](int node, const QString& name) { return RenameNode(node, name); };
  connect(m_browser, &LibraryFolderBrowser::folderChanged, this, [this](const QString& folder) { m_folder = folder; });
  connect(m_browser, &LibraryFolderBrowser::fileClicked, this, &BufferLibraryWindow::OpenListedFile);
  connect(m_browser, &LibraryFolderBrowser::fileDoubleClicked, this, &BufferLibraryWindow::RenameListedFile);
  connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The entry is remembered before the reset and reselected afterwards. If it no longer passes
    // the filter, SelectEntry clears the current cell.
    const int selected = SelectedEntry();
    m_model->SetFilter(text);
    SelectEntry(selected);
  });
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    const int entry = m_model->EntryAt(now.row());
    // Rows that map to no entry leave the tree as it was.
    if (entry >= 0) m_tree->ShowEntry(m_library.Entry(static_cast<std::size_t>(entry)));
  });
  // Copy, cut, delete and paste follow the selection and the clipboard as they change, so
  // their keys work whether or not the Edit menu was opened.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &BufferLibraryWindow::RefreshCommands);
  // Resets and row changes alter what is selected, and with it whether Copy, Cut and Delete are
  // enabled.
  connect(m_model, &QAbstractItemModel::modelReset, this, &BufferLibraryWindow::RefreshCommands);
  connect(m_model, &QAbstractItemModel::rowsInserted, this, &BufferLibraryWindow::RefreshCommands);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, &BufferLibraryWindow::RefreshCommands);
  WatchClipboard(this, m_state.clipboard, [this](ClipKind kind) {
    // Only the AllBuffer clipboard kind affects this window, which enables Paste Add.
    if (kind == ClipKind::AllBuffer) RefreshCommands();
  });
  RefreshCommands();
  connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // A click in the send column offers the send menu at that cell's centre.
    if (index.column() == BufferLibraryModel::kSend)
      OfferSend(m_model->EntryAt(index.row()), m_grid->viewport()->mapToGlobal(m_grid->visualRect(index).center()));
  });
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    RefreshEditMenu();
    // The grid's right-click menu is the Edit menu itself, brought up to date first.
    m_editMenu->popup(m_grid->viewport()->mapToGlobal(p));
  });

  // These three are plain function members, so other code can replace the dialogs.
  chooseLoadPath = [this](const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(this, title, folder, filter);
  };
  chooseSavePath = [this](const QString& title, const QString& filter, const QString& folder) {
    return AskSaveFile(this, title, filter, folder).path;
  };
  askSave = [this](const QString& text) {
    QApplication::beep();
    return QMessageBox::question(this, kBufferLibraryCaption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  // The folder shown at the end of the previous run; else the library folder of the data
  // folder. A missing or unreadable file or folder is ignored.
  QString start;
  // The remembered folder is read only when there is a data folder.
  if (!SettingsPath().isEmpty()) start = QString::fromStdString(ReadRememberedFolder(SettingsPath().toStdString()));
  if (start.isEmpty() || !QDir(start).exists()) start = m_state.dataFolder + QStringLiteral("/RS Buffer Library");
  // Without a data folder the browser gets no folder at all. If the start folder cannot be shown,
  // the data folder is used.
  if (!m_state.dataFolder.isEmpty() && !m_browser->SetFolder(start)) m_browser->SetFolder(m_state.dataFolder);
  UpdateCaption();
  resize(640, 480);
}

BufferLibraryWindow::~BufferLibraryWindow() {
  // The program ends: the folder shown is kept for the next start (errors are ignored).
  if (m_folder.isEmpty() || SettingsPath().isEmpty()) return;
  // Written only when a folder was shown and a settings path exists.
  WriteRememberedFolder(SettingsPath().toStdString(), m_folder.toStdString());
}

QString BufferLibraryWindow::SettingsPath() const {
  // Empty when no data folder is set, which turns off both reading and writing the remembered
  // folder.
  return m_state.dataFolder.isEmpty() ? QString() : m_state.dataFolder + QStringLiteral("/bf_lib.ini");
}

void BufferLibraryWindow::Remember(const QString& path) {
  // The chosen file's folder becomes both the remembered folder and the browser's folder.
  m_folder = QFileInfo(path).absolutePath();
  m_browser->SetFolder(m_folder);
}

void BufferLibraryWindow::BuildMenus(QMenuBar* bar) {
  const auto key = [](QKeyCombination k) { return QKeySequence(k); };
  // Shared by Copy, Cut and Delete: each is enabled only while the current cell maps to an entry.
  const auto selected = [this] { return SelectedEntry() >= 0; };
  m_menus = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&New"), .shortcut = key(Qt::CTRL | Qt::Key_N), .command = [this] { New(); }},
                {.text = QStringLiteral("&Load Library"), .shortcut = key(Qt::CTRL | Qt::Key_O),
                 .command = [this] { Load(); }},
                {.text = QStringLiteral("&Save Library As..."), .shortcut = key(Qt::CTRL | Qt::Key_A),
                 .command = [this] { SaveAs(); }},
                {.text = QStringLiteral("Save"), .shortcut = key(Qt::CTRL | Qt::Key_S), .command = [this] { Save(); }},
                {.text = QStringLiteral("Auto Save"), .command = [this] { m_autoSaveOn = !m_autoSaveOn; },
                 .checked = [this] { return m_autoSaveOn; }, .name = QStringLiteral("autoSave")},
                MenuSeparator(),
                {.text = QStringLiteral("&Exit"), .command = [this] { close(); }}}),
       Submenu(QStringLiteral("&Edit"),
               {{.text = QStringLiteral("&Undo"), .shortcut = key(Qt::CTRL | Qt::Key_Z), .command = [this] { Undo(); },
                 .name = QStringLiteral("libraryUndo")},
                {.text = QStringLiteral("&Redo"), .shortcut = key(Qt::CTRL | Qt::Key_Y), .command = [this] { Redo(); },
                 .name = QStringLiteral("libraryRedo")},
                MenuSeparator(),
                {.text = QStringLiteral("&Copy"), .shortcut = key(Qt::CTRL | Qt::Key_C), .command = [this] { Copy(); },
                 .enabled = selected},
                {.text = QStringLiteral("&Paste Add"), .shortcut = key(Qt::CTRL | Qt::Key_V),
                 .command = [this] { PasteAdd(); },
                 .enabled = [this] { return !m_state.clipboard.Empty(ClipKind::AllBuffer); }},
                {.text = QStringLiteral("C&ut"), .shortcut = key(Qt::CTRL | Qt::Key_X), .command = [this] { Cut(); },
                 .enabled = selected},
                {.text = QStringLiteral("&Delete"), .shortcut = key(Qt::SHIFT | Qt::Key_Delete),
                 .command = [this] { Delete(); }, .enabled = selected},
                MenuSeparator(),
                {.text = QStringLiteral("Receive and add Current Buffer"), .shortcut = key(Qt::CTRL | Qt::Key_R),
                 .command = [this] { ReceiveAndAdd(); }},
                {.text = QStringLiteral("Sort"), .command = [this] { Sort(); }}},
               QStringLiteral("libraryEditMenu"))});
  // Actions and the Edit menu are looked up by the names given in the table above.
  m_autoSave = m_menus->action(QStringLiteral("autoSave"));
  m_undo = m_menus->action(QStringLiteral("libraryUndo"));
  m_redo = m_menus->action(QStringLiteral("libraryRedo"));
  m_editMenu = m_menus->menu(QStringLiteral("libraryEditMenu"));
  // The Edit menu shows whether there is anything to undo; the keys always reach the
  // commands, which do nothing then.
  connect(m_editMenu, &QMenu::aboutToShow, this, &BufferLibraryWindow::RefreshEditMenu);
  connect(m_editMenu, &QMenu::aboutToHide, this, [this] {
    // Re-enabled on close so Ctrl+Z and Ctrl+Y keep reaching Undo and Redo.
    m_undo->setEnabled(true);
    m_redo->setEnabled(true);
  });
}

void BufferLibraryWindow::RefreshEditMenu() {
  m_undo->setEnabled(m_library.CanUndo());
  m_redo->setEnabled(m_library.CanRedo());
  RefreshCommands();
}

void BufferLibraryWindow::RefreshCommands() { m_menus->Refresh(); }

QString BufferLibraryWindow::Folder() const {
  // Folders are tried in order: the library file's own folder, then the remembered folder if it
  // exists, then "RS Buffer Library" in the data folder, then the data folder itself.
  if (!m_library.Path().empty()) return QFileInfo(QString::fromStdString(m_library.Path())).absolutePath();
  if (!m_folder.isEmpty() && QDir(m_folder).exists()) return m_folder;
  const QString folder = m_state.dataFolder + QStringLiteral("/RS Buffer Library");
  return QDir(folder).exists() ? folder : m_state.dataFolder;
}

void BufferLibraryWindow::UpdateCaption() {
  setWindowTitle(m_library.Path().empty()
                     ? kBufferLibraryCaption
                     : kBufferLibraryCaption + QStringLiteral(" - ") + QString::fromStdString(m_library.Path()));
}

// Gives -1 when there is no current cell.
int BufferLibraryWindow::SelectedEntry() const { return m_model->EntryAt(m_grid->currentIndex().row()); }

std::vector<int> BufferLibraryWindow::SelectedEntries() const {
  std::vector<int> entries;
  for (const QModelIndex& row : m_grid->selectionModel()->selectedRows()) {
    const int entry = m_model->EntryAt(row.row());
    if (entry >= 0) entries.push_back(entry);
  }
  // With no selected rows, the current entry stands in. The result is sorted ascending, which
  // Delete relies on.
  if (entries.empty() && SelectedEntry() >= 0) entries.push_back(SelectedEntry());
  std::sort(entries.begin(), entries.end());
  return entries;
}

void BufferLibraryWindow::SelectEntry(int entry) {
  const int row = m_model->RowOf(entry);
  if (row < 0) {
    // An entry that is not shown (including -1) clears the current cell and leaves the tree's
    // texts.
    m_grid->setCurrentIndex({});
    return;
  }
  m_grid->setCurrentIndex(m_model->index(row, BufferLibraryModel::kName));
  m_grid->scrollTo(m_grid->currentIndex());
  m_tree->ShowEntry(m_library.Entry(static_cast<std::size_t>(entry)));
}

void BufferLibraryWindow::Refresh(int selectEntry) {
  m_model->Reset();
  SelectEntry(selectEntry);
  UpdateCaption();
}

void BufferLibraryWindow::AskToSave() {
  // Saves only if the list is modified, askSave is set and the answer is Ok. Cancel does not stop
  // the caller.
  if (m_library.Modified() && askSave && askSave(QStringLiteral("Save? ") + windowTitle())) Save();
}

void BufferLibraryWindow::AfterChange() {
  if (m_autoSaveOn) Save();
}

void BufferLibraryWindow::New() {
  AskToSave();
  m_library.New();
  Refresh(-1);
  // A new list asks for its file name at once.
  Save();
}

void BufferLibraryWindow::Load() {
  // Commands do nothing while the grid's rename box is open.
  if (RenameBoxOpen(m_grid)) return;
  AskToSave();
  const QString path = chooseLoadPath(QStringLiteral("Load RS-Buffer Library"), kLoadFilter, Folder());
  if (path.isEmpty()) return;
  Remember(path);
  LoadFile(path);
}

void BufferLibraryWindow::LoadFile(const QString& path) {
  const int selected = SelectedEntry();
  std::string refusal;
  // The current entry is passed to the library, which uses it when inserting loaded entries.
  switch (m_library.LoadFile(path.toStdString(), selected, &refusal)) {
    case BufferLoad::NothingLoaded: ShowMessage(QStringLiteral("Nothing Loaded!"), true, this); return;
    case BufferLoad::Refused:
      ShowMessage(QString::fromStdString(NotLoadedMessage(path.toStdString(), refusal)), true, this);
      return;
    // After an insert, the entry past the old selection is selected, or entry 0 when none was:
    // selected 4 gives 5.
    case BufferLoad::Inserted: Refresh(selected < 0 ? 0 : selected + 1); return;
    case BufferLoad::Replaced: Refresh(m_library.Empty() ? -1 : 0); return;
  }
}

bool BufferLibraryWindow::Save() {
  // A path that IsLibraryPath rejects, such as that of a loaded .syx or .rbf, goes to SaveAs
  // instead.
  if (!IsLibraryPath(m_library.Path())) return SaveAs();
  if (m_library.Save()) {
    // Refreshes the browser so the written file appears in its list.
    m_browser->Refresh();
    return true;
  }
  ShowMessage(FileNotSavedText(QString::fromStdString(m_library.Path())), true, this);
  return false;
}

bool BufferLibraryWindow::SaveAs() {
  // A name that does not end in "_bl" brings the dialog back.
  for (;;) {
    const QString path = chooseSavePath(QStringLiteral("Save RS-Buffer Library"), kSaveFilter, Folder());
    if (path.isEmpty()) return false;
    // A rejected name reopens the dialog; only cancelling (an empty path) or a failed write leaves
    // the loop with false.
    if (!IsLibraryPath(path.toStdString())) continue;
    Remember(path);
    if (!m_library.SaveAs(path.toStdString())) {
      ShowMessage(FileNotSavedText(path), true, this);
      return false;
    }
    UpdateCaption();
    m_browser->Refresh();
    return true;
  }
}

void BufferLibraryWindow::OpenListedFile(const QString& path) {
  AskToSave();
  const QFileInfo info(path);
  // The status line shows the file's date and size before loading, even if the load is then
  // refused.
  m_status->setText(QStringLiteral(" ") + QLocale::system().toString(info.lastModified(), QLocale::ShortFormat) +
                    QStringLiteral("  Size: ") + QString::number(info.size()) + QStringLiteral(" bytes"));
  LoadFile(path);
  // The list now is the file's (a file of a length that is no list leaves the list and its
  // file as they were, so a later save cannot write the old list over it).
}

void BufferLibraryWindow::RenameListedFile(const QString& path) {
  auto* window = new RenameFileWindow(path, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &QDialog::accepted, this, [this, window, path] {
    const QString renamed = window->renamedPath();
    // Paths are compared as absolute, so renaming the library's own file points later saves at the
    // new name.
    if (QFileInfo(QString::fromStdString(m_library.Path())).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
      m_library.Moved(renamed.toStdString());
    m_browser->Refresh();
    UpdateCaption();
  });
  window->open();
}

void BufferLibraryWindow::Copy() {
  if (RenameBoxOpen(m_grid)) return;
  std::vector<ByteString> images;
  for (int entry : SelectedEntries()) images.push_back(m_library.Entry(static_cast<std::size_t>(entry)));
  // An empty selection leaves the clipboard untouched.
  if (!images.empty()) m_state.clipboard.Replace(ClipKind::AllBuffer, images);
}

void BufferLibraryWindow::PasteAdd() {
  if (RenameBoxOpen(m_grid)) return;
  const auto& images = m_state.clipboard.List(ClipKind::AllBuffer);
  if (images.empty()) return;
  int selected = SelectedEntry();
  m_library.BeginStep();
  for (const ByteString& image : images) {
    m_library.PasteAdd(image, selected);
    // The insert position moves on by one per image. With selected 2 and three images, Refresh
    // selects entry 5; -1 stays -1.
    if (selected >= 0) ++selected;
  }
  // The whole paste is one step of the library.
  m_library.EndStep();
  Refresh(selected);
  AfterChange();
}

void BufferLibraryWindow::Cut() {
  if (RenameBoxOpen(m_grid)) return;
  // The clipboard gets the entries before they are removed.
  Copy();
  Delete();
}

void BufferLibraryWindow::Delete() {
  if (RenameBoxOpen(m_grid)) return;
  const std::vector<int> entries = SelectedEntries();
  if (entries.empty()) return;
  m_library.BeginStep();
  // Removes from the highest number down, so lower numbers stay valid: entries {2, 5} remove 5 and
  // then 2.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) m_library.Remove(*it, 1);
  m_library.EndStep();
  // Selects where the first removed entry was, clamped to the last entry. An emptied library gives
  // -1.
  Refresh(std::min(entries.front(), static_cast<int>(m_library.Size()) - 1));
  AfterChange();
}

void BufferLibraryWindow::Undo() {
  if (RenameBoxOpen(m_grid)) return;
  const int selected = SelectedEntry();
  // When there is nothing to undo, nothing is refreshed or auto-saved.
  if (!m_library.Undo()) return;
  Refresh(std::min(selected, static_cast<int>(m_library.Size()) - 1));
  AfterChange();
}

void BufferLibraryWindow::Redo() {
  if (RenameBoxOpen(m_grid)) return;
  const int selected = SelectedEntry();
  if (!m_library.Redo()) return;
  Refresh(std::min(selected, static_cast<int>(m_library.Size()) - 1));
  AfterChange();
}

void BufferLibraryWindow::ReceiveAndAdd() {
  // The receive hook runs only if set; the image below is built from m_state.image() either way.
  if (m_state.link.receiveAllBuffer) m_state.link.receiveAllBuffer();
  ByteString image = BuildFileImage(m_state.image(), "rbf");
  // A short image is refused and its length shown, and nothing is added.
  if (image.size() != kBufferImageLength) {
    ShowMessage(QStringLiteral("Data incomplete.") + kMessageLineBreak + QStringLiteral("(%1)").arg(image.size()), true,
                this);
    return;
  }
  const int selected = SelectedEntry();
  m_library.PasteAdd(std::move(image), selected);
  // The new entry's expected number is selected: the one after the old selection, or 0 when there
  // was none.
  Refresh(selected < 0 ? 0 : selected + 1);
  AfterChange();
}

void BufferLibraryWindow::Sort() {
  // The wait cursor stays until the sort and redraw are done.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_library.Sort();
  Refresh(m_library.Empty() ? -1 : 0);
  QApplication::restoreOverrideCursor();
}

bool BufferLibraryWindow::RenameNode(int node, const QString& name) {
  const int entry = SelectedEntry();
  // False on no current entry or a refused rename, which makes the tree restore its label.
  if (entry < 0 || !m_library.RenameNode(entry, node, name.toStdString(), m_state.image().DeviceId)) return false;
  const int row = m_model->RowOf(entry);
  emit m_model->dataChanged(m_model->index(row, BufferLibraryModel::kName), m_model->index(row, BufferLibraryModel::kName));
  // Redraws the tree, which also stores the new labels as the ones to restore.
  m_tree->ShowEntry(m_library.Entry(static_cast<std::size_t>(entry)));
  return true;
}

void BufferLibraryWindow::OfferSend(int entry, const QPoint& where) {
  if (entry < 0) return;
  QMenu menu(this);
  const QString name = QString::fromStdString(m_library.Name(static_cast<std::size_t>(entry)));
  // The table lives until exec returns and is then freed with the menu on the stack.
  std::unique_ptr<MenuTable> table(MenuTable::Build(
      &menu, this, {{.text = QStringLiteral("&Send ") + name + QStringLiteral(" To RS"), .command = [this, entry] {
                       SendEntry(entry);
                     }}}));
  menu.exec(where);
}

SendQueue BufferLibraryWindow::SendStrings(const ByteString& image) {
  SendQueue queue;
  // An image of the wrong length gives an empty queue.
  if (image.size() != kBufferImageLength) return queue;
  const auto piece = [&image](std::size_t from, std::size_t to) {
    return ByteString(image.begin() + static_cast<std::ptrdiff_t>(from), image.begin() + static_cast<std::ptrdiff_t>(to));
  };
  queue.Push(piece(kImageCommonAt, kImagePartsAt));
  queue.Push(piece(kImagePartsAt, kImageTonesAt));
  queue.Push(piece(kImageTonesAt, kImageDrumKitsAt));
  // The last piece ends at kSentLength, one drum-kit span past kImageDrumKitsAt, so the image
  // beyond it is not sent.
  queue.Push(piece(kImageDrumKitsAt, kSentLength));
  return queue;
}

void BufferLibraryWindow::SendEntry(int entry) {
  // Nothing is sent without a clock or for an entry number outside the library.
  if (entry < 0 || entry >= static_cast<int>(m_library.Size()) || m_state.clock == nullptr) return;
  const ByteString image = m_library.Entry(static_cast<std::size_t>(entry));
  // The entry is read anew here, so a read that no longer gives a full image stops the send with a
  // message.
  if (image.size() != kBufferImageLength) {
    ShowMessage(QStringLiteral("The library's file can no longer be read; nothing was sent."), true, this);
    return;
  }
  OpenQuickSendWindow(SendStrings(image), *m_state.clock, m_state.Output(), this, [this, image] {
    // The instrument now holds what went out: the edit buffer takes the same messages, as one
    // undo step whose undo sends the blocks it replaced back.
    const ByteString sent(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kSentLength));
    constexpr std::string_view kWhat = "RS-Buffer from the library";
    const LoadStep step(m_state.model, kWhat);
    for (const ByteString& message : SplitSysex(sent)) {
      const Dt1Message dt1 = ParseDt1(message);
      // Only messages that parse as DT1, start at offset 0 and fill a whole block are loaded; the
      // others are skipped.
      if (dt1.ok() && dt1.location.offset == 0 && dt1.data.size() == BlockSize(dt1.location.block))
        m_state.model.LoadBlock(dt1.location.block, dt1.data, this, kWhat);
    }
  }, m_state.verification);
}

bool BufferLibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the grid's viewport is handled here; every other object goes straight to the base class.
  if (watched != m_grid->viewport()) return QWidget::eventFilter(watched, event);
  // Swap by dragging in the position column.
  const auto at = [this](QEvent* e) { return m_grid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()); };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const QModelIndex index = at(event);
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A drag starts only with the left button in the position column on a shown row; anything
      // else sets -1, and moves and releases are then ignored.
      m_dragFrom = mouse->button() == Qt::LeftButton && index.column() == BufferLibraryModel::kPosition
                       ? m_model->EntryAt(index.row())
                       : -1;
      if (m_dragFrom >= 0) m_grid->viewport()->setCursor(Qt::SizeVerCursor);
      break;
    }
    case QEvent::MouseMove: {
      if (m_dragFrom < 0) break;
      const QModelIndex index = at(event);
      const int over = m_model->EntryAt(index.row());
      if (index.column() == BufferLibraryModel::kPosition && over >= 0) {
        // Shows "<from> <-> <to>" while over a position cell; anywhere else the status line is
        // cleared.
        m_status->setText(QStringLiteral(" ") + QString::fromStdString(m_library.Name(static_cast<std::size_t>(m_dragFrom))) +
                          QStringLiteral(" <-> ") + QString::fromStdString(m_library.Name(static_cast<std::size_t>(over))));
      } else {
        m_status->clear();
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (m_dragFrom < 0) break;
      const QModelIndex index = at(event);
      const int to = m_model->EntryAt(index.row());
      // The drag ends on every release, wherever the button is let go.
      const int from = std::exchange(m_dragFrom, -1);
      m_grid->viewport()->unsetCursor();
      m_status->clear();
      // Only a release in the position column with a swap the library accepts redraws and selects
      // the target entry.
      if (index.column() == BufferLibraryModel::kPosition && m_library.Swap(from, to)) Refresh(to);
      break;
    }
    default: break;
  }
  // Every path passes the event on, so the view still selects and edits as usual.
  return QWidget::eventFilter(watched, event);
}

void BufferLibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted here; dropEvent then checks the extension.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BufferLibraryWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the first dropped file is used, and its extension is compared without regard to case.
  const QString path = urls.first().toLocalFile();
  const QString lower = path.toLower();
  if (lower.endsWith(QStringLiteral(".syx")) || lower.endsWith(QStringLiteral("._bl")) ||
      lower.endsWith(QStringLiteral(".rbf"))) {
    LoadFile(path);
    event->acceptProposedAction();
  }
}

void BufferLibraryWindow::closeEvent(QCloseEvent* event) {
  // The list lives as long as the program: closing only hides the window.
  event->ignore();
  if (parentWidget()) parentWidget()->hide();
  hide();
}

}  // namespace patchora
