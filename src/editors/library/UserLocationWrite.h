#pragma once
// The write windows' part of writing the edit buffer into the instrument's user memory: the
// model writes the locations (model/UserMemoryWrite), this keeps each written record in its
// bank file and queues its messages for the send window.
#include <vector>

#include "app/AppState.h"
#include "midi/SendQueue.h"
#include "model/UserMemoryWrite.h"

class QMessageBox;
class QWidget;

namespace patchora {

// The question itself, not yet shown (nullptr when `writes` replace no named record): the
// text, Replace (the default) and Cancel, and the "Don't ask again" box.
QMessageBox* ReplaceQuestionBox(const AppState& state, const std::vector<UserLocationWrite>& writes, QWidget* parent);

// Before `writes` replace records that hold a name, asks once "Replace U:005 Piano+Choir with
// Dark Choir?" with a "Don't ask again" box, unless the user said so before (kept by the frame).
// True when the writes may go ahead: nothing named is replaced, the question is turned off,
// or the user chose Replace.
bool ConfirmReplacing(AppState& state, const std::vector<UserLocationWrite>& writes, QWidget* parent);

// Writes the locations as one undo step (see WriteUserLocations), writes each written record
// into its bank file, queues its messages on `queue` and says "Written to U:005" in the status
// bar. False when none was written.
bool WriteUserLocations(AppState& state, const std::vector<UserLocationWrite>& writes, SendQueue& queue, Origin origin);

// The simple send window sending `queue` (nothing when it is empty or there is no clock).
void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent);

}  // namespace patchora
