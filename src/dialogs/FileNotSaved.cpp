/*
 * Builds the not-saved message: the fixed caption, the path, and WhyNotWritten's reason for that
 * path, joined by the CR LF message line break.
 */
#include "dialogs/FileNotSaved.h"

#include <filesystem>

#include "dialogs/MessageWindow.h"
#include "files/DataFileKinds.h"
#include "files/WriteFailure.h"

namespace patchora {

QString FileNotSavedText(const QString& path) {
  return QString::fromUtf8(kFileNotSavedText.data(), static_cast<qsizetype>(kFileNotSavedText.size())) +
         kMessageLineBreak + path + kMessageLineBreak +
         QString::fromStdString(WhyNotWritten(std::filesystem::path(path.toStdString())));
}

}  // namespace patchora
