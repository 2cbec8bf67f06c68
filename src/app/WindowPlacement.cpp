#include "app/WindowPlacement.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>

#include "kit/ScreenFit.h"

namespace patchora {

namespace {
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
const QString kPanelWidthKey = QStringLiteral("mainWindow/bankPanelWidth");
const QString kDialogFolderKey = QStringLiteral("fileDialogs/lastFolder");
const QString kThemeKey = QStringLiteral("look/theme");
}  // namespace

WindowPlacement::WindowPlacement(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      m_dataFolder(dataFolder),
      m_settings(new QSettings(QDir(dataFolder).filePath(kWindowPlacementFileName), QSettings::IniFormat, this)) {
  m_panelWidth = m_settings->value(kPanelWidthKey, 0).toInt();
}

WindowPlacement::~WindowPlacement() = default;

QString WindowPlacement::DialogFolder() const {
  const QString folder = m_settings->value(kDialogFolderKey).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : m_dataFolder;
}

void WindowPlacement::RememberDialogFile(const QString& path) {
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
    if (visible && m_panelWidth > 0) window.resizeDocks({&panel}, {m_panelWidth}, Qt::Horizontal);
    if (!visible && panel.width() > 0) m_panelWidth = panel.width();
  });
  return restored;
}

void WindowPlacement::Save(const QMainWindow& window, const QDockWidget& panel) {
  if (panel.isVisible()) m_panelWidth = panel.width();
  m_settings->setValue(kGeometryKey, window.saveGeometry());
  if (m_panelWidth > 0) m_settings->setValue(kPanelWidthKey, m_panelWidth);
  m_settings->sync();
}

}  // namespace patchora
