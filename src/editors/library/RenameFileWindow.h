#pragma once
// "Rename File": gives a buffer library file a new name in its own folder. The text box holds
// the name without the extension; OK renames the file to the text + "._bl" and closes. An
// empty text does nothing; a name that would leave the folder, or that another file has, is
// refused and the window stays open with the reason.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace patchora {

class RenameFileWindow : public QDialog {
  Q_OBJECT
 public:
  explicit RenameFileWindow(const QString& path, QWidget* parent = nullptr);

  QLineEdit* nameBox() const { return m_name; }
  QPushButton* okButton() const { return m_ok; }
  QLabel* reason() const { return m_reason; }
  // The file's path after the rename (empty until it succeeded).
  QString renamedPath() const { return m_renamed; }

  void Rename();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString m_path;
  QString m_renamed;
  QLineEdit* m_name;
  QPushButton* m_ok;
  QLabel* m_reason;
};

}  // namespace patchora
