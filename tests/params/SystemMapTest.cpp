/*
 * Tests the system map. The master tune has a name only at its standard setting, and single bytes
 * get their value texts. The lines naming a favourite or the current performance must show the
 * right bank letter and numbering, and may include the performance name from the instrument's
 * banks.
 */
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/SystemMap.h"

namespace patchora {
namespace {

TEST(SystemMap, MasterTuneNamesOnlyTheStandardTuning) {
  ByteString system = InitialSystemBlock();
  // The initial master tune bytes read 440.0. Changing the second byte gives "?", and an empty
  // block also gives "?".
  EXPECT_EQ(MasterTuneText(system), "440.0");
  // Asking at the second master tune byte gives the same text.
  EXPECT_EQ(ShownText(MapKind::System, system, kSystemMasterTuneOffset + 1), "440.0");
  system[kSystemMasterTuneOffset + 1] = 1;
  EXPECT_EQ(MasterTuneText(system), "?");
  EXPECT_EQ(MasterTuneText(ByteString{}), "?");
}

TEST(SystemMap, ValueTexts) {
  struct Case { std::size_t offset; std::uint8_t stored; const char* text; };
  // Master key shift reads the stored value minus 64: 40 gives -24 and 88 gives 24.
  const Case cases[] = {{kSystemMasterKeyShiftOffset, 40, "-24"}, {kSystemMasterKeyShiftOffset, 88, "24"},
                        {kSystemHoldPedalOffset, 0, "NORMAL"},    {kSystemHoldPedalOffset, 1, "REVERSE"},
                        {kSystemControlPedalOffset, 5, "REVERSE"}, {kSystemChorusSwitchOffset, 1, "ON"}};
  for (const auto& c : cases) {
    ByteString system = InitialSystemBlock();
    system[c.offset] = c.stored;
    EXPECT_EQ(ShownText(MapKind::System, system, c.offset), c.text) << c.offset;
  }
}

class SystemLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names user performances 10 and 100 and preset 10, so the lines can show names.
    inst.SystemBlock = InitialSystemBlock();
    inst.PerformanceBanks[1][9].Name = "Preset Nine ";
    inst.PerformanceBanks[0][9].Name = "User Ten    ";
    inst.PerformanceBanks[0][99].Name = "User 100    ";
  }
  Instrument inst;
};

TEST_F(SystemLines, FavouriteThreeSetToPresetNine) {
  inst.SystemBlock[kSystemFavouriteBankOffset + 2] = 1;
  inst.SystemBlock[kSystemFavouriteNumberOffset + 2] = 9;
  EXPECT_EQ(FavouriteLine(inst.SystemBlock, 2, inst), " P:009 Preset Nine ");
  // Without an instrument, only the reference is shown.
  EXPECT_EQ(FavouriteLine(inst.SystemBlock, 2), " P:009");
  // Favourites count from 000: the initial favourite 1 is user performance 0.
  EXPECT_EQ(FavouriteLine(inst.SystemBlock, 0), " U:000");
  // Favourite index 8 gives "?".
  EXPECT_EQ(FavouriteLine(inst.SystemBlock, 8), "?");
  // The list line drops the leading blank the favourite line has.
  EXPECT_EQ(FavouriteListLine(1, 9, inst), "P:009 Preset Nine ");
}

TEST_F(SystemLines, CurrentPerformanceCountsFromOne) {
  // Number 9 reads U:010 here, whereas the favourite line shows 9 as 009.
  EXPECT_EQ(CurrentPerformanceLine(0, 9, inst), " U:010 User Ten    ");
  EXPECT_EQ(CurrentPerformanceLine(0, 99, inst), " U:100 User 100    ");
  inst.Current.CurrentPerformanceBank = 1;
  inst.Current.CurrentPerformanceNumber = 9;
  EXPECT_EQ(CurrentPerformanceLine(inst), " P:010 Preset Nine ");
  // Number 128 has no line and gives "?".
  EXPECT_EQ(CurrentPerformanceLine(0, 128, inst), "?");
}

}  // namespace
}  // namespace patchora
