// The tone editor's menus and the windows its commands open: the transfers, copy, paste and
// write, the effect editor, the patch viewer, the tone library and the mixer.
#include <QAction>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/AppState.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/Dumps.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/effects/MfxEditor.h"
#include "editors/viewer/PatchViewer.h"
#include "editors/tone/ToneEditor.h"
#include "editors/library/WriteToLocationWindow.h"
#include "files/DataFileKinds.h"
#include "library/CopyCandidates.h"
#include "midi/ReceiveCounters.h"

namespace patchora {

namespace {

constexpr int kToneUserBankChoice = 3;  // "Tone User Bank" of the load and save windows

bool Registered(const MainWindow& main, const QString& id) {
  const EditorEntry* entry = main.editorRegistry().Find(id);
  return entry != nullptr && entry->available();
}

}  // namespace

void ToneEditor::BuildMenus() {
  AppState& state = m_context.state;
  MainWindow& main = m_context.main;
  m_menuBar = new QMenuBar(this);
  m_menuBar->setNativeMenuBar(false);
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& shortcut, auto&& slot) {
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(action);
    }
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // An entry whose key the main window already serves for the same window: shown, not bound twice.
  const auto withShownKey = [this](QMenu* menu, const QString& text, const QString& key, auto&& slot) {
    QAction* action = menu->addAction(text + QLatin1Char('\t') + key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
  add(file, QStringLiteral("&Load  RS Data File"), {}, [&state] {
    if (state.openDataFileWindow) state.openDataFileWindow(false, kToneUserBankChoice);
  });
  add(file, QStringLiteral("&Save  RS Data File"), {}, [&state] {
    if (state.openDataFileWindow) state.openDataFileWindow(true, kToneUserBankChoice);
  });
  QAction* viewer = withShownKey(file, QStringLiteral("&Patch Viewer"), QStringLiteral("Shift+F1"),
                                 [&main] { OpenPatchViewer(main); });
  viewer->setObjectName(QStringLiteral("tonePatchViewerAction"));
  viewer->setEnabled(Registered(main, kPatchViewer));
  if (!viewer->isEnabled()) viewer->setToolTip(kNotAvailableYet);
  add(file, QStringLiteral("E&xit"), {}, [this, &main] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
    hide();
    main.gridDock()->hide();
  });

  QMenu* edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
  add(edit, QStringLiteral("&Copy Tone  "), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyTone(); })
      ->setObjectName(QStringLiteral("copyToneAction"));
  add(edit, QStringLiteral("&Paste Tone"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteTone(); })
      ->setObjectName(QStringLiteral("pasteToneAction"));

