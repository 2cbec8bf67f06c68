#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/AboutWindow.h"
#include "kit/EmptyAreaHint.h"
#include "app/GridPanel.h"
#include "dialogs/HelpWindow.h"
#include "kit/KeyCodes.h"
#include "dialogs/MessageWindow.h"
#include "kit/PartTabs.h"
#include "app/EditorTable.h"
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
  m_area->setBackground(QColor(40, 40, 40));
  setCentralWidget(m_area);
  new EmptyAreaHint(m_area);
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  BuildGridPanel();
  m_modelWatch = m_state.model.Observe([this](const Change& change) { OnModelChange(change); });
  resize(1024, 720);
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("&Load  RS Data File")), &QAction::triggered, this,
          &MainWindow::loadRsFileRequested);
  connect(file->addAction(QStringLiteral("&Save  RS Data File")), &QAction::triggered, this,
          &MainWindow::saveRsFileRequested);
  file->addSeparator();
  QAction* bufferLibrary = file->addAction(QStringLiteral("RS-Buffer Library"));
  bufferLibrary->setObjectName(QStringLiteral("bufferLibraryAction"));
  bufferLibrary->setEnabled(m_registry.Find(kBufferLibrary) && m_registry.Find(kBufferLibrary)->available());
  if (!bufferLibrary->isEnabled()) bufferLibrary->setToolTip(kNotAvailableYet);
  connect(bufferLibrary, &QAction::triggered, this, [this] { ShowEditorWindow(kBufferLibrary); });
  file->addSeparator();
  QAction* viewer = file->addAction(QStringLiteral("Patch Viewer"));
  viewer->setObjectName(QStringLiteral("patchViewerAction"));
  viewer->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  if (const EditorEntry* e = m_registry.Find(kPatchViewer); e && e->available()) {
    connect(viewer, &QAction::triggered, this, [this] { ShowEditor(editorWindow(kPatchViewer)); });
  } else {
    viewer->setEnabled(false);
    viewer->setToolTip(kNotAvailableYet);
  }
  file->addSeparator();
  connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  m_undo = edit->addAction(QStringLiteral("Undo"));
  m_undo->setObjectName(QStringLiteral("undoAction"));
  m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(m_undo, &QAction::triggered, this, &MainWindow::UndoEdit);
  m_redo = edit->addAction(QStringLiteral("Redo"));
  m_redo->setObjectName(QStringLiteral("redoAction"));
  m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(m_redo, &QAction::triggered, this, &MainWindow::RedoEdit);
  edit->addSeparator();
  QAction* copy = edit->addAction(QStringLiteral("&Copy"));
  copy->setObjectName(QStringLiteral("copyAction"));
  connect(copy, &QAction::triggered, this, [this] {
    if (m_registry.librarian().openCopyWindow) m_registry.librarian().openCopyWindow(m_state, this);
  });
  QAction* paste = edit->addAction(QStringLiteral("&Paste"));
  paste->setObjectName(QStringLiteral("pasteAction"));
  connect(paste, &QAction::triggered, this, [this] {
    if (m_registry.librarian().openPasteWindow) m_registry.librarian().openPasteWindow(m_state, m_mfxTarget, this);
  });
  edit->addSeparator();
  QAction* compare = edit->addAction(QStringLiteral("Compare..."));
  compare->setObjectName(QStringLiteral("compareAction"));
  if (const EditorEntry* e = m_registry.Find(kCompareEditor); e && e->available()) {
    connect(compare, &QAction::triggered, this, [this] { ShowEditorWindow(kCompareEditor); });
  } else {
    compare->setEnabled(false);
    compare->setToolTip(kNotAvailableYet);
  }
  RefreshUndoActions();

  QAction* setup = menuBar()->addAction(QStringLiteral("&Midi Setup "));
  setup->setObjectName(QStringLiteral("midiSetupAction"));
  connect(setup, &QAction::triggered, this, &MainWindow::midiSetupRequested);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  BuildViewMenu(view);
  // Until the editors' bank menus exist, the grids are reached from here.
  view->addSeparator();
  const struct {
    const char* text;
    int mode;
  } grids[] = {{"Performance Bank", kModePerformanceGrid}, {"Tone Banks", kModeToneGrid}, {"Drum Kits", kModeDrumGrid}};
  for (const auto& g : grids)
    connect(view->addAction(QString::fromLatin1(g.text)), &QAction::triggered, this,
            [this, mode = g.mode] { SwitchMode(mode); });
  // Likewise the receive and transmit windows, until the editors' own items open them.
  view->addSeparator();
  QAction* receive = view->addAction(QStringLiteral("Receive RS Data"));
  receive->setObjectName(QStringLiteral("receiveAction"));
  connect(receive, &QAction::triggered, this, &MainWindow::receiveRequested);
  QAction* transmit = view->addAction(QStringLiteral("Transmit RS Data"));
  transmit->setObjectName(QStringLiteral("transmitAction"));
  connect(transmit, &QAction::triggered, this, &MainWindow::transmitRequested);

  QAction* mixer = menuBar()->addAction(QStringLiteral("MIXER"));
  mixer->setObjectName(QStringLiteral("mixerAction"));
  const EditorEntry* mixerRow = m_registry.Find(kMixerPanel);
  mixer->setEnabled(mixerRow != nullptr && mixerRow->available());
  if (!mixer->isEnabled()) mixer->setToolTip(kNotAvailableYet);
  connect(mixer, &QAction::triggered, this, &MainWindow::ToggleMixer);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* contents = help->addAction(QStringLiteral("Help Contents"));
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  connect(contents, &QAction::triggered, this, &MainWindow::ShowHelp);
  connect(help->addAction(QStringLiteral("About")), &QAction::triggered, this, &MainWindow::ShowAbout);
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
  m_tabs = new PartTabs(bar);
  bar->addWidget(m_tabs);
  connect(m_tabs, &PartTabs::partClicked, this, &MainWindow::SelectPart);
  bar->addSeparator();
  auto* picture = new QLabel(bar);
  picture->setPixmap(QIcon(QStringLiteral(":/patchora/patchora.svg")).pixmap(28, 28));
  bar->addWidget(picture);
  bar->installEventFilter(this);
  m_tabs->installEventFilter(this);
  m_tabs->SetSelected(m_state.image().Current.CurrentPart);
}

