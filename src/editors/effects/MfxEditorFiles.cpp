// The menus of the multi-effects window and the MFX set files they load and save.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "app/AppState.h"
#include "kit/MenuTable.h"
#include "app/EditorMenus.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "dialogs/FileNotSaved.h"
#include "dialogs/MessageWindow.h"
#include "editors/library/LibraryFileDialogs.h"
#include "editors/effects/MfxEditor.h"
#include "editors/effects/MfxSetGrid.h"
#include "files/RecordCheck.h"

namespace patchora {

namespace {

// Set files, performance and tone bank files, and raw sysex all go to LoadSets, which tells the
// outcomes apart by what LoadMfxSetFile reports.
const QString kLoadFilter = QStringLiteral(
    "RS MultiFX(*.mfx);;MFX from Performance Bank (*.rpb);;MFX from Tone Bank (*.rtb);;Raw Sysex (*.syx)");
// Saving writes only the .mfx form.
const QString kSaveFilter = QStringLiteral("RS MultiFX(*.mfx)");

// "Load MFX Set From ": the bank files of the data folder.
const struct {
  // text is the menu entry; file is joined to the data folder by LoadBankFile, never to the last
  // folder chosen.
  const char* text;
  const char* file;
} kBankFiles[] = {{"Performance RAM", "perfbn0.dat"}, {"Performance Rom", "perfbn1.dat"},
                  {"Tone Ram Bn", "tonebn0.dat"},     {"Tone Rom 1 ", "tonebn1.dat"},
                  {"Tone Rom 2", "tonebn2.dat"},      {"Tone Rom 3", "tonebn3.dat"},
                  {"Tone Rom 4", "tonebn4.dat"}};

}  // namespace

void MfxEditor::BuildMenus(QMenuBar* bar) {
  // Each bank command captures its own file name by value, so it stays valid after this loop ends.
  std::vector<MenuItem> bankFiles;
  for (const auto& bank : kBankFiles)
    bankFiles.push_back({.text = QString::fromLatin1(bank.text),
                         .command = [this, name = QString::fromLatin1(bank.file)] { LoadBankFile(name); }});
  // The window's shortcuts work while it or one of its controls has the focus.
  MenuTable* table = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&New MFX Set"),
                 .command = [this] {
                   m_sets.Clear();
                   // Without the redraw the grid would keep rows for entries no longer in the
                   // list.
                   m_grid->ShowList();
                 }},
                {.text = QStringLiteral("&Load MFX Set"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O),
                 .command = [this] { ChooseAndLoad(); }},
                // Saving is offered only while the list has rows; the set grid keeps it in step
                // as rows come and go, so that Ctrl+S works whether or not the menu was opened.
                {.text = QStringLiteral("&Save MFX Set As"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
                 .command = [this] { ChooseAndSave(); }, .enabled = [this] { return !m_sets.empty(); },
                 .name = QStringLiteral("mfxSaveAsAction")},
                Submenu(QStringLiteral("Load MFX Set From "), std::move(bankFiles)),
                MenuSeparator(),
                // "&Exit" hides the window, as closing it does.
                {.text = QStringLiteral("&Exit"), .command = [this] { HideWindow(); }}},
               QStringLiteral("mfxFileMenu")),
       Submenu(QStringLiteral("&Edit"),
               WithSoundItems({{.text = QStringLiteral("&Copy Effect"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                                .command = [this] { CopyEffect(); }},
                               {.text = QStringLiteral("&Paste Effect"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                                .command = [this] { PasteEffect(); }}},
                              &m_context.main, kMfxEditor),
               QStringLiteral("mfxEditMenu")),
       {.text = QStringLiteral("PERFORMANCE MFX"),
        .command = [this] {
          m_owner = MfxOwner::Performance;
          // The owner and the current target are recorded together, as when the window is switched
          // for an owner, before Activate takes the working copy.
          m_seenTarget = m_context.main.mfxTarget();
          Activate();
        },
        .name = QStringLiteral("mfxPerformance")}});
  // These lookups depend on the .name strings given above matching exactly.
  m_saveAs = table->action(QStringLiteral("mfxSaveAsAction"));
  m_editMenu = table->menu(QStringLiteral("mfxEditMenu"));
}

