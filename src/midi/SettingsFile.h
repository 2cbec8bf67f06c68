#pragma once
// The settings file "Patchora.ini": nine text lines with the chosen MIDI ports, the keyboard
// controller's switches and the last path of a patch-name script, and a tenth line "0" once
// the user said a write to a user location need not ask before replacing a named record
// (without it the question is asked, so a file of nine lines keeps asking), and an eleventh
// "0" once the user turned off reading back what is sent (without it sends are verified, so
// older files keep verifying).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace patchora {

inline constexpr const char* kSettingsFileName = "Patchora.ini";
inline constexpr const char* kSettingsHeading = "[Editor]";
inline constexpr int kSettingsLineCount = 9;

struct MidiSettings {
  std::string Reserved1;      // line 1, carried through unchanged
  std::string Reserved2;      // line 2, carried through unchanged
  int MidiIn = 0;             // line 3: index in the MIDI In list
  int MidiOut = 0;            // line 4: index in the MIDI Out list
  int KeyboardIn = 0;         // line 5: index in the keyboard-controller list
  bool KeyboardActivate = false;  // line 6
  bool KeyboardThru = false;      // line 7
  std::string ScriptPath;     // line 8: last patch-name script path
  bool AskBeforeReplacing = true;  // line 9: written only as "0", when turned off
  bool VerifySends = true;         // line 10: written only as "0", when turned off (line 9
                                   // is then written too, "1" or "0")
  friend bool operator==(const MidiSettings&, const MidiSettings&) = default;
};

// The numeric value of a line: blanks are ignored, an optional sign and the digits that
// follow are read; a line without leading digits counts as 0. Values are clamped to int.
int SettingsNumber(std::string_view line);

// The settings in a file's text (missing lines keep their defaults), and the text to write.
MidiSettings ParseSettings(std::string_view text);
std::string FormatSettings(const MidiSettings& settings);

// Empty when the file is missing or cannot be read.
std::optional<MidiSettings> ReadIni(const std::filesystem::path& file);
// Writes all nine lines to a temporary file in the same folder and renames it over the old
// one, so a failed write never leaves half a file. Returns false when it could not.
bool WriteIni(const std::filesystem::path& file, const MidiSettings& settings);
// When the file is there but damaged (bytes no settings file holds, a number line that is no
// number), keeps a copy as Patchora.ini.damaged and returns the message to show; the program
// then reads what it can and writes the file anew at exit.
std::optional<std::string> KeepDamagedSettings(const std::filesystem::path& file);
// Reads the file; a missing or unreadable file is first written from `current` and read
// again. When even that fails, `current` is returned.
MidiSettings LoadSettings(const std::filesystem::path& file, const MidiSettings& current = {});

}  // namespace patchora
