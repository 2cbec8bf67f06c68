#pragma once
// The computer keyboard as a one-octave piano: letter keys play notes on the instrument,
// other keys pick the octave, the play channel and the velocity, digits select parts and the
// space bar silences every channel.
#include <array>
#include <cstdint>
#include <functional>

#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "midi/StatusPanels.h"

namespace patchora {

// Key codes the windows pass in: letters and main-keyboard digits are their upper-case ASCII
// codes; the keys below have codes of their own.
namespace keys {
inline constexpr int kSpace = ' ';
inline constexpr int kComma = ',';
inline constexpr int kPeriod = '.';
inline constexpr int kPadMultiply = 0x100 + '*';
inline constexpr int kPadDivide = 0x100 + '/';
inline constexpr int kPadAdd = 0x100 + '+';
inline constexpr int kPadSubtract = 0x100 + '-';
}  // namespace keys

inline constexpr int kNoteKeyCount = 13;
inline constexpr int kInitialBaseNote = 48;
inline constexpr std::uint8_t kInitialNoteVelocity = 100;

class KeyboardPlayer {
 public:
  using SelectPartFn = std::function<void(int part)>;

  KeyboardPlayer(Instrument& inst, MessageOutput& out, StatusPanels& panels, SelectPartFn selectPart = {});

  // Returns true when the key was consumed (the window does not act on it).
  bool KeyPressed(int key, bool shift);
  void KeyReleased(int key);

  int KeyboardPart() const { return m_keyboardPart; }
  // Set whenever a part is selected elsewhere (part tabs, editors, mixer); 0-15 only.
  void SetKeyboardPart(int part);
  int BaseNote() const { return m_baseNote; }
  int NoteVelocity() const { return m_noteVelocity; }
  const std::array<bool, kNoteKeyCount>& KeysDown() const { return m_keysDown; }

 private:
  struct Sounding {
    std::uint8_t channel = 0;
    std::uint8_t note = 0;
  };

  Instrument& m_inst;
  MessageOutput& m_out;
  StatusPanels& m_panels;
  SelectPartFn m_selectPart;
  int m_keyboardPart = 0;
  int m_baseNote = kInitialBaseNote;
  int m_noteVelocity = kInitialNoteVelocity;
  std::array<bool, kNoteKeyCount> m_keysDown{};
  // The channel and note each held key started, so its release ends that very note even
  // when the octave or the channel changed meanwhile.
  std::array<Sounding, kNoteKeyCount> m_sounding{};
};

}  // namespace patchora
