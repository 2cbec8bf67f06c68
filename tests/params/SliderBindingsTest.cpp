/*
 * Tests ApplySlider and SliderPosition on a fresh instrument. A slider position is converted into
 * the stored value and written into the buffer. The edit is then sent as a DT1 message, which
 * RecordingOutput keeps so the exact bytes can be compared. A slider beyond its top is clamped,
 * and parameters chosen from a menu or a switch have no slider.
 */
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/SliderBindings.h"
#include "params/RecordingOutput.h"  // test support

namespace patchora {
namespace {

using test::Dt1;
using test::RecordingOutput;

class Slider : public ::testing::Test {
 protected:
  // Creates the common block and part 0, so the sliders have blocks to write into.
  void SetUp() override {
    EnsurePerformanceCommon(inst.Buffer);
    EnsurePart(inst.Buffer, 0);
  }
  std::string CommonText(std::size_t offset) {
    return ShownText(MapKind::PerformanceCommon, inst.Buffer.PerformanceCommon, offset);
  }
  const BlockRef common{BlockKind::PerformanceCommon};
  const BlockRef part{BlockKind::Part, 0};
  Instrument inst;
  RecordingOutput out;
};

TEST_F(Slider, PerformanceSlidersStoreInTheirOwnUnits) {
  // Tempo position 108 stores 108 + 20 = 128 BPM. The DT1 carries both bytes, 1 and 0, since 1*128
  // + 0 = 128.
  ASSERT_TRUE(ApplySlider(inst, out, common, 65, 108));
  EXPECT_EQ(CommonText(65), "128 BPM");
  EXPECT_EQ(out.sysex.back(), Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x00}));
  struct Case { std::size_t offset; int slider; std::uint8_t stored; const char* text; };
  // Stored equals position plus the domain's base. For byte 52 with base 28, 72 gives 100 and 0
  // gives 28. Byte 13 tops out at 7, so 9 is clamped.
  const Case cases[] = {{52, 72, 100, "36"}, {52, 0, 28, "-36"}, {68, 0, 0, "REAL"},
                        {69, 40, 90, "90 %"}, {13, 9, 7, "7"}};  // beyond the top stays at the top
  for (const auto& c : cases) {
    ASSERT_TRUE(ApplySlider(inst, out, common, c.offset, c.slider));
    EXPECT_EQ(inst.Buffer.PerformanceCommon[c.offset], c.stored);
    EXPECT_EQ(CommonText(c.offset), c.text);
    EXPECT_EQ(SliderPosition(inst, common, c.offset), std::min(c.slider, CommonSliderBinding(c.offset)->maximum));
  }
  EXPECT_FALSE(ApplySlider(inst, out, common, 12, 0));  // chorus type is chosen from a menu
}

TEST_F(Slider, PartSlidersIncludingFineTune) {
  EXPECT_EQ(SliderPosition(inst, part, 10), 24);   // key shift 0
  EXPECT_EQ(SliderPosition(inst, part, 30), 2);    // pitch bend range 2
  EXPECT_EQ(SliderPosition(inst, part, 12), 100);  // fine tune 0
  // Position 0 of the fine tune stores -100. It is sent as one message at address byte 0x0B
  // holding both bytes, 0 and 28.
  ASSERT_TRUE(ApplySlider(inst, out, part, 11, 0));
  EXPECT_EQ(ShownText(MapKind::Part, inst.Buffer.Parts[0], 11), "-100");
  EXPECT_EQ(out.sysex.back(), Dt1({0x01, 0x00, 0x10, 0x0B, 0x00, 28}));
  ASSERT_TRUE(ApplySlider(inst, out, part, 10, 0));
  // Part key shift position 0 stores 0 + 40 = 40.
  EXPECT_EQ(inst.Buffer.Parts[0][10], 40);
  // A switch has no slider position.
  EXPECT_FALSE(SliderPosition(inst, part, 7));  // a switch
}

}  // namespace
}  // namespace patchora
