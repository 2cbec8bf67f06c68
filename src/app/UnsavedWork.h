#pragma once
// A window that holds changes not yet saved to their files (the libraries). Before the program
// ends the main window asks every window it built for them and puts one question.
#include <QStringList>

namespace patchora {

class UnsavedWork {
 public:
  virtual ~UnsavedWork() = default;
  // One line per unsaved item, naming the window, the item and its file.
  virtual QStringList UnsavedItems() const = 0;
  // Saves every unsaved item; false when one was not saved (its dialog cancelled, or the write
  // failed).
  virtual bool SaveUnsaved() = 0;
};

}  // namespace patchora
