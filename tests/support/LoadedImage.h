#pragma once
// Loads a data file image the way the program does: every message through the receiver.
#include <cstdint>
#include <span>

#include "core/Instrument.h"
#include "files/DataFiles.h"
#include "midi/Receiver.h"
#include "model/EditModel.h"
#include "model/ViewSink.h"

namespace patchora::test {

inline Instrument Loaded(const ByteString& image) {
  Instrument inst;
  ViewSink quiet;
  DiscardingOutput none;
  EditModel model(inst, none);
  Receiver receiver(model, quiet);
  LoadDataImage(image, inst, [&](std::span<const std::uint8_t> m) { receiver.DispatchIncomingSysex(m); });
  return inst;
}

}  // namespace patchora::test
