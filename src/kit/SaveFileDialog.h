#pragma once
// The program's one save dialog: every window that saves a file asks through it. The file type
// chosen in it decides the extension a typed name without one gets, so the question before an
// existing file is replaced names the file that will be written, and that file is the one
// written.
#include <QString>

class QFileDialog;
class QWidget;

namespace patchora {

struct SaveFileChoice {
  QString path;          // empty when cancelled
  QString chosenFilter;  // the file type chosen, as the dialog gives it back
};

// `filters` as the dialog takes them ("Tone Library (*.rtl);;Raw Sysex (*.syx)"); the first is
// chosen at the start. `proposed` is a file (shown in its folder) or a folder. `fallbackSuffix`
// is the extension for a type without one of its own ("All files (*)"), none when empty.
SaveFileChoice AskSaveFile(QWidget* parent, const QString& title, const QString& filters, const QString& proposed,
                           const QString& fallbackSuffix = {});

// The extension a file type names: "rtb" for "RS Tone Bank File  (*.rtb)", "_bl" for
// "(*._bl)"; empty for a type of any extension ("(*)", "(*.*)").
QString ExtensionOfFileType(const QString& filter);

// Makes `dialog` give a typed name without extension the extension of the type chosen, now and
// whenever another type is chosen.
void FollowChosenFileType(QFileDialog& dialog, const QString& fallbackSuffix);

}  // namespace patchora
