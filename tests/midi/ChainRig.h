#pragma once
// The receiver wired to an instrument stand-in: requests go to the instrument, its replies
// come back through the dispatcher, all on a manual clock.
#include "midi/ManualScheduler.h"
#include "midi/Receiver.h"
#include "MidiTestDoubles.h"
#include "ScriptedInstrument.h"

namespace patchora::test {

using TestDevice = ScriptedInstrument;

struct ChainRig {
  Instrument image;
  RecordingView view;
  RecordingBankFiles files;
  ManualScheduler clock;
  TestDevice device;
  RecordingOutput out;
  Receiver receiver{image, view};

  ChainRig() {
    FillPatternImage(device.EditMemory(), 11);
    out.forward = [this](const ByteString& bytes) { device.Receive(bytes, clock.Now()); };
    device.SetReplySink([this](const ByteString& message) { receiver.DispatchIncomingSysex(message); });
    receiver.SetOutput(&out);
    receiver.SetBankFileWriter(&files);
    receiver.SetScheduler(&clock);
  }
};

}  // namespace patchora::test
