// The tone editor's menus and the windows its commands open: the transfers, copy, paste and
// write, the effect editor, the patch viewer, the tone library and the mixer.
#include <QAction>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/AppState.h"
#include "app/EditorMenus.h"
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
#include "editors/catalogue/FindWindow.h"
#include "editors/compare/CompareWindow.h"

namespace patchora {

namespace {

constexpr int kToneUserBankChoice = 3;  // "Tone User Bank" of the load and save windows

}  // namespace

// Builds the menu bar, whose entries reach the transfers, clipboard, other editors, librarian and
// mixer. It must run before ShowTone, because m_librarian is set here.
void ToneEditor::BuildMenus() {
  AppState& state = m_context.state;
  MainWindow& main = m_context.main;
  m_menuBar = new QMenuBar(this);
  // A non-native bar stays inside the editor window instead of moving to a platform-wide menu.
  m_menuBar->setNativeMenuBar(false);
  // Each entry's index is the part-type value. For example, "DRUM KIT 1" at index 1 calls
  // SetPartType(1) and is checked while CurrentPartType() is 1.
  const QStringList partTypes{QStringLiteral("TONE"), QStringLiteral("DRUM KIT 1"), QStringLiteral("DRUM KIT 2")};
  std::vector<MenuItem> channelModes;
  for (int i = 0; i < partTypes.size(); ++i)
    channelModes.push_back({.text = partTypes[i],
                            .command = [&main, i] { main.SetPartType(i); },
                            .checked = [this, i] { return CurrentPartType() == i; }});
  // Entries whose key the main window serves for the same window show it without binding it.
  MenuTable* table = MenuTable::Build(
      m_menuBar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Load  RS Data File"),
                 .command = [&state] { if (state.files.openDataFileWindow) state.files.openDataFileWindow(false, kToneUserBankChoice); }},
                {.text = QStringLiteral("&Save  RS Data File"),
                 .command = [&state] { if (state.files.openDataFileWindow) state.files.openDataFileWindow(true, kToneUserBankChoice); }},
                {.text = QStringLiteral("&Patch Viewer"), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
                 .command = IfAvailable(main, kPatchViewer, [&main] { OpenPatchViewer(main); }),
                 .keys = KeyScope::Shown,
                 .name = QStringLiteral("tonePatchViewerAction")},
                {.text = QStringLiteral("E&xit"), .command = [this, &main] {
                   // Exit hides the frame, the editor and the grid dock without closing, so
                   // closeEvent's close of the main window does not run.
                   if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
                   hide();
                   main.gridDock()->hide();
                 }}}),
       Submenu(QStringLiteral("&Edit"),
               WithSoundItems({{.text = QStringLiteral("&Copy Tone  "), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                                .command = [this] { CopyTone(); }, .name = QStringLiteral("copyToneAction")},
                               {.text = QStringLiteral("&Paste Tone"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                                .command = [this] { PasteTone(); }, .name = QStringLiteral("pasteToneAction")},
                               MenuSeparator(),
                               CompareMenuItem(main, CompareKind::Tone), FindSimilarMenuItem(main, SoundKind::Tone)},
                              &main, kToneEditor)),
       Submenu(QStringLiteral("&Midi"),
               {{.text = QStringLiteral("&Get Tone Buffer"), .shortcut = QKeySequence(Qt::Key_F4),
                 .command = [&state] {
                   // Asks the instrument for the current part's tone, and only when a link handler
                   // is set.
                   if (state.link.requestBufferData)
                     state.link.requestBufferData(BufferRequest::PartTone, state.model.Selected(Selection::CurrentPart));
                 }},
                {.text = QStringLiteral("&Send Tone Buffer"), .shortcut = QKeySequence(Qt::Key_F9),
                 .command = [this, &state] {
                   // The whole tone goes out as one message; the views already show it.
                   EnsureTone();
                   const BlockRef tone{BlockKind::PartTone, state.model.Selected(Selection::CurrentPart), 0};
                   // Applies the block's own bytes from offset 0 as one whole edit. The values
                   // stay as they are, and no step goes on the undo list.
                   state.model.ApplyWithoutUndo(tone, {{0, state.model.Block(tone)}}, this);
                 }},
                {.text = QStringLiteral("&Write Tone To RS"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_W),
                 .command = [this] { WriteTone(); }, .name = QStringLiteral("writeToneAction")},
                {.text = QStringLiteral("Receive RS Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_R),
                 .command = [this, &state, &main] {
                   // The tone banks grid is brought up first only while SELECT is visible, meaning
                   // the part plays a tone, and the grid dock is hidden.
                   if (m_select->isVisible() && main.gridDock()->isHidden()) main.SwitchMode(kModeToneGrid);
                   if (state.link.openReceiveWindow) state.link.openReceiveWindow(TransferKind::ToneBank);
                 }},
                {.text = QStringLiteral("Transmit RS Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
                 .command = [&state] { if (state.link.openTransmitWindow) state.link.openTransmitWindow(TransferKind::ToneBank); }},
                {.text = QStringLiteral("&Midi Setup"), .shortcut = QKeySequence(Qt::Key_F2),
                 .command = [&main] { emit main.midiSetupRequested(); }}}),
       Submenu(QStringLiteral("&View"),
               {{.text = QStringLiteral("&Tone Banks"), .shortcut = QKeySequence(Qt::Key_F3),
                 .command = [&main] { main.SwitchMode(kModeToneGrid); }},
                {.text = QStringLiteral("&Effect"), .shortcut = QKeySequence(Qt::Key_F12),
                 .command = IfAvailable(main, kMfxEditor, [this] { OpenEffect(); }),
                 .name = QStringLiteral("toneEffectAction")},
                ModeItem(main, QStringLiteral("&System"), kSystemEditor, false),
                ModeItem(main, QStringLiteral("Performance"), kPerformanceEditor, false),
                ModeItem(main, QStringLiteral("&Drum Kits"), kDrumKitEditor, false),
                {.text = QStringLiteral("Arpeggio"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
                 .command = IfAvailable(main, kArpeggiator, [&main] {
                   // The arpeggiator takes the performance editor's place.
                   if (QWidget* performance = main.builtEditorWindow(kPerformanceEditor)) {
                     // The performance editor's frame is hidden along with its widget, so no empty
                     // frame stays behind.
                     if (auto* sub = qobject_cast<QMdiSubWindow*>(performance->parentWidget())) sub->hide();
                     performance->hide();
                   }
                   main.SwitchMode(kModeArpeggiator);
                 }),
                 .name = QStringLiteral("toneArpeggioAction")}}),
       {.text = QStringLiteral("&LIBRARIAN"), .command = IfAvailable(main, kToneLibrary, [this] { OpenLibrarian(); }),
        .name = QStringLiteral("toneLibrarianAction")},
       Submenu(QStringLiteral("&Channel Mode"), std::move(channelModes), QStringLiteral("channelModeMenu")),
       {.text = QStringLiteral("MIXER"), .command = IfAvailable(main, kMixerPanel, [&main] { main.ToggleMixer(); }),
        .name = QStringLiteral("toneMixerAction")}});
  // Looked up by the names given in the table above; ShowPartType hides this entry for drum kits.
  m_librarian = table->action(QStringLiteral("toneLibrarianAction"));
  m_channelMode = table->menu(QStringLiteral("channelModeMenu"));
}

void ToneEditor::CopyTone() {
  // An empty tone becomes the initial tone first, so the copy candidates have a tone to offer.
  EnsureTone();
  AppState& state = m_context.state;
  OpenCopyWindow(state, ToneEditorCopyCandidates(state.image(), state.model.Selected(Selection::CurrentPart)), this);
}

// The paste window is opened for a tone clip, with the MFX taken as the tone's own.
void ToneEditor::PasteTone() { OpenPasteWindow(m_context.state, ClipKind::Tone, MfxOwner::Tone, this); }

void ToneEditor::WriteTone() {
  // The name box starts with the tone's name: an empty tone is the initial tone first.
  EnsureTone();
  WriteToLocation(m_context.state, UserLocationKind::Tone, this);
}

// Opens the effect editor on the tone's MFX, the same window that a click, Enter or Space on the
// MFX panel opens.
void ToneEditor::OpenEffect() { OpenMfxEditor(m_context.main, MfxOwner::Tone); }

// The main window shows the library in front, back from its minimised state.
void ToneEditor::OpenLibrarian() { m_context.main.ShowEditorWindow(kToneLibrary); }

}  // namespace patchora
