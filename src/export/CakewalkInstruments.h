#pragma once
// Instrument definition files (.ins) for the Cakewalk/Sonar sequencers: the main file with
// every tone bank and drum kit, and the small drum instrument for a drum map.
#include <string>
#include <string_view>

#include "core/Instrument.h"

namespace patchora {

// The proposed file name when no path has been remembered yet.
inline constexpr std::string_view kDefaultInsFileName = "Roland RS-5~9.ins";

// The message after the main file is written: where it went, or (when the file is not there
// afterwards or is empty) that the path is invalid.
inline constexpr std::string_view kInsCreatedText = "Cakewalk Instrument File created in: ";
inline constexpr std::string_view kInsInvalidPathText = "Invalid Path";
inline constexpr std::string_view kInsInvalidPathHint = "Use DevazEzuz's File Menu to set new path to Cakewalk INS";
std::string InsCreatedMessage(std::string_view path, bool fileWritten);

// "; " and 70 hyphens.
std::string InsSeparator();

// The main file: user and preset tone banks with their current names, the General MIDI 2
// variation banks, the rhythm lists and the instrument definitions that map banks to them.
std::string BuildInstrumentText(const Instrument& inst);

// The drum instrument "Roland RS-5/9 <kit name> Rhythm" (kit name without trailing blanks).
std::string BuildDrumMapText(std::string_view kitName);

}  // namespace patchora
