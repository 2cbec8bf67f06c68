#pragma once
// Which MIDI system the real-port backend uses: chosen automatically unless a setting
// (a command-line option, a settings value) or the environment variable PATCHORA_MIDI_API
// names one. The setting wins over the environment.
#include <optional>
#include <string_view>

namespace patchora {

enum class MidiSystem { Automatic, Alsa, Jack };

inline constexpr const char* kMidiApiEnvironmentVariable = "PATCHORA_MIDI_API";

// "alsa", "jack" or "auto" in any letter case; empty for anything else.
std::optional<MidiSystem> ParseMidiSystem(std::string_view text);

// The first of `setting` and `environment` that names an API; Automatic when neither does.
// `environment` may be null (variable not set).
MidiSystem ChooseMidiSystem(std::string_view setting, const char* environment);

}  // namespace patchora