  QMenu* midi = m_menuBar->addMenu(QStringLiteral("&Midi"));
  add(midi, QStringLiteral("&Get Tone Buffer"), QKeySequence(Qt::Key_F4), [&state] {
    if (state.requestBufferData) state.requestBufferData(kRequestPartTone, state.model.Selected(Selection::CurrentPart));
  });
  add(midi, QStringLiteral("&Send Tone Buffer"), QKeySequence(Qt::Key_F9), [this, &state] {
    // The whole tone goes out as one message; the views already show it.
    EnsureTone();
    const BlockRef tone{BlockKind::PartTone, state.model.Selected(Selection::CurrentPart), 0};
    state.model.ApplyWithoutUndo(tone, {{0, state.model.Block(tone)}}, this);
  });
  add(midi, QStringLiteral("&Write Tone To RS"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { WriteTone(); })
      ->setObjectName(QStringLiteral("writeToneAction"));
  add(midi, QStringLiteral("Receive RS Data"), QKeySequence(Qt::CTRL | Qt::Key_R), [this, &state, &main] {
    if (m_select->isVisible() && main.gridDock()->isHidden()) main.SwitchMode(kModeToneGrid);
    if (state.openReceiveWindow) state.openReceiveWindow(static_cast<int>(TransferKind::ToneBank));
  });
  add(midi, QStringLiteral("Transmit RS Data"), QKeySequence(Qt::CTRL | Qt::Key_T), [&state] {
    if (state.openTransmitWindow) state.openTransmitWindow(static_cast<int>(TransferKind::ToneBank));
  });
  add(midi, QStringLiteral("&Midi Setup"), QKeySequence(Qt::Key_F2), [&main] { emit main.midiSetupRequested(); });

  QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
  add(view, QStringLiteral("&Tone Banks"), QKeySequence(Qt::Key_F3), [&main] { main.SwitchMode(kModeToneGrid); });
  QAction* effect = add(view, QStringLiteral("&Effect"), QKeySequence(Qt::Key_F12), [this] { OpenEffect(); });
  effect->setObjectName(QStringLiteral("toneEffectAction"));
  effect->setEnabled(Registered(main, kMfxEditor));
  if (!effect->isEnabled()) effect->setToolTip(kNotAvailableYet);
  // The main window's View menu holds F8, F5 and F7 for the same modes.
  const struct {
    const char* text;
    QString id;
    int mode;
  } modes[] = {{"&System", kSystemEditor, kModeSystem},
               {"Performance", kPerformanceEditor, kModePerformance},
               {"&Drum Kits", kDrumKitEditor, kModeDrumKit}};
  for (const auto& m : modes) {
    QAction* action = view->addAction(QString::fromLatin1(m.text));
    const bool available = Registered(main, m.id);
    action->setEnabled(available);
    if (!available) action->setToolTip(kNotAvailableYet);
    connect(action, &QAction::triggered, this, [&main, mode = m.mode] { main.SwitchMode(mode); });
  }
  QAction* arpeggio = add(view, QStringLiteral("Arpeggio"), QKeySequence(Qt::CTRL | Qt::Key_A), [&main] {
    // The arpeggiator takes the performance editor's place.
    if (QWidget* performance = main.builtEditorWindow(kPerformanceEditor)) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(performance->parentWidget())) sub->hide();
      performance->hide();
    }
    main.SwitchMode(kModeArpeggiator);
  });
  arpeggio->setObjectName(QStringLiteral("toneArpeggioAction"));
  arpeggio->setEnabled(Registered(main, kArpeggiator));
  if (!arpeggio->isEnabled()) arpeggio->setToolTip(kNotAvailableYet);

  m_librarian = m_menuBar->addAction(QStringLiteral("&LIBRARIAN"));
  m_librarian->setObjectName(QStringLiteral("toneLibrarianAction"));
  m_librarian->setEnabled(Registered(main, kToneLibrary));
  if (!m_librarian->isEnabled()) m_librarian->setToolTip(kNotAvailableYet);
  connect(m_librarian, &QAction::triggered, this, &ToneEditor::OpenLibrarian);

  m_channelMode = m_menuBar->addMenu(QStringLiteral("&Channel Mode"));
  m_channelMode->setObjectName(QStringLiteral("channelModeMenu"));
  const QStringList types{QStringLiteral("TONE"), QStringLiteral("DRUM KIT 1"), QStringLiteral("DRUM KIT 2")};
  for (int i = 0; i < types.size(); ++i) {
    QAction* action = m_channelMode->addAction(types[i]);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [&main, i] { main.SetPartType(i); });
  }
  connect(m_channelMode, &QMenu::aboutToShow, this, [this] {
    const int type = CurrentPartType();
    const auto actions = m_channelMode->actions();
    for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == type);
  });
  QAction* mixer = m_menuBar->addAction(QStringLiteral("MIXER"));
  mixer->setObjectName(QStringLiteral("toneMixerAction"));
  mixer->setEnabled(Registered(main, kMixerPanel));
  if (!mixer->isEnabled()) mixer->setToolTip(kNotAvailableYet);
  connect(mixer, &QAction::triggered, &main, &MainWindow::ToggleMixer);
}

void ToneEditor::CopyTone() {
  EnsureTone();
  AppState& state = m_context.state;
  OpenCopyWindow(state, ToneEditorCopyCandidates(state.image(), state.model.Selected(Selection::CurrentPart)), this);
}

void ToneEditor::PasteTone() { OpenPasteWindow(m_context.state, ClipKind::Tone, MfxOwner::Tone, this); }

void ToneEditor::WriteTone() {
  // The name box starts with the tone's name: an empty tone is the initial tone first.
  EnsureTone();
  WriteToLocation(m_context.state, UserLocationKind::Tone, this);
}

void ToneEditor::OpenEffect() { OpenMfxEditor(m_context.main, MfxOwner::Tone); }

// The main window shows the library in front, back from its minimised state.
void ToneEditor::OpenLibrarian() { m_context.main.ShowEditorWindow(kToneLibrary); }

}  // namespace patchora