void MainWindow::BuildStatusBar() {
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("statusPanel%1").arg(i + 1));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(i == 3 ? 320 : 140);
    statusBar()->addWidget(label, i == 3 ? 1 : 0);
    m_panels[static_cast<std::size_t>(i)] = label;
  }
  SetStatus(1, kOffLine);
}

void MainWindow::BuildGridPanel() {
  m_grid = new GridPanel(m_state, this);
  if (m_registry.librarian().installBankGridMenus) m_registry.librarian().installBankGridMenus(m_state, *m_grid);
  m_gridDock = new QDockWidget(QStringLiteral("Banks"), this);
  m_gridDock->setObjectName(QStringLiteral("gridDock"));
  m_gridDock->setFeatures(QDockWidget::DockWidgetClosable);
  m_gridDock->setWidget(m_grid);
  addDockWidget(Qt::LeftDockWidgetArea, m_gridDock);
  m_gridDock->hide();
  for (GridKind kind : {GridKind::Performance, GridKind::Tone, GridKind::Drum, GridKind::Organizer})
    m_grid->view(kind)->installEventFilter(this);
  connect(m_grid, &GridPanel::performanceChosen, this, [this] {
    for (int p = 0; p < kPartCount; ++p) RefreshPartTab(p);
  });
}

void MainWindow::BuildViewMenu(QMenu* view) {
  for (const EditorEntry& e : m_registry.entries()) {
    if (e.menuText.isEmpty()) continue;
    QAction* a = view->addAction(e.menuText);
    a->setObjectName(QStringLiteral("view_") + e.id);
    a->setShortcut(e.shortcut);
    a->setEnabled(e.available());
    if (!e.available()) a->setToolTip(kNotAvailableYet);
    // A window without a mode of its own is shown where it is and made active.
    if (e.mode < 0)
      connect(a, &QAction::triggered, this, [this, id = e.id] {
        QWidget* w = editorWindow(id);
        ShowEditor(w);
        if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) m_area->setActiveSubWindow(sub);
      });
    else
      connect(a, &QAction::triggered, this, [this, mode = e.mode] { SwitchMode(mode); });
  }
  view->setToolTipsVisible(true);
}

