#pragma once
// The windows "Load  RS File" and "Save RS File": one choice of five file kinds (radio buttons), "OK" runs the
// file dialog of the ticked kind, "Cancel" closes.
#include <QDialog>
#include <array>
#include <functional>

#include "app/AppState.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"

class QButtonGroup;
class QRadioButton;

namespace patchora {

enum class DataFileAction { Load, Save };

// What the file dialogs need from the program: the last paths, and the input delivery that is
// suspended while a dialog is open.
struct DataFileDialogs {
  DataFileLastPaths* lastPaths = nullptr;
  std::function<void(bool enabled)> setInputDelivery;
  // The folder a dialog opens in when its kind has no last path yet, and where a file was
  // loaded or saved (remembered across runs); both may be empty.
  std::function<QString()> startFolder;
  std::function<void(const QString& path)> fileUsed;
  // An instrument data file was loaded or saved through a dialog of this kind.
  std::function<void(DataFileAction, const QString& path)> dataFileDone;
  // Chooses a file; empty when cancelled. Replaced by tests; defaults to the system dialog.
  std::function<QString(DataFileAction, const DataFileKind&, const QString& lastPath)> chooseFile;
};

// What a file dialog did: the file chosen and, for a load, what the load found.
struct DataFileOutcome {
  QString path;
  DataFileLoadResult load;
};

// The file dialog of one kind, as the windows and the system editor run it. Returns whether a
// file was loaded or saved; `outcome`, when given, says which and how.
bool RunDataFileDialog(AppState& state, DataFileDialogs& dialogs, DataFileAction action, std::string_view extension,
                       QWidget* parent, DataFileOutcome* outcome = nullptr);

// The file dialog of one kind alone: the chosen path, empty when cancelled; nothing is read or
// written. `proposedName`, when given, is offered as the file name in the kind's folder.
QString ChooseDataFile(DataFileDialogs& dialogs, DataFileAction action, std::string_view extension, QWidget* parent,
                       const QString& proposedName = {});
// What RunDataFileDialog does once `path` is chosen: the file loaded or saved, a failure told.
bool UseDataFile(AppState& state, DataFileDialogs& dialogs, DataFileAction action, std::string_view extension,
                 const QString& path, QWidget* parent, DataFileOutcome* outcome = nullptr);

class DataFileWindow : public QDialog {
  Q_OBJECT
 public:
  DataFileWindow(AppState& state, DataFileDialogs& dialogs, DataFileAction action, QWidget* parent = nullptr);
  // The ticked choice (0-4).
  int choice() const;
  void SetChoice(int index);
  QRadioButton* box(int index) const { return m_boxes[static_cast<std::size_t>(index)]; }

 private:
  void Accept();

  AppState& m_state;
  DataFileDialogs& m_dialogs;
  DataFileAction m_action;
  std::array<QRadioButton*, kDataFileChoiceCount> m_boxes{};
  QButtonGroup* m_kinds;
};

}  // namespace patchora
