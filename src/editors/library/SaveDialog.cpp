#include "editors/library/SaveDialog.h"

#include <QFileDialog>

#include "app/AppState.h"

namespace patchora {

QString AskSavePath(AppState& state, QWidget* parent, const QString& title, const QString& filter,
                    const QString& suffix, const QString& proposed) {
  QFileDialog dialog(parent, title, proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(proposed);
  if (state.files.setInputDelivery) state.files.setInputDelivery(false);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (state.files.setInputDelivery) state.files.setInputDelivery(true);
  return chosen ? dialog.selectedFiles().first() : QString();
}

}  // namespace patchora
