/*
 * Tests the table of 512 preset tone names, four banks of 128, and the lookup by bank and number.
 */
#include "params/names/PresetToneNames.h"

#include <gtest/gtest.h>

namespace patchora {
namespace {

TEST(PresetToneNames, BankBoundariesAndLengths) {
  // Names are stored flat: index = (bank − 1) × 128 + number.
  const auto& names = PresetToneNames();
  EXPECT_EQ(names[0], "RS Piano");
  EXPECT_EQ(names[127], "Twin Tps.");
  EXPECT_EQ(names[128], "4th Trumpets");
  EXPECT_EQ(names[129], "Twin Bones");
  EXPECT_EQ(names[255], "P5 Noise");
  EXPECT_EQ(names[259], "Piano 2");
  // Bank 3 number 120 is at 2 × 128 + 120 = 376, the same name ByBankAndNumber expects.
  EXPECT_EQ(names[376], "Trumpet");
  EXPECT_EQ(names[384], "French Horns");
  EXPECT_EQ(names[511], "Explosion");
  // Every name is non-empty and fits the 12-character name field.
  for (const auto name : names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 12u) << name;
  }
}

TEST(PresetToneNames, ByBankAndNumber) {
  EXPECT_EQ(PresetToneName(1, 0), "RS Piano");
  EXPECT_EQ(PresetToneName(2, 1), "Twin Bones");
  EXPECT_EQ(PresetToneName(3, 120), "Trumpet");
  EXPECT_EQ(PresetToneName(4, 127), "Explosion");
  // Banks outside 1 to 4 and numbers outside 0 to 127 give an empty name, not an error.
  EXPECT_TRUE(PresetToneName(0, 0).empty());
  EXPECT_TRUE(PresetToneName(5, 0).empty());
  EXPECT_TRUE(PresetToneName(1, 128).empty());
  EXPECT_TRUE(PresetToneName(1, -1).empty());
}

}  // namespace
}  // namespace patchora
