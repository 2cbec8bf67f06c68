#pragma once
// The write windows' part of writing the edit buffer into the instrument's user memory: the
// model writes the locations (model/UserMemoryWrite), this keeps each written record in its
// bank file and queues its messages for the send window.
#include <vector>

#include "app/AppState.h"
#include "midi/SendQueue.h"
#include "model/UserMemoryWrite.h"

class QWidget;

namespace patchora {

// Writes the locations as one undo step (see WriteUserLocations), writes each written record
// into its bank file and queues its messages on `queue`. False when none was written.
bool WriteUserLocations(AppState& state, const std::vector<UserLocationWrite>& writes, SendQueue& queue, Origin origin);

// The simple send window sending `queue` (nothing when it is empty or there is no clock).
void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent);

}  // namespace patchora
