/*
 * Builds the main window around an MDI area of editor windows, with the menu bar, tool bar, part
 * tabs, status panels, and docks for the bank grids and the mixer. Editors come from the registry
 * handed to the constructor: editorWindow makes each on first use and caches it by id for the
 * program's life, and the help page is found again through that id as object name. Changes of the
 * edit model reach OnModelChange, which refreshes the undo items, part tabs and grid rows. Keys
 * pressed in the tool bar, part tabs and grids pass through eventFilter, which gives player keys
 * to keyPressed and keyReleased.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/AboutWindow.h"
#include "kit/AreaFit.h"
#include "kit/EmptyAreaHint.h"
#include "app/GridPanel.h"
#include "dialogs/HelpWindow.h"
#include "kit/KeyCodes.h"
#include "kit/MenuTable.h"
#include "kit/Theme.h"
#include "dialogs/MessageWindow.h"
#include "kit/PartTabs.h"
#include "kit/ScreenFit.h"
#include "app/EditorMenus.h"
#include "app/EditorTable.h"
#include "app/SoundTools.h"
#include "app/WindowUndoKeys.h"
#include "app/UnsavedWork.h"
#include "files/DataFileKinds.h"

namespace patchora {

namespace {
const QString kOffLine = QStringLiteral("OFF-LINE");
}  // namespace

MainWindow::MainWindow(AppState& state, EditorRegistry editors, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_area(new QMdiArea(this)), m_registry(std::move(editors)) {
  setObjectName(QStringLiteral("AMAIN"));
  setWindowTitle(kApplicationTitle);
  setAcceptDrops(true);
  // Set again on every palette change in changeEvent, so the area follows the theme.
  m_area->setBackground(ThemeColourOf(ThemeColour::Workspace));
  // Editors keep their natural size; an area smaller than they are scrolls to them.
  m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A control that takes the focus (by Tab, or from a screen reader) is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ScrollIntoView(now); });
  setCentralWidget(m_area);
  // Editors open whole in the area, also when the mixer or the bank panel takes its room.
  KeepFramesInArea(*m_area);
  new EmptyAreaHint(m_area);
  // Made before the menus, whose Edit commands and enabled checks call into it.
  m_soundTools = new SoundTools(m_state, *this);
  // BuildMenus must come before BuildToolBar, which puts on the bar the m_backUp and m_restore
  // actions that BuildMenus looks up in the menu table.
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  BuildGridPanel();
  // Observed only now, because OnModelChange dereferences m_tabs and m_grid, which the steps above
  // create.
  m_modelWatch = m_state.model.Observe([this](const Change& change) { OnModelChange(change); });
  // The first size is a share of the screen; the placement file gives the last one afterwards.
  setGeometry(FirstWindowGeometry(AvailableScreenArea(*this)));
}

void MainWindow::BuildMenus() {
  // The main window's keys work wherever the focus is inside it.
  constexpr KeyScope kHere = KeyScope::TopWindow;
  // The registry's own View items come first; the grid and receive/transmit items are appended
  // after them.
  std::vector<MenuItem> view = ViewMenuItems();
  // Until the editors' bank menus exist, the grids are reached from here.
  view.push_back(MenuSeparator());
  const struct {
    const char* text;
    int mode;
  } grids[] = {{"Performance Bank", kModePerformanceGrid}, {"Tone Banks", kModeToneGrid}, {"Drum Kits", kModeDrumGrid}};
  // Each command captures its own mode by value, so each item switches to its own grid.
  for (const auto& g : grids)
    view.push_back({.text = QString::fromLatin1(g.text), .command = [this, mode = g.mode] { SwitchMode(mode); }});
  // Likewise the receive and transmit windows, until the editors' own items open them.
  view.push_back(MenuSeparator());
  // These items only emit signals; whoever connects to receiveRequested and transmitRequested
  // opens the windows.
  view.push_back({.text = QStringLiteral("Receive RS Data"), .command = [this] { emit receiveRequested(); },
                  .name = QStringLiteral("receiveAction")});
  view.push_back({.text = QStringLiteral("Transmit RS Data"), .command = [this] { emit transmitRequested(); },
                  .name = QStringLiteral("transmitAction")});

  // Items given a .name can be fetched from the table afterwards by that name, as the lines after
  // this call do, so a name changed here must change there too.
  MenuTable* table = MenuTable::Build(
      menuBar(), this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Load  RS Data File"), .command = [this] { emit loadRsFileRequested(); }},
                {.text = QStringLiteral("&Save  RS Data File"), .command = [this] { emit saveRsFileRequested(); }},
                MenuSeparator(),
                // The whole instrument in one step each way; the tool bar offers the same two.
                {.text = QStringLiteral("&Back Up Instrument..."), .command = [this] { emit backUpRequested(); },
                 .name = QStringLiteral("backUpAction")},
                {.text = QStringLiteral("&Restore Instrument..."), .command = [this] { emit restoreRequested(); },
                 .name = QStringLiteral("restoreAction")},
                {.text = QStringLiteral("S&ync with Instrument..."),
                 .command = IfAvailable(*this, kSyncEditor, [this] { ShowEditorWindow(kSyncEditor); }),
                 .name = QStringLiteral("syncAction")},
                MenuSeparator(),
                {.text = kBufferLibraryCaption,
                 .command = IfAvailable(*this, kBufferLibrary, [this] { ShowEditorWindow(kBufferLibrary); }),
                 .name = QStringLiteral("bufferLibraryAction")},
                MenuSeparator(),
                {.text = QStringLiteral("Patch Viewer"), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
                 .command = IfAvailable(*this, kPatchViewer, [this] { ShowEditor(editorWindow(kPatchViewer)); }),
                 .keys = kHere, .name = QStringLiteral("patchViewerAction")},
                MenuSeparator(),
                {.text = QStringLiteral("Se&ttings..."), .command = [this] { emit settingsRequested(); },
                 .name = QStringLiteral("settingsAction")},
                MenuSeparator(),
                {.text = QStringLiteral("&Exit"), .command = [this] { close(); }}}),
       Submenu(QStringLiteral("&Edit"),
               {{.text = QStringLiteral("Undo"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
                 .command = [this] { UndoEdit(); }, .enabled = [this] { return m_state.model.CanUndo(); },
                 .keys = kHere, .name = QStringLiteral("undoAction")},
                {.text = QStringLiteral("Redo"), .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                 .command = [this] { RedoEdit(); }, .enabled = [this] { return m_state.model.CanRedo(); },
                 .keys = kHere, .name = QStringLiteral("redoAction"), .moreKeys = {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
                MenuSeparator(),
                {.text = QStringLiteral("&Copy"),
                 .command =
                     [this] {
                       // The librarian's window openers are optional: an empty one leaves Copy,
                       // and Paste below, doing nothing.
                       if (m_registry.librarian().openCopyWindow) m_registry.librarian().openCopyWindow(m_state, this);
                     },
                 .name = QStringLiteral("copyAction")},
                {.text = QStringLiteral("&Paste"),
                 .command =
                     [this] {
                       // Paste also passes m_mfxTarget, which Copy does not.
                       if (m_registry.librarian().openPasteWindow)
                         m_registry.librarian().openPasteWindow(m_state, m_mfxTarget, this);
                     },
                 .name = QStringLiteral("pasteAction")},
                MenuSeparator(),
                {.text = QStringLiteral("Compare..."),
                 .command = IfAvailable(*this, kCompareEditor, [this] { ShowEditorWindow(kCompareEditor); }),
                 .name = QStringLiteral("compareAction")},
                // Mutate, Morph and Compare A/B for the sound of the editor in front; its own
                // Edit menu shows the same keys.
                MenuSeparator(),
                {.text = QStringLiteral("&Mutate..."), .shortcut = QKeySequence(kMutateKey),
                 .command = [this] { MutateActiveSound(); }, .enabled = [this] { return HasActiveSound(); },
                 .keys = kHere, .name = QStringLiteral("mutateAction")},
                {.text = QStringLiteral("M&orph..."), .command = [this] { MorphActiveSound(); },
                 .enabled = [this] { return HasActiveSound(); }, .keys = kHere, .name = QStringLiteral("morphAction")},
                {.text = QStringLiteral("Compare &A/B"), .shortcut = QKeySequence(kCompareABKey),
                 .command = [this] { CompareActiveSound(); },
                 .enabled = [this] { return HasActiveSound() || m_soundTools->InB(); },
                 .checked = [this] { return m_soundTools->InB(); }, .keys = kHere,
                 .name = QStringLiteral("compareABAction")},
                {.text = QStringLiteral("A/B &Stored Sound..."),
                 .command = [this] { m_soundTools->OpenStoredSound(m_soundTools->ActiveEditor()); },
                 .enabled = [this] { return HasActiveSound(); }, .keys = kHere,
                 .name = QStringLiteral("storedSoundAction")}}),
       {.text = QStringLiteral("&Midi Setup "), .command = [this] { emit midiSetupRequested(); },
        .name = QStringLiteral("midiSetupAction")},
       Submenu(QStringLiteral("&View"), std::move(view)),
       Submenu(QStringLiteral("&Settings"),
               {{.text = QStringLiteral("&Library Folders..."),
                 .command = IfAvailable(*this, kLibraryFolders, [this] { ShowEditorWindow(kLibraryFolders); }),
                 .name = QStringLiteral("libraryFoldersAction")}}),
       {.text = QStringLiteral("MIXER"), .command = IfAvailable(*this, kMixerPanel, [this] { ToggleMixer(); }),
        .name = QStringLiteral("mixerAction")},
       Submenu(QStringLiteral("&Window"), WindowMenuItems(), QStringLiteral("windowMenu")),
       Submenu(QStringLiteral("&Help"),
               {{.text = QStringLiteral("Help Contents"), .shortcut = QKeySequence(Qt::Key_F1),
                 .command = [this] { ShowHelp(); }, .keys = kHere},
                {.text = QStringLiteral("About"), .command = [this] { ShowAbout(); }}})});
  // RefreshUndoActions dereferences m_undo and m_redo, so both are fetched before it first runs.
  m_undo = table->action(QStringLiteral("undoAction"));
  m_redo = table->action(QStringLiteral("redoAction"));
  RefreshUndoActions();
  ServeUndoKeysEverywhere(*this, *m_undo, *m_redo);
  m_backUp = table->action(QStringLiteral("backUpAction"));
  // These icon texts and tool tips are what the tool bar shows, since BuildToolBar adds these same
  // actions to it.
  m_backUp->setIconText(QStringLiteral("Back Up"));
  m_backUp->setToolTip(QStringLiteral("Receive everything the instrument holds and save it as one SysEx backup file"));
  m_restore = table->action(QStringLiteral("restoreAction"));
  m_restore->setIconText(QStringLiteral("Restore"));
  m_restore->setToolTip(QStringLiteral("Load a SysEx backup file and send all of it to the instrument"));
  // The recent-files submenu goes into the File menu just above the buffer library item.
  BuildRecentFilesMenu(table->action(QStringLiteral("bufferLibraryAction")));
  BuildOpenWindowList(table->menu(QStringLiteral("windowMenu")));
}

void MainWindow::BuildRecentFilesMenu(QAction* before) {
  // Filled each time it opens, so it is no table: the kinds, each headed by its caption, then
  // their files.
  QMenu* file = nullptr;
  // The File menu is found as the QMenu that holds `before`; when no menu holds it, no
  // recent-files menu is made.
  for (QObject* holder : before->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) file = menu;
  if (file == nullptr) return;
  m_recent = new QMenu(QStringLiteral("Recent &Files"), file);
  m_recent->setObjectName(QStringLiteral("recentFilesMenu"));
  // insertMenu and then insertSeparator, both before `before`, give the order Recent Files,
  // separator, buffer library item.
  file->insertMenu(before, m_recent);
  file->insertSeparator(before);
  // Rebuilt on each opening from the optional recentFiles callback: one section per kind's caption
  // with its paths below it. With no callback or no kinds there is one disabled "No files yet"
  // item, while a kind whose path list is empty still gets its section heading.
  connect(m_recent, &QMenu::aboutToShow, this, [this] {
    m_recent->clear();
    const auto kinds = recentFiles ? recentFiles() : std::vector<std::pair<QString, QStringList>>{};
    for (const auto& [caption, paths] : kinds) {
      m_recent->addSection(caption);
      for (const QString& path : paths) {
        QAction* open = m_recent->addAction(QDir::toNativeSeparators(path));
        // A recent file opens through the drop path, so it gets the same undo step and panel 4
        // status as a dropped file.
        connect(open, &QAction::triggered, this, [this, path] { LoadDroppedFile(path); });
      }
    }
    if (kinds.empty()) m_recent->addAction(QStringLiteral("No files yet"))->setEnabled(false);
  });
}

void MainWindow::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Parts"));
  bar->setObjectName(QStringLiteral("toolBar"));
  bar->setMovable(false);
  // The bar's own button for the tools that do not fit: a screen reader names it too.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QStringLiteral("More tools"));
  // The mode buttons, in the tool bar's order, from the editor registry.
  for (const QString& id : {kPerformanceEditor, kToneOverview, kDrumKitEditor, kSystemEditor}) {
    const EditorEntry* e = m_registry.Find(id);
    if (e == nullptr || e->toolButton.isEmpty()) continue;
    QAction* a = bar->addAction(e->toolButton);
    a->setObjectName(QStringLiteral("mode%1").arg(e->mode));
    a->setEnabled(e->available());
    a->setToolTip(e->available() ? e->toolTip : kNotAvailableYet);
    connect(a, &QAction::triggered, this, [this, mode = e->mode] { SwitchMode(mode); });
  }
  bar->addSeparator();
  // The same QAction objects as the File menu items, so menu and bar share one command and one
  // enabled state.
  bar->addAction(m_backUp);
  bar->addAction(m_restore);
  bar->addSeparator();
  m_tabs = new PartTabs(bar);
  bar->addWidget(m_tabs);
  connect(m_tabs, &PartTabs::partClicked, this, &MainWindow::SelectPart);
  bar->addSeparator();
  // The catalogue's search: Return shows the Find window with the results.
  if (const EditorEntry* find = m_registry.Find(kFindWindow); find != nullptr && find->available()) {
    m_findField = new QLineEdit(bar);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_findField->setAccessibleName(QStringLiteral("Find sounds"));
    m_findField->setPlaceholderText(QStringLiteral("Find sounds"));
    m_findField->setClearButtonEnabled(true);
    m_findField->setMaximumWidth(180);
    bar->addWidget(m_findField);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { ShowFind(m_findField->text()); });
    bar->addSeparator();
  }
  auto* picture = new QLabel(bar);
  picture->setPixmap(QIcon(QStringLiteral(":/patchora/patchora.svg")).pixmap(28, 28));
  bar->addWidget(picture);
  // The filter sees key presses here, so player keys typed while the bar or the tabs have focus
  // reach keyPressed.
  bar->installEventFilter(this);
  m_tabs->installEventFilter(this);
  // The tabs start on the image's current part; later changes of the current part arrive through
  // OnModelChange.
  m_tabs->SetSelected(m_state.image().Current.CurrentPart);
}

void MainWindow::BuildStatusBar() {
  // Labels are stored from index 0 but named and addressed from 1, so statusPanel1 is m_panels[0]
  // and SetStatus(1, ...) writes to it.
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("statusPanel%1").arg(i + 1));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The fourth panel (i == 3) is wider and is the only one with stretch 1, so it takes the bar's
    // spare width; LoadDroppedFile writes its status there.
    label->setMinimumWidth(i == 3 ? 320 : 140);
    statusBar()->addWidget(label, i == 3 ? 1 : 0);
    m_panels[static_cast<std::size_t>(i)] = label;
  }
  // Panel 1 starts out showing OFF-LINE.
  SetStatus(1, kOffLine);
}

void MainWindow::BuildGridPanel() {
  m_grid = new GridPanel(m_state, this);
  // Bank grid menus are installed only when the librarian provides the hook.
  if (m_registry.librarian().installBankGridMenus) m_registry.librarian().installBankGridMenus(m_state, *m_grid);
  m_gridDock = new QDockWidget(QStringLiteral("Banks"), this);
  m_gridDock->setObjectName(QStringLiteral("gridDock"));
  // Closable only, so the dock can be neither moved nor floated.
  m_gridDock->setFeatures(QDockWidget::DockWidgetClosable);
  m_gridDock->setWidget(m_grid);
  addDockWidget(Qt::LeftDockWidgetArea, m_gridDock);
  m_gridDock->hide();
  // All four grid views get the key filter, so typed characters go to the player instead of the
  // grids.
  for (GridKind kind : {GridKind::Performance, GridKind::Tone, GridKind::Drum, GridKind::Organizer})
    m_grid->view(kind)->installEventFilter(this);
  // A newly chosen performance changes every part, so all kPartCount tabs are refreshed; the
  // chosen row itself is not used.
  connect(m_grid, &GridPanel::performanceChosen, this, [this] {
    for (int p = 0; p < kPartCount; ++p) RefreshPartTab(p);
  });
}

std::vector<MenuItem> MainWindow::ViewMenuItems() {
  std::vector<MenuItem> items;
  for (const EditorEntry& e : m_registry.entries()) {
    // Entries with no menu text are left out of the View menu.
    if (e.menuText.isEmpty()) continue;
    MenuItem item{.text = e.menuText, .shortcut = e.shortcut, .keys = KeyScope::TopWindow,
                  .name = QStringLiteral("view_") + e.id};
    // Available entries get a command: one without a mode (mode < 0) shows its window and makes
    // its frame active, the others switch mode; an unavailable entry keeps an item with no
    // command.
    if (e.available() && e.mode < 0) {
      // A window without a mode of its own is shown where it is and made active.
      item.command = [this, id = e.id] {
        QWidget* w = editorWindow(id);
        ShowEditor(w);
        // The editor's parent is the QMdiSubWindow frame that editorWindow added it to.
        if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) m_area->setActiveSubWindow(sub);
      };
    } else if (e.available()) {
      item.command = [this, mode = e.mode] { SwitchMode(mode); };
    }
    items.push_back(std::move(item));
  }
  return items;
}

void MainWindow::ToggleMixer() {
  // The mixer is made on the first call only; a missing or unavailable entry, or a factory that
  // returns null, leaves m_mixer null, so the next call tries again.
  if (m_mixer == nullptr) {
    const EditorEntry* e = m_registry.Find(kMixerPanel);
    if (e == nullptr || !e->available()) return;
    EditorContext context{m_state, *this};
    m_mixer = e->factory(context);
    if (m_mixer == nullptr) return;
    m_mixer->setObjectName(kMixerPanel);
    m_mixerDock = new QDockWidget(e->caption, this);
    m_mixerDock->setObjectName(QStringLiteral("mixerDock"));
    // With no dock features and an empty title widget, the dock cannot be closed, moved or floated
    // and shows no title bar.
    m_mixerDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_mixerDock->setTitleBarWidget(new QWidget(m_mixerDock));
    m_mixerDock->setWidget(m_mixer);
    addDockWidget(Qt::TopDockWidgetArea, m_mixerDock);
    // Created hidden so that the toggle below shows it: on the first call isHidden() is true and
    // setVisible(true) follows, and the next call hides it again.
    m_mixerDock->hide();
  }
  m_mixerDock->setVisible(m_mixerDock->isHidden());
}

void MainWindow::ShowFind(const QString& text) {
  QWidget* w = editorWindow(kFindWindow);
  if (w == nullptr) return;
  ShowEditor(w);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) m_area->setActiveSubWindow(sub);
  // Search is called by name through Qt's meta-object system; if the Find window has no invokable
  // Search(QString), invokeMethod returns false and nothing is searched.
  QMetaObject::invokeMethod(w, "Search", Q_ARG(QString, text));
}

QWidget* MainWindow::editorWindow(const QString& id) {
  // Each editor is made once per id and then cached; a null factory result is not cached, so the
  // next call retries.
  if (QWidget* w = m_editorWindows.value(id)) return w;
  const EditorEntry* e = m_registry.Find(id);
  if (e == nullptr || !e->available()) return nullptr;
  EditorContext context{m_state, *this};
  QWidget* w = e->factory(context);
  if (w == nullptr) return nullptr;
  // The registry caption is used only when the window sets no title of its own.
  if (!e->caption.isEmpty() && w->windowTitle().isEmpty()) w->setWindowTitle(e->caption);
  // The object name is the editor id, which ShowHelp uses to find the registry entry again.
  w->setObjectName(e->id);
  // A window larger than the area is made as large as it; its contents scroll inside.
  ScrollContents(*w);
  QMdiSubWindow* frame = m_area->addSubWindow(w);
  KeepInArea(*frame);
  // Editors live as long as the program: the frame's close box hides the window (the area
  // would delete it, leaving the table above pointing at a freed window).
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  // Ctrl+W is the editors' "Write ... To RS": the frame's own close keeps only Ctrl+F4.
  if (QMenu* system = frame->systemMenu())
    for (QAction* a : system->actions())
      if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W))) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  m_editorWindows[id] = w;
  return w;
}

// An empty ActiveEditor id means no editor in front has a sound, which disables Mutate, Morph and
// the stored-sound item.
bool MainWindow::HasActiveSound() const { return !m_soundTools->ActiveEditor().isEmpty(); }
void MainWindow::MutateActiveSound() { m_soundTools->OpenMutate(m_soundTools->ActiveEditor()); }
void MainWindow::MorphActiveSound() { m_soundTools->OpenMorph(m_soundTools->ActiveEditor()); }
void MainWindow::CompareActiveSound() { m_soundTools->ToggleCompare(m_soundTools->ActiveEditor()); }

namespace {
// kByteLimit >> 20 turns bytes into MB: a limit of 67,108,864 bytes would read as 64.
const QString kUndoLimitNotice = QStringLiteral("Undo holds the newest %1 MB of edits: the oldest steps are let go.")
                                     .arg(UndoHistory::kByteLimit >> 20);
// 20000 ms, that is 20 seconds on the status bar.
constexpr int kUndoLimitNoticeTime = 20000;
}  // namespace

void MainWindow::RefreshUndoActions() {
  const EditModel& model = m_state.model;
  m_undo->setEnabled(model.CanUndo());
  // Labels carry the step's text, as "Undo " followed by UndoText(); with nothing to undo, the
  // bare word stays.
  m_undo->setText(model.CanUndo() ? QStringLiteral("Undo ") + QString::fromStdString(model.UndoText())
                                  : QStringLiteral("Undo"));
  m_redo->setEnabled(model.CanRedo());
  m_redo->setText(model.CanRedo() ? QStringLiteral("Redo ") + QString::fromStdString(model.RedoText())
                                  : QStringLiteral("Redo"));
  // The history's limit is far past a session's edits; reached, it is said once.
  if (model.UndoStepsLetGo() > 0 && !m_undoLimitTold) {
    m_undoLimitTold = true;
    statusBar()->showMessage(kUndoLimitNotice, kUndoLimitNoticeTime);
    m_undo->setToolTip(kUndoLimitNotice);
  }
}

void MainWindow::UndoEdit() {
  if (!m_state.model.CanUndo()) return;
  // Undo returns the step's description, which the status bar shows for 4 seconds.
  const std::string what = m_state.model.Undo();
  statusBar()->showMessage(QStringLiteral("Undone: ") + QString::fromStdString(what), 4000);
  // Refreshed after the step, because the next undo and redo steps and their texts have changed.
  RefreshUndoActions();
}

void MainWindow::RedoEdit() {
  if (!m_state.model.CanRedo()) return;
  const std::string what = m_state.model.Redo();
  statusBar()->showMessage(QStringLiteral("Redone: ") + QString::fromStdString(what), 4000);
  RefreshUndoActions();
}

void MainWindow::OnModelChange(const Change& change) {
  // Guarded because RefreshUndoActions needs the undo action from the menu table.
  if (m_undo) RefreshUndoActions();
  // A selection change never reaches the block handling below: only a CurrentPart selection moves
  // the tabs, and any other selection is ignored.
  if (change.kind == Change::Kind::Selection) {
    if (change.selection == Selection::CurrentPart) m_tabs->SetSelected(change.value);
    return;
  }
  const BlockRef& b = change.block;
  switch (b.kind) {
    case BlockKind::Part:
    // For part blocks b.index is the part number; for user blocks it is the row in that bank's
    // grid.
    case BlockKind::PartTone: RefreshPartTab(b.index); break;
    case BlockKind::UserPerformanceCommon: m_grid->model(GridKind::Performance)->RefreshRow(b.index); break;
    case BlockKind::UserPart:
      // The last block of a performance bank: every name of the grid again, and the incoming
      // MIDI panel cleared.
      if (b.index == kBankSize - 1 && b.sub == kPartCount - 1 && change.source == ChangeSource::Outside) {
        m_grid->model(GridKind::Performance)->RefreshNames();
        SetStatus(2, {});
      }
      break;
    case BlockKind::UserTone: m_grid->model(GridKind::Tone)->RefreshRow(b.index); break;
    case BlockKind::UserDrumBlock:
      // Only sub-block 0 refreshes the kit's row; the other blocks of a kit leave the grid as it
      // is.
      if (b.sub == 0) m_grid->model(GridKind::Drum)->RefreshRow(b.index);
      break;
    default: break;
  }
}

void MainWindow::SetStatus(int panel, const QString& text) {
  // Panels are numbered from 1 to kStatusPanels; any other number is ignored here and gives an
  // empty string from status().
  if (panel < 1 || panel > kStatusPanels) return;
  m_panels[static_cast<std::size_t>(panel - 1)]->setText(text);
}

QString MainWindow::status(int panel) const {
  if (panel < 1 || panel > kStatusPanels) return {};
  return m_panels[static_cast<std::size_t>(panel - 1)]->text();
}

void MainWindow::LoadDroppedFile(const QString& path) {
  DataFileLoadResult result;
  // loadFile is optional; without it the result stays default-constructed and only the status text
  // is written.
  if (loadFile) {
    // What a dropped file puts into the edit buffer is one undo step, as a file loaded by menu.
    const LoadStep step(m_state.model, "Load " + QFileInfo(path).fileName().toStdString());
    result = loadFile(path);
  }
  // The outcome, loaded or not and with the count passed over, goes to the wide panel 4.
  SetStatus(4, QString::fromStdString(DropLoadStatusText(path.toStdString(), result.loaded, result.passedOver)));
}

void MainWindow::ShowFileInTitle(const QString& path) {
  // For example "bank.syx - " followed by the application title.
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + kApplicationTitle);
}

void MainWindow::ShowHelp() {
  // The page of the editor the user works in; the contents when it has none.
  QString page;
  // The active frame's widget carries the editor id as its object name (set in editorWindow),
  // which leads to its registry row and help page.
  if (QMdiSubWindow* active = m_area->activeSubWindow(); active != nullptr && active->widget() != nullptr)
    if (const EditorEntry* row = m_registry.Find(active->widget()->objectName())) page = row->helpPage;
  // One help window is reused as a child of this window, and it is placed beside it only when
  // first made.
  auto* help = findChild<HelpWindow*>();
  if (help == nullptr) {
    help = new HelpWindow(this);
    PlaceBesideParent(*help);
  }
  help->ShowPage(page);
  help->show();
  help->raise();
  help->activateWindow();
}

void MainWindow::ShowAbout() {
  // A new About window each time, deleted when it is closed.
  auto* about = new AboutWindow(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  PlaceBesideParent(*about);
  about->show();
  about->activateWindow();
}

bool MainWindow::AskAboutUnsavedWork() {
  std::vector<UnsavedWork*> holders;
  QStringList items;
  // Only editor windows that implement UnsavedWork and report items take part; when none do, the
  // close goes ahead.
  for (QWidget* window : m_editorWindows) {
    auto* work = dynamic_cast<UnsavedWork*>(window);
    if (work == nullptr) continue;
    const QStringList unsaved = work->UnsavedItems();
    if (unsaved.isEmpty()) continue;
    holders.push_back(work);
    items += unsaved;
  }
  if (items.isEmpty()) return true;
  // One question for all of them, naming each library and its file.
  QMessageBox question(QMessageBox::Warning, kApplicationTitle,
                       QStringLiteral("These libraries have changes that are not saved:"), QMessageBox::NoButton, this);
  question.setObjectName(QStringLiteral("unsavedLibraries"));
  question.setInformativeText(items.join(QLatin1Char('\n')));
  QPushButton* save = question.addButton(QStringLiteral("Save All"), QMessageBox::AcceptRole);
  QPushButton* discard = question.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = question.addButton(QMessageBox::Cancel);
  // Save All is the default, and Escape acts as Cancel.
  question.setDefaultButton(save);
  question.setEscapeButton(cancel);
  question.exec();
  // Discard closes without saving; Cancel, Escape or closing the box refuses the close.
  if (question.clickedButton() == discard) return true;
  if (question.clickedButton() != save) return false;
  // Libraries are saved in turn; the first one that fails stops the loop and refuses the close,
  // leaving the later ones unsaved.
  for (UnsavedWork* work : holders)
    if (!work->SaveUnsaved()) return false;
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // m_shutDown makes the teardown run only once; a refused close leaves it false, so the next
  // close asks again.
  if (!m_shutDown) {
    if (m_askAboutUnsavedWork && !AskAboutUnsavedWork()) {
      event->ignore();
      return;
    }
    m_shutDown = true;
    // onShutdown is optional and runs before the editor frames and child windows are closed.
    if (onShutdown) onShutdown();
    m_area->closeAllSubWindows();
    // Top-level windows parented to this one, such as help or About, are closed as well.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->isWindow()) w->close();
  }
  event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shown, the window knows its frame: frame and all stay on the screen.
  if (!event->spontaneous()) KeepWholeOnScreen(*this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; what the file holds is judged only when it is dropped.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the first of several dropped files is loaded.
  LoadDroppedFile(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
  event->acceptProposedAction();
}

void MainWindow::changeEvent(QEvent* event) {
  // Each time the window becomes active, the part tab tool tips are refreshed.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshPartTabToolTips();
  // Given every event; the base handler still runs last.
  GiveEditorsTheRoom(event);
  // A new theme: the area behind the editors takes its colour.
  if (event->type() == QEvent::PaletteChange) m_area->setBackground(ThemeColourOf(ThemeColour::Workspace));
  QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Runs for the tool bar, the part tabs and the grid views the filter was installed on.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl are shortcuts, not notes; a release always reaches the player, so a note
    // let go while Ctrl is held still ends.
    if ((key->modifiers() & Qt::ControlModifier) && event->type() == QEvent::KeyPress)
      return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
      // PlayerKeyCode gives 0 for a key the player does not use; keyPressed is an optional
      // callback, told the code and whether Shift is held.
      const int code = PlayerKeyCode(*key);
      const bool used = code != 0 && keyPressed && keyPressed(code, (key->modifiers() & Qt::ShiftModifier) != 0);
      // Typed characters never reach the grids (no jump-to-row, no editing).
      if (used || !key->text().isEmpty()) return !key->text().isEmpty() || used;
    } else if (!key->isAutoRepeat() && keyReleased) {
      if (const int code = PlayerKeyCode(*key)) keyReleased(code);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace patchora
