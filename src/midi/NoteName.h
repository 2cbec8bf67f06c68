#pragma once
// Names of MIDI notes as the status bar shows them: pitch name and octave, note 60 = "C4".
#include <string>

namespace patchora {

inline constexpr int kHighestNamedNote = 131;

// "C-1" for note 0 ... "B9" for note 131; empty outside 0-131.
std::string NoteName(int note);

}  // namespace patchora