void MainWindow::ToggleMixer() {
  if (m_mixer == nullptr) {
    const EditorEntry* e = m_registry.Find(kMixerPanel);
    if (e == nullptr || !e->available()) return;
    EditorContext context{m_state, *this};
    m_mixer = e->factory(context);
    if (m_mixer == nullptr) return;
    m_mixer->setObjectName(kMixerPanel);
    m_mixerDock = new QDockWidget(e->caption, this);
    m_mixerDock->setObjectName(QStringLiteral("mixerDock"));
    m_mixerDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_mixerDock->setTitleBarWidget(new QWidget(m_mixerDock));
    m_mixerDock->setWidget(m_mixer);
    addDockWidget(Qt::TopDockWidgetArea, m_mixerDock);
    m_mixerDock->hide();
  }
  m_mixerDock->setVisible(m_mixerDock->isHidden());
}

QWidget* MainWindow::editorWindow(const QString& id) {
  if (QWidget* w = m_editorWindows.value(id)) return w;
  const EditorEntry* e = m_registry.Find(id);
  if (e == nullptr || !e->available()) return nullptr;
  EditorContext context{m_state, *this};
  QWidget* w = e->factory(context);
  if (w == nullptr) return nullptr;
  if (!e->caption.isEmpty() && w->windowTitle().isEmpty()) w->setWindowTitle(e->caption);
  w->setObjectName(e->id);
  QMdiSubWindow* frame = m_area->addSubWindow(w);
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

void MainWindow::RefreshUndoActions() {
  const EditModel& model = m_state.model;
  m_undo->setEnabled(model.CanUndo());
  m_undo->setText(model.CanUndo() ? QStringLiteral("Undo ") + QString::fromStdString(model.UndoText())
                                  : QStringLiteral("Undo"));
  m_redo->setEnabled(model.CanRedo());
  m_redo->setText(model.CanRedo() ? QStringLiteral("Redo ") + QString::fromStdString(model.RedoText())
                                  : QStringLiteral("Redo"));
}

void MainWindow::UndoEdit() {
  if (!m_state.model.CanUndo()) return;
  const std::string what = m_state.model.Undo();
  statusBar()->showMessage(QStringLiteral("Undone: ") + QString::fromStdString(what), 4000);
  RefreshUndoActions();
}

void MainWindow::RedoEdit() {
  if (!m_state.model.CanRedo()) return;
  const std::string what = m_state.model.Redo();
  statusBar()->showMessage(QStringLiteral("Redone: ") + QString::fromStdString(what), 4000);
  RefreshUndoActions();
}

void MainWindow::OnModelChange(const Change& change) {
  if (m_undo) RefreshUndoActions();
  if (change.kind == Change::Kind::Selection) {
    if (change.selection == Selection::CurrentPart) m_tabs->SetSelected(change.value);
    return;
  }
  const BlockRef& b = change.block;
  switch (b.kind) {
    case BlockKind::Part:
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
      if (b.sub == 0) m_grid->model(GridKind::Drum)->RefreshRow(b.index);
      break;
    default: break;
  }
}

void MainWindow::SetStatus(int panel, const QString& text) {
  if (panel < 1 || panel > kStatusPanels) return;
  m_panels[static_cast<std::size_t>(panel - 1)]->setText(text);
}

QString MainWindow::status(int panel) const {
  if (panel < 1 || panel > kStatusPanels) return {};
  return m_panels[static_cast<std::size_t>(panel - 1)]->text();
}

void MainWindow::LoadDroppedFile(const QString& path) {
  DataFileLoadResult result;
  if (loadFile) {
    // What a dropped file puts into the edit buffer is one undo step, as a file loaded by menu.
    const LoadStep step(m_state.model, "Load " + QFileInfo(path).fileName().toStdString());
    result = loadFile(path);
  }
  SetStatus(4, QString::fromStdString(DropLoadStatusText(path.toStdString(), result.loaded, result.passedOver)));
}

void MainWindow::ShowHelp() {
  auto* help = findChild<HelpWindow*>();
  if (help == nullptr) help = new HelpWindow(this);
  help->show();
  help->raise();
}

void MainWindow::ShowAbout() {
  auto* about = new AboutWindow(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
  about->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!m_shutDown) {
    m_shutDown = true;
    if (onShutdown) onShutdown();
    m_area->closeAllSubWindows();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->isWindow()) w->close();
  }
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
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
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshPartTabToolTips();
  QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl are shortcuts, not notes; a release always reaches the player, so a note
    // let go while Ctrl is held still ends.
    if ((key->modifiers() & Qt::ControlModifier) && event->type() == QEvent::KeyPress)
      return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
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
