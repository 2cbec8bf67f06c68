/*
 * Shows the save-file dialog and returns its path. If the files part of the state has an
 * input-delivery switch, delivery to the instrument is turned off while the dialog is open and
 * turned back on after it closes.
 */
#include "editors/library/SaveDialog.h"


#include "app/AppState.h"
#include "kit/SaveFileDialog.h"

namespace patchora {

QString AskSavePath(AppState& state, QWidget* parent, const QString& title, const QString& filter,
                    const QString& suffix, const QString& proposed) {
  if (state.files.setInputDelivery) state.files.setInputDelivery(false);
  const SaveFileChoice choice = AskSaveFile(parent, title, filter, proposed, suffix);
  if (state.files.setInputDelivery) state.files.setInputDelivery(true);
  return choice.path;
}

}  // namespace patchora
