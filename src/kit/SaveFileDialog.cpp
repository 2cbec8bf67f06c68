/*
 * Builds a Qt save dialog from a ";;"-separated list of file types, preselects the first type and
 * the proposed file or folder, and keeps the dialog's default suffix in step with whichever type
 * is chosen. ExtensionOfFileType reads that suffix from the first pattern of a type.
 */
#include "kit/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace patchora {

QString ExtensionOfFileType(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
  // Only the text inside the last parentheses counts, and a filter without them is read whole. For
  // example, "Raw Sysex (*.syx *.mid)" gives "*.syx *.mid", whose first pattern yields "syx".
  const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
  const QString first = patterns.simplified().section(QLatin1Char(' '), 0, 0);
  // A first pattern of "*" fails here, and "*.*" leaves "*", which is refused below, so both give
  // no extension.
  if (!first.startsWith(QLatin1String("*."))) return {};
  const QString extension = first.mid(2);
  return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

void FollowChosenFileType(QFileDialog& dialog, const QString& fallbackSuffix) {
  const auto follow = [&dialog, fallbackSuffix](const QString& filter) {
    const QString extension = ExtensionOfFileType(filter);
    dialog.setDefaultSuffix(extension.isEmpty() ? fallbackSuffix : extension);
  };
  follow(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
}

SaveFileChoice AskSaveFile(QWidget* parent, const QString& title, const QString& filters, const QString& proposed,
                           const QString& fallbackSuffix) {
  QFileDialog dialog(parent, title, QString(), filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList types = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (!types.isEmpty()) dialog.selectNameFilter(types.front());
  if (!proposed.isEmpty()) {
    const QFileInfo place(proposed);
    if (place.isDir()) {
      dialog.setDirectory(proposed);
    } else {
      // A bare name such as "bank.rtb" has the path ".", so only the name is filled in and the
      // folder stays as it was.
      if (!place.path().isEmpty() && place.path() != QLatin1String(".")) dialog.setDirectory(place.path());
      dialog.selectFile(place.fileName());
    }
  }
  // This runs after the first type is selected, so the starting suffix is that type's.
  FollowChosenFileType(dialog, fallbackSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return {dialog.selectedFiles().front(), dialog.selectedNameFilter()};
}

}  // namespace patchora
