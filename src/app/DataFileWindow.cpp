#include "app/DataFileWindow.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "dialogs/FileNotSaved.h"
#include "dialogs/MessageWindow.h"
#include "kit/SaveFileDialog.h"
#include "files/DataFiles.h"

namespace patchora {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "All Supported Files (*.rbf)|*.rbf|" in the form the system dialog reads.
QString DialogFilter(const DataFileKind& kind) {
  return QStringLiteral("All Supported Files (*.%1)").arg(Q(kind.extension));
}

QString SystemChooseFile(DataFileAction action, const DataFileKind& kind, const QString& lastPath, QWidget* parent) {
  if (action == DataFileAction::Save) return AskSaveFile(parent, Q(kind.saveTitle), DialogFilter(kind), lastPath).path;
  QFileDialog dialog(parent, Q(kind.loadTitle), lastPath, DialogFilter(kind));
  dialog.setDefaultSuffix(Q(kind.extension));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);  // the file must exist
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

QString ChooseDataFile(DataFileDialogs& dialogs, DataFileAction action, std::string_view extension, QWidget* parent,
                       const QString& proposedName) {
  const DataFileKind* kind = FindDataFileKind(extension);
  if (kind == nullptr) return {};
  QString lastPath = dialogs.lastPaths ? QString::fromStdString(dialogs.lastPaths->Get(extension)) : QString();
  if (lastPath.isEmpty() && dialogs.startFolder) lastPath = dialogs.startFolder();
  if (!proposedName.isEmpty()) {
    const QFileInfo last(lastPath);
    lastPath = QDir(last.isDir() || lastPath.isEmpty() ? lastPath : last.path()).filePath(proposedName);
  }
  // No reception may change the data while the dialog is open.
  if (dialogs.setInputDelivery) dialogs.setInputDelivery(false);
  const QString path = dialogs.chooseFile ? dialogs.chooseFile(action, *kind, lastPath)
                                          : SystemChooseFile(action, *kind, lastPath, parent);
  if (dialogs.setInputDelivery) dialogs.setInputDelivery(true);
  return path;
}

bool RunDataFileDialog(AppState& state, DataFileDialogs& dialogs, DataFileAction action, std::string_view extension,
                       QWidget* parent, DataFileOutcome* outcome) {
  if (FindDataFileKind(extension) == nullptr) return false;
  if (action == DataFileAction::Save) {
    // The image is built first; a bank with an empty record cannot be saved.
    const DataFileSave save = PrepareDataFileSave(state.image(), extension);
    if (save.refusal) {
      ShowMessage(QString::fromStdString(*save.refusal), true, parent);
      return false;
    }
  }
  const QString path = ChooseDataFile(dialogs, action, extension, parent);
  if (path.isEmpty()) return false;
  return UseDataFile(state, dialogs, action, extension, path, parent, outcome);
}

bool UseDataFile(AppState& state, DataFileDialogs& dialogs, DataFileAction action, std::string_view extension,
                 const QString& path, QWidget* parent, DataFileOutcome* outcome) {
  DataFileSave save;
  if (action == DataFileAction::Save) {
    save = PrepareDataFileSave(state.image(), extension);
    if (save.refusal) {
      ShowMessage(QString::fromStdString(*save.refusal), true, parent);
      return false;
    }
  }
  if (outcome != nullptr) outcome->path = path;
  const std::filesystem::path file(path.toStdString());
  bool done = false;
  if (action == DataFileAction::Load) {
    // What the file puts into the edit buffer is one undo step; its bank records are not.
    DataFileLoadResult result;
    {
      const LoadStep step(state.model, "Load " + file.filename().string());
      result = LoadDataFile(file, state.model, [&state](std::span<const std::uint8_t> m) {
        if (state.link.dispatch) state.link.dispatch(ByteString(m.begin(), m.end()));
      });
    }
    done = result.loaded;
    if (outcome != nullptr) outcome->load = result;
    // Why, in the command line's words: its size, its kind, how many messages were unsound.
    if (!done)
      ShowMessage(Q(kFileNotLoadedText) + Q(kLineBreak) + QFileInfo(path).fileName() + QLatin1Char(' ') +
                      Q(DescribeNotLoaded(result)),
                  true, parent);
    // Messages passed over are told, so that a partly loaded file is not taken as whole.
    if (done && result.passedOver > 0) ShowMessage(QString::fromStdString(LoadedWithPassedOverText(result.passedOver)), true, parent);
  } else {
    // A write that fails (no such folder, no right to write, a full disk) leaves any old file
    // as it was, and the musician is told rather than left believing the data is saved.
    done = WriteDataFile(file, save.image);
    if (!done) ShowMessage(FileNotSavedText(path), true, parent);
  }
  if (done && dialogs.lastPaths) dialogs.lastPaths->Set(extension, path.toStdString());
  if (done && dialogs.fileUsed) dialogs.fileUsed(path);
  if (done && dialogs.dataFileDone) dialogs.dataFileDone(action, path);
  return done;
}

DataFileWindow::DataFileWindow(AppState& state, DataFileDialogs& dialogs, DataFileAction action, QWidget* parent)
    : QDialog(parent), m_state(state), m_dialogs(dialogs), m_action(action), m_kinds(new QButtonGroup(this)) {
  setObjectName(action == DataFileAction::Load ? QStringLiteral("LoadWindow") : QStringLiteral("SaveWindow"));
  setWindowTitle(Q(action == DataFileAction::Load ? kLoadWindowCaption : kSaveWindowCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < kDataFileChoiceCount; ++i) {
    auto* box = new QRadioButton(Q(DataFileChoices()[i].caption), this);
    m_kinds->addButton(box, static_cast<int>(i));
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
  m_kinds->setExclusive(true);
  SetChoice(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int DataFileWindow::choice() const { return std::max(0, m_kinds->checkedId()); }

void DataFileWindow::SetChoice(int index) {
  if (QAbstractButton* box = m_kinds->button(index)) box->setChecked(true);
}

void DataFileWindow::Accept() {
  const auto extension = DataFileChoices()[static_cast<std::size_t>(choice())].extension;
  hide();
  RunDataFileDialog(m_state, m_dialogs, m_action, extension, parentWidget());
  accept();
}

}  // namespace patchora
