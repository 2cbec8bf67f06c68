/*
 * Lists the library folders kept in the data folder's settings and lets the user add one through a
 * folder dialog or remove the selected one, reporting each outcome on the status line. Add and
 * Remove each write the setting through the library-folder functions and call Changed only when
 * that write succeeds. Changed rebuilds the list and then has the Find window index the new set of
 * folders. Without a data folder the list stays empty and both buttons are disabled.
 */
#include "editors/catalogue/LibraryFoldersWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/EditorRegistry.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "editors/catalogue/FindWindow.h"
#include "files/LibraryFolders.h"

namespace patchora {

namespace {

// Builds the filesystem path from the string's UTF-8 bytes; every folder handed to the settings
// functions passes through here.
std::filesystem::path PathOf(const QString& folder) { return std::filesystem::path(folder.toStdString()); }

}  // namespace

LibraryFoldersWindow::LibraryFoldersWindow(AppState& state, MainWindow* main, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_main(main),
      m_list(new QListWidget(this)),
      m_add(new QPushButton(QStringLiteral("&Add Folder..."), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)),
      m_status(new QLabel(this)) {
  setObjectName(QStringLiteral("libraryFoldersWindow"));
  setWindowTitle(QStringLiteral("Library Folders"));
  auto* note = new QLabel(QStringLiteral("Besides the data folder, the catalogue indexes the sounds of these folders "
                                         "and their subfolders."),
                          this);
  note->setWordWrap(true);
  m_list->setObjectName(QStringLiteral("libraryFolderList"));
  m_list->setAccessibleName(QStringLiteral("Library folders"));
  m_status->setObjectName(QStringLiteral("libraryFoldersStatus"));
  m_status->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_add);
  buttons->addWidget(m_remove);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addWidget(note);
  column->addWidget(m_list, 1);
  column->addLayout(buttons);
  column->addWidget(m_status);
  connect(m_add, &QPushButton::clicked, this, &LibraryFoldersWindow::Add);
  connect(m_remove, &QPushButton::clicked, this, &LibraryFoldersWindow::Remove);
  // Remove acts on the current item, so it is enabled only while some row is current (row -1 means
  // none).
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { m_remove->setEnabled(m_list->currentRow() >= 0); });
  // Runs once here so the list and buttons match the stored setting before the window is first
  // shown.
  Refresh();
}

void LibraryFoldersWindow::Refresh() {
  m_list->clear();
  // An empty dataFolder means there is nowhere to read or write the setting, so Add is disabled
  // and the list is left empty.
  const bool folder = !m_state.dataFolder.isEmpty();
  m_add->setEnabled(folder);
  if (!folder) {
    m_status->setText(QStringLiteral("There is no data folder to keep the setting in."));
    m_remove->setEnabled(false);
    return;
  }
  for (const auto& path : ReadLibraryFolders(PathOf(m_state.dataFolder))) {
    // The list shows native separators, and Remove turns the text back with fromNativeSeparators
    // before matching it, so the shown text also serves as the key for removal.
    auto* item = new QListWidgetItem(QDir::toNativeSeparators(QString::fromStdString(path.string())), m_list);
    // A listed folder that no longer exists stays in the list and is marked only by its tooltip.
    if (!QDir(QString::fromStdString(path.string())).exists()) item->setToolTip(QStringLiteral("This folder is missing"));
  }
  m_remove->setEnabled(m_list->currentRow() >= 0);
}

void LibraryFoldersWindow::Add() {
  if (m_state.dataFolder.isEmpty()) return;
  QString folder;
  // A set chooseFolder replaces the dialog entirely; an empty result counts as cancelled.
  if (chooseFolder) {
    folder = chooseFolder();
  } else {
    // Input delivery is switched off for the duration of the modal dialog and back on after it,
    // each time only when the state provides that callback.
    if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(false);
    folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Add a Library Folder"));
    if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(true);
  }
  if (folder.isEmpty()) return;
  // A false result covers both a folder already listed and a failed write, hence the single
  // combined message; nothing is refreshed in that case.
  if (!AddLibraryFolder(PathOf(m_state.dataFolder), PathOf(QDir::fromNativeSeparators(folder)))) {
    m_status->setText(QStringLiteral("%1 is listed already, or the setting could not be written.").arg(folder));
    return;
  }
  m_status->setText(QStringLiteral("%1 added: its sounds are being indexed.").arg(folder));
  Changed();
}

void LibraryFoldersWindow::Remove() {
  QListWidgetItem* item = m_list->currentItem();
  if (item == nullptr || m_state.dataFolder.isEmpty()) return;
  const QString folder = item->text();
  if (!RemoveLibraryFolder(PathOf(m_state.dataFolder), PathOf(QDir::fromNativeSeparators(folder)))) {
    m_status->setText(QStringLiteral("The setting could not be written."));
    return;
  }
  m_status->setText(QStringLiteral("%1 removed: its sounds leave the catalogue.").arg(folder));
  Changed();
}

void LibraryFoldersWindow::Changed() {
  Refresh();
  // The Find window, when built, indexes at once.
  if (m_main != nullptr)
    if (auto* find = qobject_cast<FindWindow*>(m_main->builtEditorWindow(kFindWindow))) find->FoldersChanged();
}

// The window is given the context's main window so that Changed can reach the Find window; built
// with a null main, it only updates its own list.
QWidget* MakeLibraryFoldersWindow(EditorContext& context) { return new LibraryFoldersWindow(context.state, &context.main); }

}  // namespace patchora
