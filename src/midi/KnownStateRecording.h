#pragma once
// What a transfer tells the last known state of the instrument (files/LastKnownState.h): a
// whole receive, the blocks of its kind as the image now holds them; a verified send, the
// blocks the instrument was found to hold.
#include <vector>

#include "core/Instrument.h"
#include "files/LastKnownState.h"
#include "midi/ReceiveCounters.h"
#include "midi/SendVerifier.h"

namespace patchora {

// Every block a receive of `kind` brings, in receive order.
std::vector<BlockRef> TransferBlocks(TransferKind kind);

// Records the blocks of a whole receive of `kind` from `image`; returns how many.
int RecordReceived(LastKnownState& state, const Instrument& image, TransferKind kind, KnownTime when);
// Records the blocks a verification found as sent (the whole blocks as read back).
int RecordVerified(LastKnownState& state, const VerifyOutcome& outcome, KnownTime when);

}  // namespace patchora
