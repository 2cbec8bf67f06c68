#pragma once
// The main window's status bar as the MIDI logic sees it: panel 1 on-line state, panel 2
// incoming MIDI, panel 3 the computer-keyboard player.
#include <string>

namespace patchora {

inline constexpr int kOnlinePanel = 1;
inline constexpr int kIncomingPanel = 2;
inline constexpr int kKeyboardPanel = 3;

class StatusPanels {
 public:
  virtual ~StatusPanels() = default;
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;
};

}  // namespace patchora
