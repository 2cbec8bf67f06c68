// The drum kit window's menus and the windows and files they open.
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/AppState.h"
#include "app/EditorMenus.h"
#include "kit/ClipboardWatch.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/BlockSizes.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/drums/DrumKitWindow.h"
#include "editors/effects/MfxEditor.h"
#include "editors/library/SaveDialog.h"
#include "editors/library/WriteToLocationWindow.h"
#include "dialogs/MessageWindow.h"
#include "export/ExportFiles.h"
#include "library/CopyCandidates.h"
#include "midi/ReceiveCounters.h"
#include "params/PartMap.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/compare/CompareWindow.h"

namespace patchora {

namespace {

// The extension given to the data file dialog for both Load and Save.
constexpr std::string_view kUserDrumKitsExtension = "rdk";

// Shows a window of the registry that has no mode of its own; false when it has no window.
bool ShowRegistered(MainWindow* main, const QString& id) {
  if (main == nullptr) return false;
  QWidget* window = main->editorWindow(id);
  if (window == nullptr) return false;
  // A window inside an MDI frame has the frame shown and raised as well, otherwise only the widget
  // is shown.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    frame->show();
    frame->raise();
  }
  window->show();
  return true;
}

}  // namespace

void DrumKitWindow::BuildMenus(QMenuBar* bar) {
  // Commands that reach the main window do nothing while the window stands alone.
  const auto onMain = [this](std::function<void(MainWindow&)> command) -> std::function<void()> {
    return [this, command = std::move(command)] {
      if (m_main) command(*m_main);
    };
  };
  const auto ifAvailable = [this](const QString& id, std::function<void()> command) -> std::function<void()> {
    return m_main ? IfAvailable(*m_main, id, std::move(command)) : nullptr;
  };
  const auto modeItem = [this](const QString& text, const QString& id) {
    return m_main ? ModeItem(*m_main, text, id) : MenuItem{.text = text};
  };
  const auto fileDialog = [this](bool save) -> std::function<void()> {
    return [this, save] {
      // When the dialog hook is unset, the command does nothing.
      if (m_state.files.runDataFileDialog) m_state.files.runDataFileDialog(save, kUserDrumKitsExtension);
    };
  };
  std::vector<MenuItem> getKits;
  // Two items for buffers 1 and 2, each passing its zero-based number k to startTemporaryDrumKit.
  for (int k = 0; k < 2; ++k)
    getKits.push_back({.text = QStringLiteral("Get Drum Kit Buffer %1").arg(k + 1),
                       .command = [this, k] {
                         if (m_state.link.startTemporaryDrumKit) m_state.link.startTemporaryDrumKit(k);
                       },
                       .name = QStringLiteral("getDrumKit%1").arg(k + 1)});
  // The two Get items come first in the Midi menu, and the transfer and setup items are added
  // after them.
  std::vector<MenuItem> midi = std::move(getKits);
  midi.insert(midi.end(),
              {{.text = QStringLiteral("&Write To RS"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_W),
                .command = [this] { WriteKit(); }, .name = QStringLiteral("drumWriteAction")},
               MenuSeparator(),
               {.text = QStringLiteral("Receive RS Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_R),
                .command = [this] {
                  // The receive and transmit commands do nothing when the link has no such hook.
                  if (m_state.link.openReceiveWindow) m_state.link.openReceiveWindow(TransferKind::UserDrumKits);
                },
                .name = QStringLiteral("drumReceiveAction")},
               {.text = QStringLiteral("Transmit RS Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
                .command = [this] {
                  if (m_state.link.openTransmitWindow) m_state.link.openTransmitWindow(TransferKind::UserDrumKits);
                },
                .name = QStringLiteral("drumTransmitAction")},
               MenuSeparator(),
               {.text = QStringLiteral("&Midi Setup"), .shortcut = QKeySequence(Qt::Key_F2),
                .command = onMain([](MainWindow& main) { emit main.midiSetupRequested(); }),
                .name = QStringLiteral("drumMidiSetupAction")}});
  // A list position i is both the value passed to SetPartType and the part-type byte that marks
  // the item checked: 0 TONE, 1 DRUM KIT 1, 2 DRUM KIT 2.
  const QStringList partTypes{QStringLiteral("TONE"), QStringLiteral("DRUM KIT 1"), QStringLiteral("DRUM KIT 2")};
  std::vector<MenuItem> channelModes;
  for (int i = 0; i < partTypes.size(); ++i)
    channelModes.push_back({.text = partTypes[i],
                            .command = onMain([i](MainWindow& main) { main.SetPartType(i); }),
                            .checked = [this, i] {
                              // An item is checked only when the current part's block has exactly
                              // kPartSize bytes and its type byte equals i.
                              const ByteString& part =
                                  m_model.Block({BlockKind::Part, m_model.Selected(Selection::CurrentPart), 0});
                              return part.size() == kPartSize && part[kPartTypeOffset] == i;
                            }});

  MenuTable* table = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {// The file dialogs of the user drum kits' kind.
                {.text = QStringLiteral("&Load  RS Data File"), .command = fileDialog(false),
                 .name = QStringLiteral("drumLoadFileAction")},
                {.text = QStringLiteral("&Save RS Data File"), .command = fileDialog(true),
                 .name = QStringLiteral("drumSaveFileAction")},
                MenuSeparator(),
                {.text = QStringLiteral("Cubase Drum Map Editor"),
                 .command = ifAvailable(kDrumMapEditor, [this] { OpenDrumMapEditor(); }),
                 .name = QStringLiteral("drumMapAction")},
                {.text = QStringLiteral("Create Cakewalk INS Drum Map"), .command = [this] { CreateCakewalkDrumMap(); },
                 .name = QStringLiteral("cakewalkDrumMapAction")},
                MenuSeparator(),
                {.text = QStringLiteral("E&xit"), .command = [this] {
                   // Exit hides the frame and the window without destroying them, releasing the
                   // arrow first.
                   ReleaseArrow();
                   if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->hide();
                   hide();
                 }}}),
       Submenu(QStringLiteral("&Edit"),
               WithSoundItems({{.text = QStringLiteral("&Copy"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                                .command = [this] { CopyKit(); }, .name = QStringLiteral("drumCopyAction")},
                               // Offered while there is a kit to paste, following the clipboard as it changes.
                               {.text = QStringLiteral("&Paste"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                                .command = [this] { PasteKit(); },
                                .enabled = [this] { return !m_state.clipboard.Empty(ClipKind::DrumKit); },
                                .name = QStringLiteral("drumPasteAction")},
                               MenuSeparator(),
                               m_main ? CompareMenuItem(*m_main, CompareKind::DrumKit) : MenuItem{.text = kCompareMenuText},
                               m_main ? FindSimilarMenuItem(*m_main, SoundKind::DrumKit) : MenuItem{.text = QStringLiteral("Find &Similar")}},
                              m_main, kDrumKitEditor)),
       Submenu(QStringLiteral("&Midi"), std::move(midi)),
       Submenu(QStringLiteral("&View"),
               {{.text = QStringLiteral("&Drum Bank"),
                 .command = onMain([](MainWindow& main) { main.SwitchMode(kModeDrumGrid); })},
                {.text = QStringLiteral("&Effect"), .shortcut = QKeySequence(Qt::Key_F12),
                 .command = ifAvailable(kMfxEditor, [this] { OpenMfxEditor(); }),
                 .name = QStringLiteral("drumEffectAction")},
                modeItem(QStringLiteral("&System"), kSystemEditor),
                modeItem(QStringLiteral("&Performance"), kPerformanceEditor),
                modeItem(QStringLiteral("&Tones"), kToneEditor)}),
       Submenu(QStringLiteral("&Channel Mode"), std::move(channelModes)),
       {.text = QStringLiteral("MIXER"), .command = ifAvailable(kMixerPanel, [this] { m_main->ToggleMixer(); }),
        .name = QStringLiteral("drumMixerAction")}});
  // A change to the drum kit clipboard refreshes the menu table, so the enabled state of Paste
  // follows the clipboard.
  WatchClipboard(this, m_state.clipboard, [table](ClipKind kind) {
    if (kind == ClipKind::DrumKit) table->Refresh();
  });
  // Opening any of these menus releases the arrow.
  table->OnMenuShow([this] { ReleaseArrow(); });
}

void DrumKitWindow::OpenMfxEditor() {
  if (m_main) patchora::OpenMfxEditor(*m_main, MfxOwner::DrumKit);
}

void DrumKitWindow::CopyKit() {
  // When the kit yields no copy candidates, no window opens.
  std::optional<CopyCandidates> candidates = DrumKitCopyCandidates(m_state.image(), kit());
  if (!candidates) return;
  OpenCopyWindow(m_state, std::move(*candidates), this);
}

void DrumKitWindow::PasteKit() {
  // Paste does nothing on an empty drum kit clipboard, even when called directly.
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
  // The name is read only from a common block of exactly kDrumBlock0Size bytes. Otherwise it stays
  // empty and the proposal is just the folder.
  if (common.size() == kDrumBlock0Size)
    name.assign(common.begin() + static_cast<std::ptrdiff_t>(kDrumNameOffset),
                common.begin() + static_cast<std::ptrdiff_t>(kDrumNameOffset + kNameLength));
  const QString kitName = QString::fromStdString(name).trimmed();
  // The last chosen path's folder, with a trailing slash, starts the proposal; before any save the
  // proposal is the kit name alone.
  const QString folder = m_insPath.isEmpty() ? QString() : QFileInfo(m_insPath).absolutePath() + QLatin1Char('/');
  const QString proposed = folder + kitName;
  // When the chooseInsPath hook is set, it replaces the save dialog.
  const QString path = chooseInsPath ? chooseInsPath(proposed)
                                     : AskSavePath(m_state, this, QStringLiteral("Cakewalk Instrument File for Drum Map"),
                                                   QStringLiteral("Cakewalk Instrument File (*.ins)"),
                                                   QStringLiteral("ins"), proposed);
  // A cancelled choice leaves the remembered path and the files as they were.
  if (path.isEmpty()) return;
  // The path is remembered before saving, whatever the outcome.
  m_insPath = path;
  // The file receives the untrimmed name; trimming applies only to the proposed file name.
  const ExportOutcome file = SaveDrumInstrumentFile(name, path.toStdString());
  // The outcome's message is shown whether or not the save succeeded.
  ShowMessage(QString::fromStdString(file.message), true, this);
}

}  // namespace patchora
