#include "midi/MidiSystem.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace patchora {

std::optional<MidiSystem> ParseMidiSystem(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
