/*
 * Builds the exact entry texts of each performance choice menu, mostly from the shared value lists
 * with a few entries respelled, and finds the performance common bytes a menu writes by scanning
 * the performance common map for rows that name the menu. ChoiceMenuEntries returns texts whose
 * index is the value written. ChoiceMenuByte and ChoiceMenuWritesByte both read the rows' menu
 * field, so a menu named on no common row, or on several, has no single byte.
 */
#include "params/ChoiceMenus.h"

#include "params/PerformanceMap.h"
#include "params/ValueLists.h"

namespace patchora {

namespace {

constexpr int kChannels = 16;
// Gives seven entries, -3 to +3; since entry i writes value i, value 3 shows "0".
constexpr int kOctaveSteps = 3;  // -3 .. +3
// Control assign entries the menu spells differently from the name list.
constexpr std::size_t kLfoDepthEntry = 14;
constexpr std::size_t kMfx1Entry = 19;
constexpr std::size_t kMfx2Entry = 20;

// Counts from 1, so Numbered("PART ", 16) yields "PART 1" to "PART 16" and value 0 shows "PART 1".
std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) entries.push_back(stem + std::to_string(i));
  return entries;
}

}  // namespace

std::vector<std::string> ChoiceMenuEntries(ChoiceMenu menu) {
  switch (menu) {
    case ChoiceMenu::None: return {};
    case ChoiceMenu::KeyboardMode: return ValueListTexts(ValueList::KeyboardMode);
    case ChoiceMenu::ChorusType: {
      // The menu spells its last entry differently from the name list the editor shows.
      auto entries = ValueListTexts(ValueList::ChorusType);
      entries.back() = "SHORTDELAY (FBK)";
      return entries;
    }
    case ChoiceMenu::ReverbType: return ValueListTexts(ValueList::ReverbType);
    case ChoiceMenu::SyncSource: return ValueListTexts(ValueList::SyncSource);
    case ChoiceMenu::TransmitChannel: {
      // Values 0-15 show Chn. 1 to Chn. 16, and value 16 shows PART.
      auto entries = Numbered("Chn. ", kChannels);
      entries.push_back("PART");
      return entries;
    }
    case ChoiceMenu::Part: return Numbered("PART ", kChannels);
    case ChoiceMenu::ReceiveChannel: {
      auto entries = Numbered("Chn. ", kChannels);
      entries.push_back("     OFF");
      return entries;
    }
    case ChoiceMenu::ControlAssign: {
      auto entries = ValueListTexts(ValueList::ControlSource);
      entries[kLfoDepthEntry] = "LOF DEPTH";
      entries[kMfx1Entry] = "MFX-1 (RATE)";
      entries[kMfx2Entry] = "MFX-2 (RESET)";
      return entries;
    }
    case ChoiceMenu::MfxSource: return ValueListTexts(ValueList::MfxSource);
    case ChoiceMenu::OctaveRange: {
      std::vector<std::string> entries;
      for (int step = -kOctaveSteps; step <= kOctaveSteps; ++step)
        entries.push_back(step > 0 ? "+" + std::to_string(step) : std::to_string(step));
      return entries;
    }
  }
  return {};
}

std::optional<std::size_t> ChoiceMenuByte(ChoiceMenu menu) {
  std::optional<std::size_t> only;
  for (const ParameterSpec& param : PerformanceCommonMap()) {
    if (menu == ChoiceMenu::None || param.menu != menu) continue;
    if (only) return std::nullopt;  // the menu serves several bytes
    only = param.offset;
  }
  return only;
}

bool ChoiceMenuWritesByte(ChoiceMenu menu, std::size_t commonByte) {
  const auto map = PerformanceCommonMap();
  // The size check comes first, so an offset past the common map returns false instead of indexing
  // beyond it.
  return menu != ChoiceMenu::None && commonByte < map.size() && map[commonByte].menu == menu;
}

}  // namespace patchora
