// Part bytes 0-2 for a tone bank and number or a drum kit row, and back.
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/PartReference.h"

namespace patchora {
namespace {

TEST(PartReference, ToneBanksAndNumbers) {
  struct Case { int bank, number; PartReferenceBytes bytes; };
  // Bank 0 is the user bank in group 0. Banks 1 and 2 are group 1 with bank byte 0 and 1, and
  // banks 3 and 4 are group 2 in the same way. The number passes through unchanged.
  const Case cases[] = {
      {0, 5, {0, 0, 5}},    {1, 0, {1, 0, 0}},      {2, 81, {1, 1, 0x51}},
      {3, 51, {2, 0, 0x33}}, {4, 127, {2, 1, 127}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartReferenceOfTone(c.bank, c.number), c.bytes) << c.bank << "/" << c.number;
    EXPECT_EQ(ToneBankOfReference(c.bytes.group, c.bytes.bank), c.bank);
  }
  // Harmonica, running number 308, is number 51 of bank 3.
  EXPECT_EQ(PresetToneFromRunningNumber(308), (PresetTonePlace{3, 51}));
  // Banks outside 0 to 4 and numbers outside 0 to 127 give no reference.
  for (const auto& [bank, number] : {std::pair{5, 0}, {-1, 0}, {1, 128}, {0, -1}})
    EXPECT_FALSE(PartReferenceOfTone(bank, number)) << bank << "/" << number;
  EXPECT_EQ(ToneBankOfReference(0, 1), 0);  // the user group has one bank
  EXPECT_FALSE(ToneBankOfReference(0, 2));
  EXPECT_FALSE(ToneBankOfReference(3, 0));
  EXPECT_FALSE(ToneBankOfReference(1, 2));
}

TEST(PartReference, DrumKitRows) {
  struct Case { int row; PartReferenceBytes bytes; };
  // Rows 0 to 1 are group 0, rows 2 to 12 are group 1, and rows 13 to 21 are group 2. Each row is
  // numbered from 0 within its group, so row 15 is group 2, number 2.
  const Case cases[] = {
      {0, {0, 0, 0}},  {1, {0, 0, 1}},   {2, {1, 0, 0}}, {12, {1, 0, 10}},
      {13, {2, 0, 0}}, {15, {2, 0, 2}},  {21, {2, 0, 8}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartReferenceOfDrumRow(c.row), c.bytes) << c.row;
    EXPECT_EQ(DrumRowOfReference(c.bytes.group, c.bytes.number), c.row);
  }
  EXPECT_FALSE(PartReferenceOfDrumRow(22));
  EXPECT_FALSE(PartReferenceOfDrumRow(-1));
  // Numbers past each group's last row are refused, as are group 3 and negative numbers.
  for (const auto& [group, number] : {std::pair{0, 2}, {1, 11}, {2, 9}, {3, 0}, {1, -1}})
    EXPECT_FALSE(DrumRowOfReference(group, number)) << group << "/" << number;
}

}  // namespace
}  // namespace patchora
