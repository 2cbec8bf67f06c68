// The drum kit window's menus and the windows and files they open.
#include <QActionGroup>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/AppState.h"
#include "kit/ClipboardWatch.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/BlockSizes.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/drums/DrumKitWindow.h"
#include "editors/effects/MfxEditor.h"
#include "editors/library/SaveDialog.h"
#include "editors/library/WriteToLocationWindow.h"
#include "export/ExportFiles.h"
#include "library/CopyCandidates.h"
#include "midi/ReceiveCounters.h"
#include "params/PartMap.h"

namespace patchora {

namespace {

constexpr std::string_view kUserDrumKitsExtension = "rdk";

// Shows a window of the registry that has no mode of its own; false when it has no window.
bool ShowRegistered(MainWindow* main, const QString& id) {
  if (main == nullptr) return false;
  QWidget* window = main->editorWindow(id);
  if (window == nullptr) return false;
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    frame->show();
    frame->raise();
  }
  window->show();
  return true;
}

bool Registered(MainWindow* main, const QString& id) {
  if (main == nullptr) return false;
  const EditorEntry* entry = main->editorRegistry().Find(id);
  return entry != nullptr && entry->available();
}

// An entry whose shortcut the main window already serves: the key is shown, not bound twice.
QAction* WithShownKey(QMenu* menu, const QString& text, const QString& key) {
  return menu->addAction(text + QLatin1Char('\t') + key);
}

}  // namespace

void DrumKitWindow::BuildMenus(QMenuBar* bar) {
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  // The file dialogs of the user drum kits' kind.
  for (const bool save : {false, true}) {
    QAction* a = file->addAction(save ? QStringLiteral("&Save RS Data File") : QStringLiteral("&Load  RS Data File"));
    a->setObjectName(save ? QStringLiteral("drumSaveFileAction") : QStringLiteral("drumLoadFileAction"));
    connect(a, &QAction::triggered, this, [this, save] {
      if (m_state.runDataFileDialog) m_state.runDataFileDialog(save, kUserDrumKitsExtension);
    });
  }
  file->addSeparator();
  QAction* drumMap = file->addAction(QStringLiteral("Cubase Drum Map Editor"));
  drumMap->setObjectName(QStringLiteral("drumMapAction"));
  drumMap->setEnabled(Registered(m_main, kDrumMapEditor));
  connect(drumMap, &QAction::triggered, this, &DrumKitWindow::OpenDrumMapEditor);
  QAction* ins = file->addAction(QStringLiteral("Create Cakewalk INS Drum Map"));
  ins->setObjectName(QStringLiteral("cakewalkDrumMapAction"));
  connect(ins, &QAction::triggered, this, &DrumKitWindow::CreateCakewalkDrumMap);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, [this] {
    ReleaseArrow();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->hide();
    hide();
  });

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setToolTipsVisible(true);
  QAction* copy = edit->addAction(QStringLiteral("&Copy"));
  copy->setObjectName(QStringLiteral("drumCopyAction"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QAction::triggered, this, &DrumKitWindow::CopyKit);
  QAction* paste = edit->addAction(QStringLiteral("&Paste"));
  paste->setObjectName(QStringLiteral("drumPasteAction"));
  paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(paste, &QAction::triggered, this, &DrumKitWindow::PasteKit);
  // "&Paste" is offered while there is a kit to paste, following the clipboard as it changes.
  paste->setEnabled(!m_state.clipboard.Empty(ClipKind::DrumKit));
  WatchClipboard(this, m_state.clipboard, [this, paste](ClipKind kind) {
    if (kind == ClipKind::DrumKit) paste->setEnabled(!m_state.clipboard.Empty(ClipKind::DrumKit));
  });
  addActions({copy, paste});

  QMenu* midi = bar->addMenu(QStringLiteral("&Midi"));
  midi->setToolTipsVisible(true);
  for (int k = 0; k < 2; ++k) {
    QAction* get = midi->addAction(QStringLiteral("Get Drum Kit Buffer %1").arg(k + 1));
    get->setObjectName(QStringLiteral("getDrumKit%1").arg(k + 1));
    connect(get, &QAction::triggered, this, [this, k] {
      if (m_state.startTemporaryDrumKit) m_state.startTemporaryDrumKit(k);
    });
  }
  QAction* write = midi->addAction(QStringLiteral("&Write To RS"));
  write->setObjectName(QStringLiteral("drumWriteAction"));
  write->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  write->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(write, &QAction::triggered, this, &DrumKitWindow::WriteKit);
  addAction(write);
  midi->addSeparator();
  QAction* receive = midi->addAction(QStringLiteral("Receive RS Data"));
  receive->setObjectName(QStringLiteral("drumReceiveAction"));
  receive->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  receive->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(receive, &QAction::triggered, this, [this] {
    if (m_state.openReceiveWindow) m_state.openReceiveWindow(static_cast<int>(TransferKind::UserDrumKits));
  });
  QAction* transmit = midi->addAction(QStringLiteral("Transmit RS Data"));
  transmit->setObjectName(QStringLiteral("drumTransmitAction"));
  transmit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  transmit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(transmit, &QAction::triggered, this, [this] {
    if (m_state.openTransmitWindow) m_state.openTransmitWindow(static_cast<int>(TransferKind::UserDrumKits));
  });
  midi->addSeparator();
  QAction* setup = midi->addAction(QStringLiteral("&Midi Setup"));
  setup->setObjectName(QStringLiteral("drumMidiSetupAction"));
  setup->setShortcut(QKeySequence(Qt::Key_F2));
  setup->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(setup, &QAction::triggered, this, [this] {
    if (m_main) emit m_main->midiSetupRequested();
  });
  addActions({receive, transmit, setup});

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setToolTipsVisible(true);
  connect(view->addAction(QStringLiteral("&Drum Bank")), &QAction::triggered, this, [this] {
    if (m_main) m_main->SwitchMode(kModeDrumGrid);
  });
  QAction* effect = view->addAction(QStringLiteral("&Effect"));
  effect->setObjectName(QStringLiteral("drumEffectAction"));
  effect->setShortcut(QKeySequence(Qt::Key_F12));
  effect->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  effect->setEnabled(Registered(m_main, kMfxEditor));
  if (!effect->isEnabled()) effect->setToolTip(kNotAvailableYet);
  connect(effect, &QAction::triggered, this, &DrumKitWindow::OpenMfxEditor);
  addAction(effect);
  const struct {
    const char* text;
    const char* key;
    int mode;
  } modes[] = {{"&System", "F8", kModeSystem}, {"&Performance", "F5", kModePerformance}, {"&Tones", "F6", kModeTone}};
  for (const auto& m : modes)
    connect(WithShownKey(view, QString::fromLatin1(m.text), QString::fromLatin1(m.key)), &QAction::triggered, this,
            [this, mode = m.mode] {
              if (m_main) m_main->SwitchMode(mode);
            });

  QMenu* channel = bar->addMenu(QStringLiteral("&Channel Mode"));
  auto* types = new QActionGroup(channel);
  const QStringList captions{QStringLiteral("TONE"), QStringLiteral("DRUM KIT 1"), QStringLiteral("DRUM KIT 2")};
  for (int i = 0; i < captions.size(); ++i) {
    QAction* a = channel->addAction(captions[i]);
    a->setCheckable(true);
    types->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] {
      if (m_main) m_main->SetPartType(i);
    });
  }
  connect(channel, &QMenu::aboutToShow, this, [this, channel] {
    const ByteString& part = m_model.Block({BlockKind::Part, m_model.Selected(Selection::CurrentPart), 0});
    const int type = part.size() == kPartSize ? part[kPartTypeOffset] : -1;
    const auto entries = channel->actions();
    for (int i = 0; i < entries.size(); ++i) entries[i]->setChecked(i == type);
  });

  QAction* mixer = bar->addAction(QStringLiteral("MIXER"));
  mixer->setObjectName(QStringLiteral("drumMixerAction"));
  mixer->setEnabled(Registered(m_main, kMixerPanel));
  if (!mixer->isEnabled()) mixer->setToolTip(kNotAvailableYet);
  connect(mixer, &QAction::triggered, this, [this] {
    if (m_main) m_main->ToggleMixer();
  });
  for (QMenu* menu : {file, edit, midi, view, channel})
    connect(menu, &QMenu::aboutToShow, this, [this] { ReleaseArrow(); });
}

