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
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/AboutWindow.h"
#include "app/EmptyAreaHint.h"
#include "app/GridPanel.h"
#include "app/HelpWindow.h"
#include "app/KeyCodes.h"
#include "app/MessageWindow.h"
#include "app/PartTabs.h"
#include "files/DataFileKinds.h"

namespace patchora {

namespace {
const QString kOffLine = QStringLiteral("OFF-LINE");
}  // namespace

MainWindow::MainWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_area(new QMdiArea(this)) {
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
  resize(1024, 720);
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("&Load  RS Data File")), &QAction::triggered, this,
          &MainWindow::loadRsFileRequested);
  connect(file->addAction(QStringLiteral("&Save  RS Data File")), &QAction::triggered, this,
          &MainWindow::saveRsFileRequested);
  file->addSeparator();
  file->addAction(QStringLiteral("RS-Buffer Library"))->setEnabled(false);
  file->addSeparator();
  QAction* viewer = file->addAction(QStringLiteral("Patch Viewer"));
  viewer->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  viewer->setEnabled(false);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("&Copy"))->setEnabled(false);
  edit->addAction(QStringLiteral("&Paste"))->setEnabled(false);

  QAction* setup = menuBar()->addAction(QStringLiteral("&Midi Setup "));
  setup->setObjectName(QStringLiteral("midiSetupAction"));
  connect(setup, &QAction::triggered, this, &MainWindow::midiSetupRequested);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  const struct {
    const char* text;
    Qt::Key key;
    int mode;
  } views[] = {{"System", Qt::Key_F8, kModeSystem},
               {"Tones", Qt::Key_F6, kModeToneOverview},
               {"Performance", Qt::Key_F5, kModePerformance},
               {"Drums", Qt::Key_F7, kModeDrumKit}};
  for (const auto& v : views) {
    QAction* a = view->addAction(QString::fromLatin1(v.text));
    a->setShortcut(QKeySequence(v.key));
    // The editors these items show are not part of the frame yet.
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, mode = v.mode] { SwitchMode(mode); });
  }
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

  menuBar()->addAction(QStringLiteral("MIXER"))->setEnabled(false);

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
  const struct {
    const char* text;
    const char* tip;
    int mode;
  } buttons[] = {{"PERF", "Display Performance", kModePerformance},
                 {"TONES", "Display Tones", kModeToneOverview},
                 {"DRUMS", "Display Drum Kits", kModeDrumKit},
                 {"SYSTEM", "Display System Settings", kModeSystem}};
  for (const auto& b : buttons) {
    QAction* a = bar->addAction(QString::fromLatin1(b.text));
    a->setToolTip(QString::fromLatin1(b.tip));
    a->setEnabled(false);
    a->setObjectName(QStringLiteral("mode%1").arg(b.mode));
    connect(a, &QAction::triggered, this, [this, mode = b.mode] { SwitchMode(mode); });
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
  m_tabs->SetSelected(m_state.instrument.Current.CurrentPart);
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

void MainWindow::SetStatus(int panel, const QString& text) {
  if (panel < 1 || panel > kStatusPanels) return;
  m_panels[static_cast<std::size_t>(panel - 1)]->setText(text);
}

QString MainWindow::status(int panel) const {
  if (panel < 1 || panel > kStatusPanels) return {};
  return m_panels[static_cast<std::size_t>(panel - 1)]->text();
}

void MainWindow::LoadDroppedFile(const QString& path) {
  const DataFileLoadResult result = loadFile ? loadFile(path) : DataFileLoadResult{};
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
