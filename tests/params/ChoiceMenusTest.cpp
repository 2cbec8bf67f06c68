#include <gtest/gtest.h>

#include "params/ChoiceMenus.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

TEST(ChoiceMenus, EntryTextsAreExact) {
  struct Case { ChoiceMenu menu; std::size_t size; std::size_t index; const char* text; };
  const Case cases[] = {
      {ChoiceMenu::KeyboardMode, 3, 1, "SPLIT"},         {ChoiceMenu::ChorusType, 8, 7, "SHORTDELAY (FBK)"},
      {ChoiceMenu::ChorusType, 8, 4, "FEEDBACK CHORUS"}, {ChoiceMenu::ReverbType, 8, 7, "PANNING DELAY"},
      {ChoiceMenu::SyncSource, 2, 0, "INTR"},            {ChoiceMenu::TransmitChannel, 17, 15, "Chn. 16"},
      {ChoiceMenu::TransmitChannel, 17, 16, "PART"},     {ChoiceMenu::Part, 16, 0, "PART 1"},
      {ChoiceMenu::ControlAssign, 22, 14, "LOF DEPTH"},  {ChoiceMenu::ControlAssign, 22, 19, "MFX-1 (RATE)"},
      {ChoiceMenu::ControlAssign, 22, 20, "MFX-2 (RESET)"}, {ChoiceMenu::ControlAssign, 22, 21, "AFTERTOUCH"},
      {ChoiceMenu::MfxSource, 3, 2, "PERFORM"},          {ChoiceMenu::OctaveRange, 7, 0, "-3"},
      {ChoiceMenu::OctaveRange, 7, 3, "0"},              {ChoiceMenu::OctaveRange, 7, 6, "+3"},
  };
  for (const auto& c : cases) {
    const auto entries = ChoiceMenuEntries(c.menu);
    ASSERT_EQ(entries.size(), c.size) << c.text;
    EXPECT_EQ(entries[c.index], c.text);
  }
}

}  // namespace
}  // namespace patchora
