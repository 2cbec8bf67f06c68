/*
 * Checks the MFX catalogue against a table of parameter counts per type. For each type it checks
 * the numbered name and the initial 21-byte block: the type at byte 0, parameter j at byte j, and
 * zeros after the last parameter. It checks that every storable value has a text and that names
 * and labels keep their exact spelling. Lookups outside the catalogue must give nothing, and
 * describing a block of the wrong size or an unknown type must give nothing or a single "unknown
 * type" line.
 */
#include "params/MfxCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "params/MfxValueText.h"

namespace patchora {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

// Type byte 1, shown as "01 STEREO EQUALIZER".
constexpr int kTypeStereoEqualizer = 1;

// How many parameters each type uses, by type byte.
constexpr std::array<int, kMfxTypeCount> kExpectedCounts = {
    0, 11, 6, 6, 7, 11, 5, 8, 11, 7, 8, 8, 8, 8, 10, 11, 10, 11, 12, 12, 12, 9,
    12, 10, 8, 7, 7, 8, 7, 7, 8, 7, 7, 8, 7, 9, 10, 10, 9, 10, 10, 7, 7};

TEST(MfxCatalogue, EveryTypeTableKeepsTheBlockContract) {
  // The name table and the count table both hold one entry per type, 43 in all.
  ASSERT_EQ(MfxTypeNames().size(), static_cast<std::size_t>(kMfxTypeCount));
  for (int type = 0; type < kMfxTypeCount; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    char number[4];
    // Each name must start with the two-digit type and a blank, e.g. "05 " for type 5.
    std::snprintf(number, sizeof number, "%02d ", type);
    EXPECT_EQ(MfxTypeName(type).substr(0, 3), number);
    EXPECT_GT(MfxTypeName(type).size(), 3u);
    // Asserted so the per-parameter checks below never run past a type's real parameters.
    ASSERT_EQ(MfxParameterCount(type), kExpectedCounts[static_cast<std::size_t>(type)]);

    const MfxBlock initial = InitialMfxBlock(type);
    ASSERT_EQ(initial.size(), kMfxBlockSize);
    EXPECT_EQ(initial[0], type);
    const int count = MfxParameterCount(type);
    // Parameter numbers start at 1, and each parameter's initial value sits at the byte of its
    // number.
    for (int j = 1; j <= count; ++j) {
      SCOPED_TRACE("parameter " + std::to_string(j));
      const auto parameter = MfxParameterDescriptor(type, j);
      ASSERT_TRUE(parameter.has_value());
      EXPECT_FALSE(parameter->label.empty());
      EXPECT_GT(parameter->maximum, 0);
      EXPECT_LE(parameter->maximum, 127);
      EXPECT_GE(parameter->initial, 0);
      EXPECT_LE(parameter->initial, parameter->maximum);
      EXPECT_EQ(initial[static_cast<std::size_t>(j)], parameter->initial);
      // Every value the parameter can store has something to show.
      for (int value = 0; value <= parameter->maximum; ++value) {
        EXPECT_FALSE(MfxValueText(parameter->textRule, value).empty()) << "value " << value;
      }
    }
    // Every byte after the last parameter, up to the block's end, starts at zero.
    for (std::size_t byte = static_cast<std::size_t>(count) + 1; byte < kMfxBlockSize; ++byte) {
      EXPECT_EQ(initial[byte], 0) << "byte " << byte;
    }
  }
}

TEST(MfxCatalogue, TypeNamesKeepTheirExactSpelling) {
  EXPECT_EQ(MfxTypeName(0), "00 THROUGH");
  EXPECT_EQ(MfxTypeName(19), "19 TRIPLE TAB DELAY");
  EXPECT_EQ(MfxTypeName(22), "22 2 VOICE PITCH SHIFT");
  EXPECT_EQ(MfxTypeName(29), "29 DISTORTION-CHORUS");
  EXPECT_EQ(MfxTypeName(31), "31 DISTORTION->DELAY");
  EXPECT_EQ(MfxTypeName(38), "38 CHORUS/DELAY");
  EXPECT_EQ(MfxTypeName(42), "42 SLICER");
}

TEST(MfxCatalogue, LabelsKeepTheirExactSpellingAndBlanks) {
  struct LabelCase {
    int type;
    int number;
    std::string_view label;
  };
  // Labels are compared exactly, so trailing and doubled blanks and every letter must stay as the
  // catalogue holds them.
  const LabelCase cases[] = {
      {5, 1, "Band Gain 1"},  {5, 8, "Band Gain 8"},      {5, 9, " Q"},
      {6, 4, "High Fain"},    {11, 4, "Pre Delay Deviat"}, {11, 7, "FX balance"},
      {15, 1, "Pre Delay "},  {17, 4, "Feadback Mode"},   {18, 4, "Feedback Mode"},
      {22, 4, "Pre Delay "},  {22, 8, "Pre Delay B "},    {25, 6, "FX Balance "},
      {36, 2, "Flangeer Rate "}, {36, 7, "Delay  Feedback"}, {42, 2, "Sccent Pattern"},
  };
  for (const LabelCase& c : cases) {
    const auto parameter = MfxParameterDescriptor(c.type, c.number);
    ASSERT_TRUE(parameter.has_value()) << c.type << "/" << c.number;
    EXPECT_EQ(parameter->label, c.label) << c.type << "/" << c.number;
  }
}

TEST(MfxCatalogue, LookupsOutsideTheCatalogueGiveNothing) {
  EXPECT_EQ(MfxTypeName(-1), "");
  EXPECT_EQ(MfxTypeName(kMfxTypeCount), "");
  EXPECT_EQ(MfxParameterCount(kMfxTypeCount), 0);
  // Type 1 has parameters 1 to 11, so 0 and 12 are outside it; type 0 has no parameters at all.
  EXPECT_FALSE(MfxParameterDescriptor(kTypeStereoEqualizer, 0).has_value());
  EXPECT_FALSE(MfxParameterDescriptor(kTypeStereoEqualizer, 12).has_value());
  EXPECT_FALSE(MfxParameterDescriptor(0, 1).has_value());
  EXPECT_FALSE(MfxParameterDescriptor(kMfxTypeCount, 1).has_value());
  // A type outside the catalogue has no initial block.
  EXPECT_THAT(InitialMfxBlock(kMfxTypeCount), IsEmpty());
  EXPECT_THAT(InitialMfxBlock(-1), IsEmpty());
}

TEST(MfxCatalogue, ThroughStartsAsAnAllZeroBlockWithOnlyItsTypeLine) {
  const MfxBlock initial = InitialMfxBlock(0);
  // Through has no parameters, so its block is all zeros and only the type line is shown.
  EXPECT_EQ(initial, MfxBlock(kMfxBlockSize, 0));
  EXPECT_EQ(DescribeMfxBlock(initial),
            (ParameterLines{{0, "MFX Type", "00 THROUGH"}}));
}

TEST(MfxCatalogue, StereoEqualizerStartsWithItsInitialValuesAndShowsThem) {
  const MfxBlock initial = InitialMfxBlock(kTypeStereoEqualizer);
  // The block holds the type, the eleven initial values and nine zero bytes, 21 in all.
  EXPECT_EQ(initial, (MfxBlock{1, 0, 22, 1, 19, 7, 0, 17, 16, 0, 16, 127,
                               0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DescribeMfxBlock(initial), (ParameterLines{
                                           {0, "MFX Type", "01 STEREO EQUALIZER"},
                                           {1, "Low Freq", "200 Hz"},
                                           {2, "Low Gain", "7 dB"},
                                           {3, "High Freq", "8000 Hz"},
                                           {4, "High Gain", "4 dB"},
                                           {5, "Mid 1 Freq", "1000 Hz"},
                                           {6, "Mid 1 Q", "0.5"},
                                           {7, "Mid 1 Gain", "2 dB"},
                                           {8, "Mid 2 Freq", "8000 Hz"},
                                           {9, "Mid 2 Q", "0.5"},
                                           {10, "Mid 2 Gain", "1 dB"},
                                           {11, "Level", "127"},
                                       }));
}

// A block from a file may hold values no editor would store: they are shown by the rule
// where it has a text for them and left blank where it has none.
TEST(MfxCatalogue, ValuesAboveAParametersMaximumShowTheRuleTextOrNothing) {
  MfxBlock block = InitialMfxBlock(kTypeStereoEqualizer);
  block[5] = 17;   // Mid 1 Freq, maximum 16: rule 4 still names 17
  block[6] = 5;    // Mid 1 Q, maximum 4: past the listed texts
  block[11] = 127;
  block[13] = 99;  // reserved bytes are carried, never shown
  block[20] = 1;
  const ParameterLines lines = DescribeMfxBlock(block);
  // Twelve lines: the type line and eleven parameter lines; the reserved bytes 13 and 20 get none.
  ASSERT_EQ(lines.size(), 12u);
  // Value 17 is above the maximum but still has a text from the rule.
  EXPECT_EQ(lines[5].text, "BYPASS");
  EXPECT_EQ(lines[6].text, "");
  EXPECT_EQ(lines.back().offset, 11u);
}

TEST(MfxCatalogue, DescribingMalformedBlocksStaysInsideTheData) {
  // Any size but 21 gives no lines, even the neighbouring sizes 20 and 22.
  for (std::size_t size : {0u, 1u, 20u, 22u, 48u}) {
    EXPECT_THAT(DescribeMfxBlock(MfxBlock(size, 1)), IsEmpty()) << size << " bytes";
  }
  // 43 is one past the last type, so like 127 and 255 it is shown only as an unknown type.
  for (std::uint8_t type : {43, 127, 255}) {
    MfxBlock block(kMfxBlockSize, 0);
    block[0] = type;
    EXPECT_THAT(DescribeMfxBlock(block),
                ElementsAre(ParameterLine{0, "MFX Type", "unknown type " + std::to_string(type)}));
  }
}

}  // namespace
}  // namespace patchora
