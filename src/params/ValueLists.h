#pragma once
// The fixed value-text lists of the instrument: index = stored value, texts exact.
#include <cstddef>
#include <string>
#include <vector>

namespace patchora {

enum class ValueList {
  ChorusType,      // 8
  ReverbType,      // 8
  ControlSource,   // 22
  ArpStyle,        // 45
  ArpMotif,        // 38
  ArpBeatPattern,  // 115
  DrumKitSource,   // 20: "01 RS Pop Kit 1" ... "20 SFX"
  MfxSource,       // "UPPER", "LOWER", "PERFORM"
  SyncSource,      // "INTR", "MIDI"
  KeyboardMode,    // "SINGLE", "SPLIT", "DUAL"
  PedalPolarity,   // "NORMAL", "REVERSE"
};

std::size_t ValueListSize(ValueList list);

// Entry `index` of the list; "?" for an index outside it. The pedal polarity shows every
// value other than 0 as "REVERSE", as the instrument treats it.
std::string ValueListText(ValueList list, int index);

// The whole list in index order.
std::vector<std::string> ValueListTexts(ValueList list);

// The lists by their established names.
inline std::vector<std::string> ChorusTypeNames() { return ValueListTexts(ValueList::ChorusType); }
inline std::vector<std::string> ReverbTypeNames() { return ValueListTexts(ValueList::ReverbType); }
inline std::vector<std::string> ControlSourceNames() { return ValueListTexts(ValueList::ControlSource); }
inline std::vector<std::string> ArpStyleNames() { return ValueListTexts(ValueList::ArpStyle); }
inline std::vector<std::string> ArpMotifNames() { return ValueListTexts(ValueList::ArpMotif); }
inline std::vector<std::string> ArpBeatPatternNames() { return ValueListTexts(ValueList::ArpBeatPattern); }
inline std::vector<std::string> DrumKitSourceNames() { return ValueListTexts(ValueList::DrumKitSource); }

}  // namespace patchora
