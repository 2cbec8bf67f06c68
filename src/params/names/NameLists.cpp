/*
 * Fills every fixed text list the views use from the value-list, MFX catalogue and formatting
 * functions, and offers a bounds-checked lookup into any of them.
 */
#include "params/names/NameLists.h"

#include "params/MfxCatalogue.h"
#include "params/ValueLists.h"
#include "params/ValueTexts.h"

namespace patchora {

NameLists BuildNameLists() {
  NameLists lists;
  lists.DrumKitSourceNames = DrumKitSourceNames();
  // Each catalogue name is constructed into an owned std::string inside the list.
  for (const auto name : MfxTypeNames()) lists.MfxTypeNames.emplace_back(name);
  lists.ChorusTypeNames = ChorusTypeNames();
  lists.ReverbTypeNames = ReverbTypeNames();
  lists.ControlSourceNames = ControlSourceNames();
  lists.ArpStyleNames = ArpStyleNames();
  lists.ArpMotifNames = ArpMotifNames();
  lists.ArpBeatPatternNames = ArpBeatPatternNames();
  lists.PanTexts = PanTexts();
  lists.ProgramNumberTexts = ProgramNumberTexts();
  // The bound is inclusive, giving 132 names from C-1 to B9.
  for (int n = 0; n <= kHighestNamedNote; ++n) lists.NoteNames.push_back(NoteName(n));
  return lists;
}

std::string ListText(const std::vector<std::string>& list, int index) {
  // A negative or too-large index returns an empty text rather than reading past the vector.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

}  // namespace patchora
