/*
 * Checks the fixed choice menus: their entry counts and exact texts, and which performance common
 * bytes each menu writes. It also checks that every map row using a menu accepts exactly the
 * values from 0 to its entry count minus one.
 */
#include <gtest/gtest.h>

#include "core/BlockSizes.h"
#include "params/ChoiceMenus.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"

namespace patchora {
namespace {

TEST(ChoiceMenus, EntryTextsAreExact) {
  // size is the full entry count, and index picks the entry whose text must match exactly, blanks
  // included.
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
      {ChoiceMenu::ReceiveChannel, 17, 0, "Chn. 1"},     {ChoiceMenu::ReceiveChannel, 17, 16, "     OFF"},
  };
  for (const auto& c : cases) {
    const auto entries = ChoiceMenuEntries(c.menu);
    ASSERT_EQ(entries.size(), c.size) << c.text;
    EXPECT_EQ(entries[c.index], c.text);
  }
}

TEST(ChoiceMenus, EachMenuWritesTheBytesWhoseRowsNameIt) {
  struct Case { ChoiceMenu menu; std::size_t first, last; };
  const Case cases[] = {
      {ChoiceMenu::KeyboardMode, 74, 74}, {ChoiceMenu::ChorusType, 12, 12},   {ChoiceMenu::ReverbType, 20, 20},
      {ChoiceMenu::SyncSource, 71, 71},   {ChoiceMenu::TransmitChannel, 51, 51}, {ChoiceMenu::Part, 54, 55},
      {ChoiceMenu::ControlAssign, 56, 61}, {ChoiceMenu::MfxSource, 27, 27}, {ChoiceMenu::OctaveRange, 67, 67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.menu));
    // The loop runs one past the block's last byte, so a menu must leave that byte alone too.
    for (std::size_t k = 0; k <= kPerformanceCommonSize; ++k)
      EXPECT_EQ(ChoiceMenuWritesByte(c.menu, k), k >= c.first && k <= c.last) << "byte " << k;
    // Only a menu that writes a single byte reports it; Part spans bytes 54–55 and ControlAssign
    // bytes 56–61, so both report none.
    EXPECT_EQ(ChoiceMenuByte(c.menu), c.first == c.last ? std::optional<std::size_t>(c.first) : std::nullopt);
  }
  EXPECT_FALSE(ChoiceMenuWritesByte(ChoiceMenu::None, 26));  // a hidden byte names no menu
  EXPECT_FALSE(ChoiceMenuByte(ChoiceMenu::None));
}

TEST(ChoiceMenus, EveryEntryIsAValueTheRowAccepts) {
  for (const MapKind kind : {MapKind::PerformanceCommon, MapKind::Part}) {
    for (const ParameterSpec& param : ParameterMapOf(kind)) {
      if (param.menu == ChoiceMenu::None) continue;
      SCOPED_TRACE(std::string(param.label));
      EXPECT_EQ(param.edit, EditKind::ChoiceMenu);
      EXPECT_EQ(param.min, 0);
      // A menu of n entries means the row's values run from 0 to n − 1; for example, 17 receive
      // channels serve values 0 to 16.
      EXPECT_EQ(ChoiceMenuEntries(param.menu).size(), param.max + 1u);
    }
  }
  // The part's receive channel is chosen from its menu.
  EXPECT_EQ(PartMap()[kPartReceiveChannelOffset].menu, ChoiceMenu::ReceiveChannel);
}

}  // namespace
}  // namespace patchora
