/*
 * Drives KeyboardPlayer through key presses and releases and checks three things: the short
 * messages it sends to a RecordingOutput, the text it writes to the keyboard status panel, and the
 * parts it asks the fixture's callback to select. NoteName is checked on its own at the ends of
 * its range.
 */
#include <gtest/gtest.h>

#include "MidiTestDoubles.h"
#include "midi/KeyboardPlayer.h"
#include "params/ValueTexts.h"

namespace patchora::test {
namespace {

// Keeps only the latest text of each panel, so a check sees what the last key wrote.
class RecordingPanels : public StatusPanels {
 public:
  void SetStatusPanel(int panel, const std::string& text) override { texts[panel] = text; }
  std::map<int, std::string> texts;
};

struct PlayerFixture : ::testing::Test {
  Instrument inst;
  RecordingOutput out;
  RecordingPanels panels;
  std::vector<int> selected;
  KeyboardPlayer player{inst, out, panels, [this](int p) { selected.push_back(p); }};
};

struct DigitCase {
  int key;
  bool shift;
  int expectedPart;  // -1: nothing selected
};

// Digits pick parts from 0 and shift adds ten, so a shifted '6' gives 15, while a shifted '7'
// would give 16, past the last part, and selects nothing. '0' stands for index 9 with or without
// shift.
TEST_F(PlayerFixture, DigitsSelectParts) {
  const DigitCase cases[] = {{'1', false, 0}, {'6', true, 15}, {'7', true, -1}, {'0', false, 9}, {'0', true, 9}};
  for (const auto& c : cases) {
    selected.clear();
    inst.Current.CurrentPart = 3;
    // The selection is reported through the callback; the return value stays false for digits.
    EXPECT_FALSE(player.KeyPressed(c.key, c.shift));
    if (c.expectedPart < 0) EXPECT_TRUE(selected.empty()) << static_cast<char>(c.key) << c.shift;
    else EXPECT_EQ(selected, std::vector<int>{c.expectedPart}) << static_cast<char>(c.key) << c.shift;
  }
  selected.clear();
  EXPECT_FALSE(player.KeyPressed('4', false)) << "the part already selected";
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(out.shorts.empty());
}

TEST_F(PlayerFixture, HeldNoteKeySoundsOnceAndReleasesOnce) {
  // Only the first press of a held key sounds; the repeats return false and send nothing, and the
  // second release is ignored, so exactly one note on and one note off go out.
  EXPECT_TRUE(player.KeyPressed('V', false));
  EXPECT_FALSE(player.KeyPressed('V', false)) << "auto-repeat";
  EXPECT_FALSE(player.KeyPressed('V', false));
  EXPECT_TRUE(player.KeysDown()[4]);
  player.KeyReleased('V');
  player.KeyReleased('V');
  EXPECT_EQ(out.shorts, (std::vector<ShortMessage>{{0x90, 52, 100}, {0x80, 52, 0}}));
  EXPECT_FALSE(player.KeysDown()[4]);
  EXPECT_EQ(panels.texts[kKeyboardPanel], "Play Chn. 1 K: E3 V: 100");
}

TEST_F(PlayerFixture, ReleaseEndsTheNoteThatWasStartedAfterOctaveOrChannelChanges) {
  player.KeyPressed('X', false);                // note 48 on channel 1
  player.KeyPressed('O', false);                // octave 6
  player.KeyPressed(keys::kPadMultiply, false);  // channel 2
  // The release uses the note and channel remembered at the press, 48 on channel 1, not the octave
  // and channel chosen since.
  player.KeyReleased('X');
  EXPECT_EQ(out.shorts.back(), (ShortMessage{0x80, 48, 0}));
  player.KeyPressed('.', false);
  EXPECT_EQ(out.shorts.back(), (ShortMessage{0x91, 108, 100})) << "octave 6 with . plays note 108";
  EXPECT_EQ(panels.texts[kKeyboardPanel], "Play Chn. 2 K: C8 V: 100");
}

TEST_F(PlayerFixture, VelocityAndChannelStayInRange) {
  // Velocity starts at 100 and moves in steps of 5: four presses give 120, the fifth reaches 125
  // and a sixth stays there. Thirty decreases stop at 0.
  for (int i = 0; i < 4; ++i) player.KeyPressed(keys::kPadAdd, false);
  EXPECT_EQ(player.NoteVelocity(), 120);
  player.KeyPressed(keys::kPadAdd, false);
  EXPECT_EQ(player.NoteVelocity(), 125);
  player.KeyPressed(keys::kPadAdd, false);
  EXPECT_EQ(player.NoteVelocity(), 125);
  EXPECT_EQ(panels.texts[kKeyboardPanel], "Note Vel: 125");
  for (int i = 0; i < 30; ++i) player.KeyPressed(keys::kPadSubtract, false);
  EXPECT_EQ(player.NoteVelocity(), 0);

  // The channel is clamped to parts 0 to 15, and the panel shows it counted from 1, so part 15
  // reads as 16.
  player.KeyPressed(keys::kPadDivide, false);
  EXPECT_EQ(player.KeyboardPart(), 0);
  for (int i = 0; i < 20; ++i) player.KeyPressed(keys::kPadMultiply, false);
  EXPECT_EQ(player.KeyboardPart(), 15);
  EXPECT_EQ(panels.texts[kKeyboardPanel], "Play Chn: 16");
}

TEST_F(PlayerFixture, OctaveKeysAndSpace) {
  const std::pair<int, const char*> octaves[] = {{'Q', "Octave -2"}, {'T', "Octave 2"}, {'O', "Octave 6"}};
  for (const auto& [key, text] : octaves) {
    EXPECT_FALSE(player.KeyPressed(key, false));
    EXPECT_EQ(panels.texts[kKeyboardPanel], text);
  }
  EXPECT_EQ(player.BaseNote(), 96);
  // Space sends controller 123, All Notes Off, on each of the 16 channels, in channel order.
  EXPECT_TRUE(player.KeyPressed(keys::kSpace, false));
  ASSERT_EQ(out.shorts.size(), 16u);
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(out.shorts[static_cast<std::size_t>(ch)], (ShortMessage{static_cast<std::uint8_t>(0xB0 + ch), 123, 0}));
}

TEST(NoteName, NamesPitchAndOctave) {
  EXPECT_EQ(NoteName(0), "C-1");
  EXPECT_EQ(NoteName(60), "C4");
  EXPECT_EQ(NoteName(61), "C#4");
  EXPECT_EQ(NoteName(131), "B9");
  // Names end at note 131, B9; 132 and negative numbers give an empty string.
  EXPECT_EQ(NoteName(132), "");
  EXPECT_EQ(NoteName(-1), "");
}

}  // namespace
}  // namespace patchora::test
