#include "app/DataFileWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/MessageWindow.h"
#include "files/DataFiles.h"

namespace patchora {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "All Supported Files (*.rbf)|*.rbf|" in the form the system dialog reads.
QString DialogFilter(const DataFileKind& kind) {
  return QStringLiteral("All Supported Files (*.%1)").arg(Q(kind.extension));
}

QString SystemChooseFile(DataFileAction action, const DataFileKind& kind, const QString& lastPath, QWidget* parent) {
  QFileDialog dialog(parent, Q(action == DataFileAction::Load ? kind.loadTitle : kind.saveTitle), lastPath,
                     DialogFilter(kind));
  dialog.setDefaultSuffix(Q(kind.extension));
  if (action == DataFileAction::Load) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);  // the file must exist
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

bool RunDataFileDialog(AppState& state, DataFileDialogs& dialogs, DataFileAction action, std::string_view extension,
                       QWidget* parent) {
  const DataFileKind* kind = FindDataFileKind(extension);
  if (kind == nullptr) return false;
  DataFileSave save;
  if (action == DataFileAction::Save) {
    // The image is built first; a bank with an empty record cannot be saved.
    save = PrepareDataFileSave(state.instrument, extension);
    if (save.refusal) {
      ShowMessage(QString::fromStdString(*save.refusal), true, parent);
      return false;
    }
  }
  const QString lastPath = dialogs.lastPaths ? QString::fromStdString(dialogs.lastPaths->Get(extension)) : QString();
  // No reception may change the data while the dialog is open.
  if (dialogs.setInputDelivery) dialogs.setInputDelivery(false);
  const QString path = dialogs.chooseFile ? dialogs.chooseFile(action, *kind, lastPath)
                                          : SystemChooseFile(action, *kind, lastPath, parent);
  if (dialogs.setInputDelivery) dialogs.setInputDelivery(true);
  if (path.isEmpty()) return false;
  const std::filesystem::path file(path.toStdString());
  bool done = false;
  if (action == DataFileAction::Load) {
    const DataFileLoadResult loaded = LoadDataFile(file, state.instrument, [&state](std::span<const std::uint8_t> m) {
      if (state.dispatch) state.dispatch(ByteString(m.begin(), m.end()));
    });
    done = loaded.loaded;
    if (!done)
      ShowMessage(Q(kFileNotLoadedText) + (loaded.reason.empty() ? QString() : Q(kLineBreak) + Q(loaded.reason)), true,
                  parent);
  } else {
    // A write that fails (no such folder, no right to write, a full disk) leaves any old file
    // as it was, and the musician is told rather than left believing the data is saved.
    done = WriteDataFile(file, save.image);
    if (!done) ShowMessage(Q(kFileNotSavedText) + Q(kLineBreak) + path, true, parent);
  }
  if (done && dialogs.lastPaths) dialogs.lastPaths->Set(extension, path.toStdString());
  return done;
}

DataFileWindow::DataFileWindow(AppState& state, DataFileDialogs& dialogs, DataFileAction action, QWidget* parent)
    : QDialog(parent), m_state(state), m_dialogs(dialogs), m_action(action) {
  setObjectName(action == DataFileAction::Load ? QStringLiteral("LoadWindow") : QStringLiteral("SaveWindow"));
  setWindowTitle(Q(action == DataFileAction::Load ? kLoadWindowCaption : kSaveWindowCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < kDataFileChoiceCount; ++i) {
    auto* box = new QCheckBox(Q(DataFileChoices()[i].caption), this);
    connect(box, &QCheckBox::clicked, this, [this, i] { SetChoice(static_cast<int>(i)); });
    m_boxes[i] = box;
    layout->addWidget(box);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &DataFileWindow::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  SetChoice(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int DataFileWindow::choice() const {
  for (std::size_t i = 0; i < m_boxes.size(); ++i)
    if (m_boxes[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

void DataFileWindow::SetChoice(int index) {
  for (std::size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i]->setChecked(static_cast<int>(i) == index);
}

void DataFileWindow::Accept() {
  const auto extension = DataFileChoices()[static_cast<std::size_t>(choice())].extension;
  hide();
  RunDataFileDialog(m_state, m_dialogs, m_action, extension, parentWidget());
  accept();
}

}  // namespace patchora
