#pragma once
// Writing the edit buffer into the instrument's user memory: a tone of a part, the
// performance with its 16 parts, or a temporary drum kit, under a typed name. The write
// windows share it.
#include <QString>

#include "app/AppState.h"
#include "core/Dumps.h"
#include "midi/SendQueue.h"

class QWidget;

namespace patchora {

// Puts `name` (made 12 characters) into the buffer block that carries the name: the tone of
// part `source`, the performance common, or block 0 of temporary kit `source`. Then copies
// the buffer's blocks into user location `location`, writes that record into its bank file
// and queues the location's messages on `queue`. False (nothing changed) when the source,
// the location or a block is not whole.
bool WriteUserLocation(AppState& state, UserLocationKind kind, int source, int location, const QString& name,
                       SendQueue& queue, Origin origin);

// The simple send window sending `queue` (nothing when it is empty or there is no clock).
void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent);

}  // namespace patchora
