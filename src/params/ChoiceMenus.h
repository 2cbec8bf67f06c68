#pragma once
// The pop-up choice menus of the performance editor, the part window and the arpeggiator:
// their exact entry texts. Which bytes a menu writes is told by the map rows (their `menu`).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>


namespace patchora {

enum class ChoiceMenu {
  None,             // the parameter is not chosen from one of these menus
  KeyboardMode,     // byte 74
  ChorusType,       // byte 12
  ReverbType,       // byte 20
  SyncSource,       // byte 71
  TransmitChannel,  // byte 51
  Part,             // byte 54 or 55, told by the caller
  ControlAssign,    // bytes 56-61, told by the caller
  MfxSource,        // byte 27
  OctaveRange,      // byte 67
  ReceiveChannel,   // part byte 8
};

// The entries in menu order; entry i writes the value i (none for ChoiceMenu::None).
std::vector<std::string> ChoiceMenuEntries(ChoiceMenu menu);

// Whether a choice of this menu may write performance common byte `commonByte`: the map row of that byte
// names the menu.
bool ChoiceMenuWritesByte(ChoiceMenu menu, std::size_t commonByte);
// The performance common byte a menu with a single target there writes; empty for the part
// and control assign menus, whose caller names the byte, and for a menu of the part block.
std::optional<std::size_t> ChoiceMenuByte(ChoiceMenu menu);

}  // namespace patchora
