#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

TEST(ToneMap, OffsetParametersShowValueMinus64AndSendsShowTheValue) {
  struct Case { std::size_t byte; int stored; int shown; const char* text; };
  const Case cases[] = {
      {39, 0, -64, "-64"}, {39, 127, 63, "63"}, {40, 64, 0, "0"},  {47, 74, 10, "10"},
      {37, 100, 100, "100"}, {38, 0, 0, "0"}, {42, 1, 1, "ON"},     {42, 0, 0, "OFF"},
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    tone[c.byte] = static_cast<std::uint8_t>(c.stored);
    EXPECT_EQ(ShownToneValue(c.byte, c.stored), c.shown) << c.byte;
    EXPECT_EQ(ShownText(MapKind::Tone, tone, c.byte), c.text) << c.byte;
  }
  EXPECT_EQ(ParameterLabel(MapKind::Tone, 39), "LFO Rate");
  EXPECT_EQ(ToneParameterAddress(15, 0x2F), (SysexAddress{0x02, 0x0F, 0x00, 0x2F}));
}

TEST(ToneMap, SourceReferenceNamesThePresetToneWithThreeDigits) {
  Instrument inst;
  inst.ToneBanks[1][81].Name = "Choir Aahs  ";
  inst.ToneBanks[1][9].Name = "Tenth       ";
  inst.ToneBanks[4][127].Name = "Last Preset ";
  struct Case { std::uint8_t group, bank, number; const char* text; };
  const Case cases[] = {
      {1, 0, 81, "P:082 Choir Aahs  "},
      {1, 0, 9, "P:010 Tenth       "},
      {2, 1, 127, "P:512 Last Preset "},
      {1, 1, 0, "P:129 "},
      {0, 1, 5, "P:???"},  // the user bank pair does not occur in a tone
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    tone[0] = c.group;
    tone[1] = c.bank;
    tone[2] = c.number;
    EXPECT_EQ(SourceReferenceText(tone, inst), c.text);
  }
}

}  // namespace
}  // namespace patchora
