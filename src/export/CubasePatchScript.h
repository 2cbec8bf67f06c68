#pragma once
// The sequencer patch-name script: every tone and drum kit of the instrument with the bank
// select and program change that call it up, as CR LF text.
#include <string>

#include "core/Instrument.h"

namespace patchora {

enum class ScriptLayout {
  ToneBanks,        // preset tones bank by bank, 25 to a folder
  ToneInstruments,  // preset tones sorted into instrument categories
};

// The whole script for the user tone bank and user drum kits of `inst`.
std::string BuildCubaseScript(const Instrument& inst, ScriptLayout layout);

}  // namespace patchora
