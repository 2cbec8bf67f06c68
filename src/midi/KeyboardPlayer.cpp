/*
 * Turns key codes into MIDI. KeyPressed checks digits, then space, then note keys, then the
 * octave, part and velocity keys, in that order. Each note-on is remembered per key in m_sounding,
 * so KeyReleased ends exactly that channel and note. m_keysDown blocks auto-repeat: a repeated
 * press of a held note key falls through to the last step, matches none of its keys, and sends
 * nothing.
 */
#include "midi/KeyboardPlayer.h"

#include <optional>
#include <string_view>

#include "core/Send.h"
#include "params/ValueTexts.h"

namespace patchora {
namespace {

// The position in the string is the semitone offset: 'X' is 0, 'D' is 1, 'K' is 10 and '.' is 12,
// which makes 13 keys, matching kNoteKeyCount.
constexpr std::string_view kNoteKeys = "XDCFVBHNJMK,.";  // offsets 0-12 from the base note
// The position times 12 is the base note: 'Q' gives 0, 'T' gives 48 (the initial base) and 'O'
// gives 96.
constexpr std::string_view kOctaveKeys = "QWERTYUIO";   // base notes 0, 12, ... 96
constexpr int kOctave = 12;
constexpr int kVelocityStep = 5;
constexpr int kHighestVelocityBeforeStep = 121;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllNotesOff = 123;
constexpr int kChannels = 16;

std::optional<int> NoteKeyOffset(int key) {
  // Codes above 0x7F, such as the keypad codes, are refused before the char cast, which would
  // otherwise turn 0x100 + ',' into ','.
  if (key <= 0 || key > 0x7F) return std::nullopt;
  const auto at = kNoteKeys.find(static_cast<char>(key));
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

std::optional<int> OctaveKeyIndex(int key) {
  if (key <= 0 || key > 0x7F) return std::nullopt;
  const auto at = kOctaveKeys.find(static_cast<char>(key));
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

}  // namespace

KeyboardPlayer::KeyboardPlayer(Instrument& inst, MessageOutput& out, StatusPanels& panels, SelectPartFn selectPart)
    : m_inst(inst), m_out(out), m_panels(panels), m_selectPart(std::move(selectPart)) {}

void KeyboardPlayer::SetKeyboardPart(int part) {
  if (part >= 0 && part < kPartCount) m_keyboardPart = part;
}

bool KeyboardPlayer::KeyPressed(int key, bool shift) {
  // 1. Digits select parts: 1-9 are parts 1-9, 0 is part 10; Shift adds 10 (Shift+0 stays 10).
  if (key >= '0' && key <= '9') {
    // '1' gives part 0 and '0' gives part 9; Shift+'6' gives 15. Nothing is selected when the part
    // is already current, and false lets the window act on the key as well.
    int index = key == '0' ? 9 : key - '1';
    if (shift && key != '0') index += 10;
    if (index < kPartCount && index != m_inst.Current.CurrentPart && m_selectPart) m_selectPart(index);
    return false;
  }
  // 2. Space silences every channel.
  if (key == keys::kSpace) {
    // Controller 123 on each of the 16 channels. m_keysDown is not cleared, so releasing a held
    // key still sends its note-off.
    for (int ch = 0; ch < kChannels; ++ch)
      SendChannelMessage(m_out, static_cast<std::uint8_t>(kControlChange + ch), kAllNotesOff, 0);
    return true;
  }
  // 3. A note key that is not sounding plays its note.
  const auto offset = NoteKeyOffset(key);
  if (offset && !m_keysDown[static_cast<std::size_t>(*offset)]) {
    const auto i = static_cast<std::size_t>(*offset);
    // The highest note is 96 + 12 = 108, within the 7-bit range.
    const Sounding s{static_cast<std::uint8_t>(m_keyboardPart), static_cast<std::uint8_t>(m_baseNote + *offset)};
    SendChannelMessage(m_out, static_cast<std::uint8_t>(kNoteOn + s.channel), s.note,
                       static_cast<std::uint8_t>(m_noteVelocity));
    m_keysDown[i] = true;
    m_sounding[i] = s;
    m_panels.SetStatusPanel(kKeyboardPanel, "Play Chn. " + std::to_string(m_keyboardPart + 1) + " K: " +
                                                NoteName(s.note) + " V: " + std::to_string(m_noteVelocity));
    return true;
  }
  // 4. Other keys, and the auto-repeat of a held note key.
  if (const auto octave = OctaveKeyIndex(key)) {
    m_baseNote = *octave * kOctave;
    // The octave label is the index minus 2: 'T' shows "Octave 2". Notes already sounding are not
    // affected.
    m_panels.SetStatusPanel(kKeyboardPanel, "Octave " + std::to_string(*octave - 2));
  } else if (key == keys::kPadMultiply || key == keys::kPadDivide) {
    if (key == keys::kPadMultiply && m_keyboardPart < kPartCount - 1) ++m_keyboardPart;
    if (key == keys::kPadDivide && m_keyboardPart > 0) --m_keyboardPart;
    m_panels.SetStatusPanel(kKeyboardPanel, "Play Chn: " + std::to_string(m_keyboardPart + 1));
  } else if (key == keys::kPadAdd || key == keys::kPadSubtract) {
    // Steps of 5: starting from 100, raising stops at 125 and lowering stops at 0.
    if (key == keys::kPadAdd && m_noteVelocity <= kHighestVelocityBeforeStep) m_noteVelocity += kVelocityStep;
    if (key == keys::kPadSubtract && m_noteVelocity >= kVelocityStep) m_noteVelocity -= kVelocityStep;
    m_panels.SetStatusPanel(kKeyboardPanel, "Note Vel: " + std::to_string(m_noteVelocity));
  }
  return false;
}

void KeyboardPlayer::KeyReleased(int key) {
  const auto offset = NoteKeyOffset(key);
  if (!offset) return;
  const auto i = static_cast<std::size_t>(*offset);
  // A key whose press played no note, or that was already released, sends nothing.
  if (!m_keysDown[i]) return;  // nothing sounds for this key
  SendChannelMessage(m_out, static_cast<std::uint8_t>(kNoteOff + m_sounding[i].channel), m_sounding[i].note, 0);
  m_keysDown[i] = false;
}

}  // namespace patchora
