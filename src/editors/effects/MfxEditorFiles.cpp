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
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "editors/library/LibraryFileDialogs.h"
#include "editors/effects/MfxEditor.h"
#include "editors/effects/MfxSetGrid.h"

namespace patchora {

namespace {

const QString kLoadFilter = QStringLiteral(
    "RS MultiFX(*.mfx);;MFX from Performance Bank (*.rpb);;MFX from Tone Bank (*.rtb);;Raw Sysex (*.syx)");
const QString kSaveFilter = QStringLiteral("RS MultiFX(*.mfx)");

// "Load MFX Set From ": the bank files of the data folder.
const struct {
  const char* text;
  const char* file;
} kBankFiles[] = {{"Performance RAM", "perfbn0.dat"}, {"Performance Rom", "perfbn1.dat"},
                  {"Tone Ram Bn", "tonebn0.dat"},     {"Tone Rom 1 ", "tonebn1.dat"},
                  {"Tone Rom 2", "tonebn2.dat"},      {"Tone Rom 3", "tonebn3.dat"},
                  {"Tone Rom 4", "tonebn4.dat"}};

}  // namespace

void MfxEditor::BuildMenus(QMenuBar* bar) {
  // The window's shortcuts work while it or one of its controls has the focus.
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto&& run) {
    QAction* a = menu->addAction(text);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mfxFileMenu"));
  add(file, QStringLiteral("&New MFX Set"), {}, [this] {
    m_sets.Clear();
    m_grid->ShowList();
  });
  add(file, QStringLiteral("&Load MFX Set"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { ChooseAndLoad(); });
  m_saveAs = add(file, QStringLiteral("&Save MFX Set As"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ChooseAndSave(); });
  QMenu* from = file->addMenu(QStringLiteral("Load MFX Set From "));
  for (const auto& bank : kBankFiles)
    connect(from->addAction(QString::fromLatin1(bank.text)), &QAction::triggered, this,
            [this, name = QString::fromLatin1(bank.file)] { LoadBankFile(name); });
  file->addSeparator();
  // "&Exit" hides the window, as closing it does.
  add(file, QStringLiteral("&Exit"), {}, [this] { HideWindow(); });
  // Saving is offered only while the list has rows; the set grid keeps it in step as rows
  // come and go, so that Ctrl+S works whether or not the menu was opened.
  m_saveAs->setEnabled(!m_sets.empty());

  m_editMenu = bar->addMenu(QStringLiteral("&Edit"));
  m_editMenu->setObjectName(QStringLiteral("mfxEditMenu"));
  add(m_editMenu, QStringLiteral("&Copy Effect"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyEffect(); });
  add(m_editMenu, QStringLiteral("&Paste Effect"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteEffect(); });

  QAction* performance = bar->addAction(QStringLiteral("PERFORMANCE MFX"));
  performance->setObjectName(QStringLiteral("mfxPerformance"));
  connect(performance, &QAction::triggered, this, [this] {
    m_owner = MfxOwner::Performance;
    m_seenTarget = m_context.main.mfxTarget();
    Activate();
  });
}

bool MfxEditor::LoadSets(const QString& path) {
  if (path.isEmpty()) return false;
  switch (LoadMfxSetFile(std::filesystem::path(path.toStdString()), m_sets)) {
    case MfxSetLoad::Loaded:
      m_grid->ShowList();
      m_grid->setToolTip(path);
      return true;
    case MfxSetLoad::Unreadable:
      ShowMessage(QStringLiteral("Can't find ") + kMessageLineBreak + path, true, this);
      return false;
    case MfxSetLoad::NothingLoaded:
      // A file of no known length is told, with its size, rather than silently ignored.
      ShowMessage(QStringLiteral("File not Loaded") + kMessageLineBreak + QFileInfo(path).fileName() +
                      QLatin1Char(' ') + QString::fromStdString(MfxSetNotLoadedText(static_cast<std::uintmax_t>(QFileInfo(path).size()))),
                  true, this);
      break;
  }
  return false;
}

bool MfxEditor::SaveSets(const QString& path) {
  if (path.isEmpty()) return false;
  if (!SaveMfxSetFile(std::filesystem::path(path.toStdString()), m_sets)) {
    ShowMessage(QStringLiteral("File not Saved") + kMessageLineBreak + path, true, this);
    return false;
  }
  m_grid->setToolTip(path);
  return true;
}

void MfxEditor::LoadBankFile(const QString& fileName) {
  LoadSets(QDir(m_context.state.dataFolder).filePath(fileName));
}

QString MfxEditor::DefaultChooseFile(bool save) {
  const QString folder = m_lastFolder.isEmpty() ? m_context.state.dataFolder : m_lastFolder;
  const QString key = QStringLiteral("mfx");
  if (save) return RunLibrarySaveDialog(m_context.state, this, key, folder, QString(), kSaveFilter).first;
  return RunLibraryLoadDialog(m_context.state, this, key, folder, kLoadFilter);
}

void MfxEditor::ChooseAndLoad() {
  const QString path = chooseFile ? chooseFile(false) : DefaultChooseFile(false);
  if (path.isEmpty()) return;
  m_lastFolder = QFileInfo(path).absolutePath();
  LoadSets(path);
}

void MfxEditor::ChooseAndSave() {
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
  const QString path = urls.front().toLocalFile();
  const bool loaded = LoadSets(path);
  m_context.main.SetStatus(4, path + (loaded ? QStringLiteral(" Loaded.") : QStringLiteral(" Not Loaded.")));
}

}  // namespace patchora
