/*
 * Tests the tone category table: its size, its group names, unique codes, and running tone numbers
 * from 1 to 512 for every code. It also checks that lists keep table order, may overlap and are
 * empty for an unknown code. The last test converts a bank and number to running numbers and list
 * texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Instrument.h"
#include "params/names/ToneCategories.h"

namespace patchora {
namespace {

TEST(ToneCategories, MenuHasTenGroupsAndThirtyFiveEntries) {
  EXPECT_EQ(ToneCategories().size(), 35u);
  const auto groups = ToneCategoryGroups();
  ASSERT_EQ(groups.size(), 10u);  // the table names ten groups
  EXPECT_EQ(groups.front(), "PIANOS");
  EXPECT_EQ(groups.back(), "RYTHM and SFX");
  std::set<std::string_view> codes;
  for (const auto& c : ToneCategories()) {
    // Codes must be unique, as CategoryRunningNumbers looks a category up by its code.
    EXPECT_TRUE(codes.insert(c.code).second) << c.code;
    const auto members = CategoryRunningNumbers(c.code);
    EXPECT_FALSE(members.empty()) << c.code;
    for (int n : members) {
      EXPECT_GE(n, 1) << c.code;
      EXPECT_LE(n, 512) << c.code;
    }
  }
}

TEST(ToneCategories, ListsKeepTableOrderAndMayOverlap) {
  EXPECT_EQ(CategoryRunningNumbers("HRM"), std::vector<int>{308});
  EXPECT_EQ(CategoryRunningNumbers("ACD"), (std::vector<int>{306, 307, 309}));
  const auto soft = CategoryRunningNumbers("SLD");
  const auto pulsating = CategoryRunningNumbers("PLS");
  // Tone 210 sits in both SLD and PLS, so one tone may be in several categories.
  EXPECT_NE(std::find(soft.begin(), soft.end(), 210), soft.end());
  EXPECT_NE(std::find(pulsating.begin(), pulsating.end(), 210), pulsating.end());
  EXPECT_EQ(CategoryRunningNumbers("SFX").size(), 36u);
  EXPECT_EQ(CategoryRunningNumbers("HLD").back(), 427);
  // An unknown code gives an empty list, not an error.
  EXPECT_TRUE(CategoryRunningNumbers("XYZ").empty());
}

TEST(ToneCategories, ListNumbers) {
  // Part 3 on P:082 presses "P2": it plays number 81 of bank 2, running number 210.
  EXPECT_EQ(RunningToneNumber(2, 81), 210);
  // Bank 1 number 0 reads 001. Banks hold 128 tones, so bank 2 starts at 129 and bank 4 number 127
  // reads 512.
  EXPECT_EQ(ToneListNumberText(1, 0), "001");
  EXPECT_EQ(ToneListNumberText(2, 0), "129");
  EXPECT_EQ(ToneListNumberText(4, 127), "512");
}

}  // namespace
}  // namespace patchora
