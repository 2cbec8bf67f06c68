/*
 * Names MIDI notes by pitch and octave.
 */
#include "midi/NoteName.h"

#include <array>

namespace patchora {

std::string NoteName(int note) {
  static constexpr std::array<const char*, 12> kPitches{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  if (note < 0 || note > kHighestNamedNote) return {};
  // For note 61, 61 % 12 = 1 gives "C#" and 61 / 12 - 1 = 4, so the name is "C#4".
  return std::string(kPitches[static_cast<std::size_t>(note % 12)]) + std::to_string(note / 12 - 1);
}

}  // namespace patchora
