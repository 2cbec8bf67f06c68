#pragma once
// The RtMidi APIs to try, in order, for a choice of MIDI system.
#include <rtmidi/RtMidi.h>

#include <vector>

#include "midi/MidiSystem.h"

namespace patchora {

// One API for ALSA or JACK; every compiled API, in RtMidi's order, for Automatic.
std::vector<RtMidi::Api> RtMidiApisFor(MidiSystem system);

}  // namespace patchora
