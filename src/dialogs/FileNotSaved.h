#pragma once
// The message after a file could not be written: what, where and why.
#include <QString>

namespace patchora {

// "File not Saved", the path and why, on three lines.
QString FileNotSavedText(const QString& path);

}  // namespace patchora
