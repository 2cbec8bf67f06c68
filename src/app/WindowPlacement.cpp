/*
 * Keeps the main window's geometry, the bank panel's width, the last file-dialog folder and the
 * theme key in an INI file in the data folder, through one QSettings the object owns.
 * KeepDamagedFile is static and checks that file's text before a WindowPlacement reads it, setting
 * a damaged one aside. Each Remember call and Save writes through at once with sync. The panel
 * width lives in m_panelWidth between shows: read at construction, updated by the dock's
 * visibility changes and written back only by Save.
 */
#include "app/WindowPlacement.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <string>
#include <QMainWindow>
#include <QSettings>

#include "kit/ScreenFit.h"
#include "files/AtomicFile.h"
#include "files/DamagedFile.h"

namespace patchora {

namespace {
// The part before the slash becomes the INI group each value is written under.
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
const QString kPanelWidthKey = QStringLiteral("mainWindow/bankPanelWidth");
const QString kDialogFolderKey = QStringLiteral("fileDialogs/lastFolder");
const QString kThemeKey = QStringLiteral("look/theme");
}  // namespace

WindowPlacement::WindowPlacement(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      m_dataFolder(dataFolder),
      m_settings(new QSettings(QDir(dataFolder).filePath(kWindowPlacementFileName), QSettings::IniFormat, this)) {
  // 0 stands for no kept width; Restore and Save then leave the dock's width as Qt sets it.
  m_panelWidth = m_settings->value(kPanelWidthKey, 0).toInt();
}

WindowPlacement::~WindowPlacement() = default;

// Returns empty for a missing file or one that passes all checks; otherwise the message
// KeepDamagedCopy returns. The checks run in order (readable, size, UTF-8, control characters,
// line shape) and the first failure names the reason.
QString WindowPlacement::KeepDamagedFile(const QString& dataFolder) {
  const QString path = QDir(dataFolder).filePath(kWindowPlacementFileName);
  QFile file(path);
  if (!file.exists()) return {};
  std::string why;
  if (!file.open(QIODevice::ReadOnly)) {
    why = "it cannot be read";
  } else {
    // Reads one byte past the limit, so a file of exactly kLargestSettingsFile bytes passes and
    // anything longer is recognised as too long without reading all of it.
    const QByteArray bytes = file.read(kLargestSettingsFile + 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (bytes.size() > static_cast<qsizetype>(kLargestSettingsFile)) why = "it is too long";
    else if (utf8.hasError()) why = "it is no text";
    // Tab, carriage return and line feed are the only control characters accepted.
    for (const QChar c : text) {
      if (!why.empty()) break;
      if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
        why = "it holds bytes no settings file holds";
    }
    int number = 0;
    // Lines are counted from 1. Blank lines, ';' and '#' comments and [group] headers pass; any
    // other line needs an '=' after at least one character, so both "=x" and a line without '='
    // are refused.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
      ++number;
      if (!why.empty()) break;
      const QString line = raw.trimmed();
      if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
      const bool group = line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
      if (!group && line.indexOf(QLatin1Char('=')) <= 0) why = "line " + std::to_string(number) + " is no setting";
    }
  }
  file.close();
  if (why.empty()) return {};
  const std::string text = KeepDamagedCopy(path.toStdString(), why, "The window starts from its first-start place.");
  // The file is removed only when a file with the damaged suffix exists beside it; without one the
  // file is left in place.
  if (QFile::exists(path + QString::fromLatin1(kDamagedSuffix.data(), static_cast<qsizetype>(kDamagedSuffix.size()))))
    QFile::remove(path);
  return QString::fromStdString(text);
}

QString WindowPlacement::DialogFolder() const {
  const QString folder = m_settings->value(kDialogFolderKey).toString();
  // A remembered folder that has vanished or is no longer a folder falls back to the data folder.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : m_dataFolder;
}

void WindowPlacement::RememberDialogFile(const QString& path) {
  // Only the chosen file's absolute folder is kept, not the file name.
  m_settings->setValue(kDialogFolderKey, QFileInfo(path).absolutePath());
  m_settings->sync();
}

QString WindowPlacement::ThemeKey() const { return m_settings->value(kThemeKey).toString(); }

void WindowPlacement::RememberThemeKey(const QString& key) {
  m_settings->setValue(kThemeKey, key);
  m_settings->sync();
}

bool WindowPlacement::Restore(QMainWindow& window, QDockWidget& panel) {
  const QByteArray geometry = m_settings->value(kGeometryKey).toByteArray();
  // The last place and size, kept whole on the screen (which may be smaller than it was).
  const bool restored = !geometry.isEmpty() && window.restoreGeometry(geometry);
  if (restored) KeepWholeOnScreen(window);
  // The panel is hidden at start; it keeps the width it had whenever it shows again.
  connect(&panel, &QDockWidget::visibilityChanged, this, [this, &window, &panel](bool visible) {
    // With no learnt width the dock keeps what Qt gives it; a width is learnt on hiding only when
    // it is positive.
    if (visible && m_panelWidth > 0) window.resizeDocks({&panel}, {m_panelWidth}, Qt::Horizontal);
    if (!visible && panel.width() > 0) m_panelWidth = panel.width();
  });
  return restored;
}

void WindowPlacement::Save(const QMainWindow& window, const QDockWidget& panel) {
  // Only a visible panel's width is current, so a hidden panel leaves the learnt width as it was.
  if (panel.isVisible()) m_panelWidth = panel.width();
  m_settings->setValue(kGeometryKey, window.saveGeometry());
  if (m_panelWidth > 0) m_settings->setValue(kPanelWidthKey, m_panelWidth);
  m_settings->sync();
}

}  // namespace patchora