void DrumKitWindow::OpenMfxEditor() {
  if (m_main) patchora::OpenMfxEditor(*m_main, MfxOwner::DrumKit);
}

void DrumKitWindow::CopyKit() {
  std::optional<CopyCandidates> candidates = DrumKitCopyCandidates(m_state.image(), kit());
  if (!candidates) return;
  OpenCopyWindow(m_state, std::move(*candidates), this);
}

void DrumKitWindow::PasteKit() {
  if (m_state.clipboard.Empty(ClipKind::DrumKit)) return;
  OpenPasteWindow(m_state, ClipKind::DrumKit, MfxOwner::DrumKit, this);
}

void DrumKitWindow::WriteKit() {
  ReleaseArrow();
  WriteToLocation(m_state, UserLocationKind::DrumKit, this);
}

void DrumKitWindow::OpenDrumMapEditor() { ShowRegistered(m_main, kDrumMapEditor); }

void DrumKitWindow::CreateCakewalkDrumMap() {
  const ByteString& common = m_model.Block({BlockKind::TempDrumBlock, kit(), 0});
  std::string name;
  if (common.size() == kDrumBlock0Size)
    name.assign(common.begin() + static_cast<std::ptrdiff_t>(kDrumNameOffset),
                common.begin() + static_cast<std::ptrdiff_t>(kDrumNameOffset + kNameLength));
  const QString kitName = QString::fromStdString(name).trimmed();
  const QString folder = m_insPath.isEmpty() ? QString() : QFileInfo(m_insPath).absolutePath() + QLatin1Char('/');
  const QString proposed = folder + kitName;
  const QString path = chooseInsPath ? chooseInsPath(proposed)
                                     : AskSavePath(m_state, this, QStringLiteral("Cakewalk Instrument File for Drum Map"),
                                                   QStringLiteral("Cakewalk Instrument File (*.ins)"),
                                                   QStringLiteral("ins"), proposed);
  if (path.isEmpty()) return;
  m_insPath = path;
  SaveDrumInstrumentFile(name, path.toStdString());
}

}  // namespace patchora
