#pragma once
// The receiver wired to the simulated instrument: requests go to the instrument, its replies
// come back through the dispatcher, all on a manual clock.
#include "core/ManualScheduler.h"
#include "midi/Receiver.h"
#include "MidiTestDoubles.h"
#include "sim/SimulatedInstrument.h"

namespace patchora::test {

struct ChainRig {
  Instrument image;
  RecordingView view;
  RecordingBankFiles files;
  ManualScheduler clock;
  SimulatedInstrument device;
  RecordingOutput out;
  EditModel model{image, out};
  Receiver receiver{model, view};

  explicit ChainRig(SimOptions options = {}) : device(options) {
    FillPatternImage(device.EditMemory(), 11);
    out.forward = [this](const ByteString& bytes) { device.Receive(bytes, clock.Now()); };
    device.SetReplySink([this](const ByteString& message) { receiver.DispatchIncomingSysex(message); });
    receiver.SetOutput(&out);
    receiver.SetBankFileWriter(&files);
    receiver.SetScheduler(&clock);
  }
};

}  // namespace patchora::test
