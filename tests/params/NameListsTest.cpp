/*
 * Spot-checks the name lists that BuildNameLists assembles, reading entries through ListText so
 * that indices outside a list are covered too. The first test covers program numbers and drum kit
 * source names, including a negative index and one past the end. The second test checks many lists
 * at the indices where numbered series such as PORTA-A, MUTE or BASS+UP begin and end, where a
 * miscount shows first.
 */
#include <gtest/gtest.h>

#include "params/names/NameLists.h"

namespace patchora {
namespace {

// Builds a fresh NameLists for each test, so no test sees another's lists.
class NameListsSamples : public ::testing::Test {
 protected:
  NameLists lists = BuildNameLists();
};

TEST_F(NameListsSamples, ProgramNumbersAndDrumKits) {
  // Program numbers read one above the index, padded to three digits: index 8 reads 009 and 127
  // reads 128. Index 128 lies past the end and gives the empty text.
  EXPECT_EQ(ListText(lists.ProgramNumberTexts, 8), "009");
  EXPECT_EQ(ListText(lists.ProgramNumberTexts, 99), "100");
  EXPECT_EQ(ListText(lists.ProgramNumberTexts, 127), "128");
  EXPECT_EQ(ListText(lists.ProgramNumberTexts, 128), "");
  // Kit names carry a number and a blank in front. substr(3) strips that prefix, so the bare name
  // is checked apart from its number.
  EXPECT_EQ(ListText(lists.DrumKitSourceNames, 12), "13 ROOM");
  EXPECT_EQ(ListText(lists.DrumKitSourceNames, 11), "12 STANDART 1");
  EXPECT_EQ(ListText(lists.DrumKitSourceNames, 12).substr(3), "ROOM");
  EXPECT_EQ(ListText(lists.DrumKitSourceNames, 11).substr(3), "STANDART 1");
  // A negative index gives the empty text rather than failing.
  EXPECT_EQ(ListText(lists.DrumKitSourceNames, -1), "");
}

TEST_F(NameListsSamples, ListsBuiltFromRunsCountCorrectly) {
  // Holds references into the fixture's lists, which live as long as the cases array does.
  struct Case { const std::vector<std::string>& list; int index; const char* text; };
  const Case cases[] = {
      {lists.ArpMotifNames, 14, "CHORD"},           {lists.ArpMotifNames, 15, "BASS CHORD 1"},
      {lists.ArpMotifNames, 27, "BASS+UP 8"},       {lists.ArpMotifNames, 31, "TOP+UP 1"},
      {lists.ArpMotifNames, 37, "BASS+UP+TOP"},     {lists.ArpBeatPatternNames, 4, "1/16 1"},
      {lists.ArpBeatPatternNames, 10, "PORTA-A 01"}, {lists.ArpBeatPatternNames, 20, "PORTA-A 11"},
      {lists.ArpBeatPatternNames, 35, "PORTA-B 15"}, {lists.ArpBeatPatternNames, 36, "SEQ-A 1"},
      {lists.ArpBeatPatternNames, 61, "MUTE 01"},   {lists.ArpBeatPatternNames, 76, "MUTE 16"},
      {lists.ArpBeatPatternNames, 87, "REFRAIN 1"}, {lists.ArpBeatPatternNames, 97, "BOSA NOVA"},
      {lists.ArpBeatPatternNames, 105, "REV CLAVE"}, {lists.ArpBeatPatternNames, 114, "HOUSE 2"},
      {lists.ChorusTypeNames, 3, "CHORUS 4"},       {lists.ReverbTypeNames, 4, "HALL 2"},
      {lists.ControlSourceNames, 19, "MFX-1(RATE)"}, {lists.ArpStyleNames, 18, "RYTHM GTR A"},
      {lists.PanTexts, 1, "L63"},                   {lists.PanTexts, 127, "R63"},
      {lists.NoteNames, 0, "C-1"},                  {lists.NoteNames, 60, "C4"},
      {lists.NoteNames, 127, "G9"},                 {lists.NoteNames, 131, "B9"},
      {lists.MfxTypeNames, 0, "00 THROUGH"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every mismatching row.
  for (const auto& c : cases) EXPECT_EQ(ListText(c.list, c.index), c.text);
}

}  // namespace
}  // namespace patchora
