/*
 * Turns a setting or environment text into a MIDI system, ignoring letter case. The setting is
 * tried first, then the environment, then Automatic.
 */
#include "midi/MidiSystem.h"

#include <string>

#include "core/AsciiCase.h"

namespace patchora {

std::optional<MidiSystem> ParseMidiSystem(std::string_view text) {
  const std::string lower = LowerAscii(text);
  if (lower == "alsa") {
    return MidiSystem::Alsa;
  }
  if (lower == "jack") {
    return MidiSystem::Jack;
  }
  if (lower == "auto") {
    return MidiSystem::Automatic;
  }
  return std::nullopt;
}

MidiSystem ChooseMidiSystem(std::string_view setting, const char* environment) {
  // An unrecognised or empty setting falls through to the environment. An explicit "auto" returns
  // Automatic without looking at it.
  if (const auto fromSetting = ParseMidiSystem(setting)) {
    return *fromSetting;
  }
  if (environment != nullptr) {
    if (const auto fromEnvironment = ParseMidiSystem(environment)) {
      return *fromEnvironment;
    }
  }
  return MidiSystem::Automatic;
}

}  // namespace patchora
