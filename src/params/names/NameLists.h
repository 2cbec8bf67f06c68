#pragma once
// Every fixed text list the views look values up in, built once by the composition root
// before any window is shown and passed to whoever needs it.
#include <cstddef>
#include <string>
#include <vector>

namespace patchora {

struct NameLists {
  std::vector<std::string> DrumKitSourceNames;   // 20
  std::vector<std::string> MfxTypeNames;         // 43
  std::vector<std::string> ChorusTypeNames;      // 8
  std::vector<std::string> ReverbTypeNames;      // 8
  std::vector<std::string> ControlSourceNames;   // 22
  std::vector<std::string> ArpStyleNames;        // 45
  std::vector<std::string> ArpMotifNames;        // 38
  std::vector<std::string> ArpBeatPatternNames;  // 115
  std::vector<std::string> PanTexts;             // 128
  std::vector<std::string> ProgramNumberTexts;   // 128: "001" to "128"
  std::vector<std::string> NoteNames;            // 132: "C-1" to "B9"
};

// Builds the lists in start-up order: drum kit sources, MFX types, the performance lists
// (chorus, reverb, control source, arpeggio style, motif, beat pattern), pan texts, program
// numbers, then the note names.
NameLists BuildNameLists();

// Entry `index` of `list`; empty for an index outside it.
std::string ListText(const std::vector<std::string>& list, int index);

}  // namespace patchora
