#include "export/PresetKitList.h"

#include "params/ValueLists.h"

namespace patchora {

std::string PresetKitName(int kit) {
  // Source list entries read "12 STANDART 1": the number, one blank, the name.
  const std::string entry = ValueListText(ValueList::DrumKitSource, kit);
  const auto blank = entry.find(' ');
  return blank == std::string::npos ? entry : entry.substr(blank + 1);
}

int PresetKitProgram(int kit) {
  if (kit < 0 || kit >= kPresetDrumKits) return 0;
  return kPresetKitPrograms[static_cast<std::size_t>(kit)];
}

}  // namespace patchora
