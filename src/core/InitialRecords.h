#pragma once
// The four initial records that stand in for data that is not there yet.
#include "core/ByteString.h"
#include "core/Instrument.h"

namespace patchora {

ByteString InitialSystemBlock();
ByteString InitialPerformanceCommon();  // "BasicPerform"
ByteString InitialPart();
ByteString InitialTone();               // "RS Choir    ", preset bank 1 tone 81

// Replace-when-empty: a block that is not of its exact size is replaced in place by the
// initial record (nothing is sent). Returns true when it was replaced.
bool EnsurePerformanceCommon(RsBuffer& buffer);
bool EnsurePart(RsBuffer& buffer, int part);
bool EnsurePartTone(RsBuffer& buffer, int part);

}  // namespace patchora
