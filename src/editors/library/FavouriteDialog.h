#pragma once
// "Set Favourite": picks the performance of one favourite from a bank's 128 lines. Choosing a
// line stores the favourite's bank and number in the system block and sends both.
#include <QDialog>

#include "model/EditModel.h"

class QListWidget;
class QPushButton;

namespace patchora {

class FavouriteDialog : public QDialog {
  Q_OBJECT
 public:
  FavouriteDialog(EditModel& model, QWidget* parent = nullptr);

  // Shows the dialog for favourite `favourite` (0-7) on its stored bank and line, storing
  // nothing: right of `beside` (the system window), with its top and height.
  void Open(int favourite, QWidget* beside = nullptr);
  int favourite() const { return m_favourite; }
  int bank() const { return m_bank; }
  // Fills the list with the lines of bank 0 (user) or 1 (preset).
  void ShowBank(int bank);
  // The user chose line `number` (0-127) of the shown bank.
  void Choose(int number);
  QListWidget* list() const { return m_list; }
  QPushButton* bankButton(int bank) const { return bank == 0 ? m_user : m_preset; }

 signals:
  // The dialog lost the focus: the favourite panels go back to their plain colour.
  void focusLost();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  EditModel& m_model;
  QListWidget* m_list;
  QPushButton* m_user;
  QPushButton* m_preset;
  QPushButton* m_ok;
  int m_favourite = 0;
  int m_bank = 0;
};

}  // namespace patchora
