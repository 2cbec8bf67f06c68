#pragma once
// The system block (27 bytes): bank select, master key shift and tune, pedals, effect master
// switches, the eight favourite performances and the current performance.
#include <cstddef>
#include <span>
#include <string>

#include "core/ByteString.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

inline constexpr std::size_t kSystemBankSelectSwitchOffset = 0;
inline constexpr std::size_t kSystemMasterKeyShiftOffset = 1;
inline constexpr std::size_t kSystemMasterTuneOffset = 2;  // two bytes
inline constexpr std::size_t kSystemControlPedalOffset = 4;
inline constexpr std::size_t kSystemHoldPedalOffset = 5;
inline constexpr std::size_t kSystemMfxSwitchOffset = 6;
inline constexpr std::size_t kSystemChorusSwitchOffset = 7;
inline constexpr std::size_t kSystemReverbSwitchOffset = 8;
inline constexpr std::size_t kSystemFavouriteBankOffset = 9;     // favourites 1-8: bytes 9-16
inline constexpr std::size_t kSystemFavouriteNumberOffset = 17;  // favourites 1-8: bytes 17-24
inline constexpr std::size_t kSystemCurrentBankOffset = 25;
inline constexpr std::size_t kSystemCurrentNumberOffset = 26;
inline constexpr int kFavouriteCount = 8;

std::span<const ParameterSpec> SystemMap();

// "440.0" when bytes 2-3 are (8, 0), otherwise "?".
std::string MasterTuneText(const ByteString& system);

// Favourite `favourite` (0-7): " U:" or " P:", the number 000-127, a blank and the
// performance's name. Without names the line ends after the number. "?" when the block is too
// short, the favourite is outside 0-7 or its number outside 0-127.
std::string FavouriteLine(const ByteString& system, int favourite, const Instrument& inst);
std::string FavouriteLine(const ByteString& system, int favourite);

// A line of the "Set Favourite" list: "U:" or "P:", the number 000-127, a blank and the name.
std::string FavouriteListLine(int bank, int number, const Instrument& inst);

// The current performance: " U:" or " P:", the number shown 1-based ("001"-"128"), a blank and
// the name; "?" for a number outside 0-127.
std::string CurrentPerformanceLine(int bank, int number, const Instrument& inst);
// From the instrument's current selections (CurrentPerformanceBank and Number).
std::string CurrentPerformanceLine(const Instrument& inst);

}  // namespace patchora