bool MfxEditor::LoadSets(const QString& path) {
  // An empty path means the dialog was cancelled. The result is true only when something was
  // loaded.
  if (path.isEmpty()) return false;
  std::string refusal;
  // refusal is filled by the loader and used only in the Refused message.
  switch (LoadMfxSetFile(std::filesystem::path(path.toStdString()), m_sets, &refusal)) {
    case MfxSetLoad::Loaded:
      m_grid->ShowList();
      // The grid's tooltip shows which file the list came from.
      m_grid->setToolTip(path);
      return true;
    case MfxSetLoad::Unreadable:
      ShowMessage(QStringLiteral("Can't find ") + kMessageLineBreak + path, true, this);
      return false;
    case MfxSetLoad::Refused:
      ShowMessage(QString::fromStdString(NotLoadedMessage(path.toStdString(), refusal)), true, this);
      return false;
    case MfxSetLoad::NothingLoaded:
      // A file of no known length is told, with its size, rather than silently ignored.
      ShowMessage(QStringLiteral("File not Loaded") + kMessageLineBreak + QFileInfo(path).fileName() +
                      QLatin1Char(' ') + QString::fromStdString(MfxSetNotLoadedText(static_cast<std::uintmax_t>(QFileInfo(path).size()))),
                  true, this);
      // This case falls through to the final false.
      break;
  }
  return false;
}

bool MfxEditor::SaveSets(const QString& path) {
  // Fails on an empty path or a failed write; only a successful save updates the tooltip.
  if (path.isEmpty()) return false;
  if (!SaveMfxSetFile(std::filesystem::path(path.toStdString()), m_sets)) {
    ShowMessage(FileNotSavedText(path), true, this);
    return false;
  }
  m_grid->setToolTip(path);
  return true;
}

void MfxEditor::LoadBankFile(const QString& fileName) {
  // Bank files are looked up in the data folder and do not change m_lastFolder.
  LoadSets(QDir(m_context.state.dataFolder).filePath(fileName));
}

QString MfxEditor::DefaultChooseFile(bool save) {
  // Both dialogs start in the last folder used, else the data folder. The save dialog's pair is
  // reduced to its path.
  const QString folder = m_lastFolder.isEmpty() ? m_context.state.dataFolder : m_lastFolder;
  const QString key = QStringLiteral("mfx");
  if (save) return RunLibrarySaveDialog(m_context.state, this, key, folder, QString(), kSaveFilter).first;
  return RunLibraryLoadDialog(m_context.state, this, key, folder, kLoadFilter);
}

void MfxEditor::ChooseAndLoad() {
  // A set chooseFile replaces the system dialog.
  const QString path = chooseFile ? chooseFile(false) : DefaultChooseFile(false);
  if (path.isEmpty()) return;
  // The folder is remembered even when the load then fails.
  m_lastFolder = QFileInfo(path).absolutePath();
  LoadSets(path);
}

void MfxEditor::ChooseAndSave() {
  // This repeats the menu's enabled check, so Ctrl+S does nothing while the list is empty.
  if (m_sets.empty()) return;
  const QString path = chooseFile ? chooseFile(true) : DefaultChooseFile(true);
  if (path.isEmpty()) return;
  m_lastFolder = QFileInfo(path).absolutePath();
  SaveSets(path);
}

void MfxEditor::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MfxEditor::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  // Only the first URL is loaded. A URL that is not a local file gives an empty path, which
  // LoadSets refuses silently, so the status then reads " Not Loaded.".
  const QString path = urls.front().toLocalFile();
  const bool loaded = LoadSets(path);
  m_context.main.SetStatus(4, path + (loaded ? QStringLiteral(" Loaded.") : QStringLiteral(" Not Loaded.")));
}

}  // namespace patchora
