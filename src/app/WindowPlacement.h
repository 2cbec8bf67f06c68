#pragma once
// What the frame keeps between runs outside the settings file, in a file of its own in the data
// folder: the main window's place and size, the bank panel's width, the folder the file
// dialogs last used, and the look chosen in the settings window.
#include <QObject>
#include <QString>

class QDockWidget;
class QMainWindow;
class QSettings;

namespace patchora {

inline const QString kWindowPlacementFileName = QStringLiteral("patchora-window.ini");

class WindowPlacement : public QObject {
  Q_OBJECT
 public:
  explicit WindowPlacement(const QString& dataFolder, QObject* parent = nullptr);
  ~WindowPlacement() override;

  // A file of the data folder's that is no settings text (bytes no text holds, lines neither
  // a group nor a key) is copied aside and removed before it is read, so the window starts
  // from its defaults; the message says so. Nothing for a sound or missing file.
  static QString KeepDamagedFile(const QString& dataFolder);

  // The folder a file dialog opens in: the folder of the last file used, else the data folder.
  QString DialogFolder() const;
  void RememberDialogFile(const QString& path);

  // Gives the window its last place and size; the panel takes its last width when shown.
  // False on a first start, when no place was kept.
  bool Restore(QMainWindow& window, QDockWidget& panel);
  void Save(const QMainWindow& window, const QDockWidget& panel);

  // The theme chosen (Auto when none was).
  QString ThemeKey() const;
  void RememberThemeKey(const QString& key);

 private:
  QString m_dataFolder;
  QSettings* m_settings;
  int m_panelWidth = 0;
};

}  // namespace patchora
