// The pop-up slider's domains come from the map rows: every byte of every map is checked
// against the slider units the performance and part editors show.
#include <gtest/gtest.h>

#include <optional>

#include "params/ParameterMap.h"

namespace patchora {
namespace {

struct Range {
  std::size_t first;
  std::size_t last;
  SliderDomain domain;
};

// Bytes the slider edits, with the units it shows; every other byte has no slider.
const Range kCommonSliders[] = {
    {13, 13, {7, 0}},   {14, 19, {127, 0}}, {21, 22, {7, 0}},   {23, 25, {127, 0}},  {52, 52, {72, 28}},
    {53, 53, {127, 0}}, {65, 66, {230, 20}}, {68, 68, {127, 0}}, {69, 69, {40, 50}}, {70, 70, {100, 0}},
};
const Range kPartSliders[] = {
    {3, 6, {127, 0}},   {10, 10, {48, 40}}, {11, 12, {200, -100}}, {13, 24, {127, 0}},
    {27, 29, {127, 0}}, {30, 30, {24, 64}}, {31, 31, {64, 0}},
};

template <std::size_t N>
std::optional<SliderDomain> Expected(const Range (&ranges)[N], std::size_t offset) {
  for (const auto& r : ranges)
    if (offset >= r.first && offset <= r.last) return r.domain;
  return std::nullopt;
}

TEST(SliderDomain, EveryByteOfEveryMapHasTheSliderUnitsOfItsEditor) {
  for (MapKind kind : {MapKind::System, MapKind::PerformanceCommon, MapKind::Part, MapKind::Tone, MapKind::DrumCommon,
                       MapKind::DrumPitch, MapKind::DrumLevel, MapKind::DrumPan, MapKind::DrumReverb}) {
    for (std::size_t k = 0; k <= MapBlockSize(kind); ++k) {
      std::optional<SliderDomain> expected;
      if (kind == MapKind::PerformanceCommon) expected = Expected(kCommonSliders, k);
      if (kind == MapKind::Part) expected = Expected(kPartSliders, k);
      EXPECT_EQ(SliderDomainOf(kind, k), expected) << static_cast<int>(kind) << " byte " << k;
    }
  }
}

TEST(SliderDomain, PositionsOutsideTheSliderAreTakenAsItsEnds) {
  const SliderDomain transpose = *SliderDomainOf(MapKind::PerformanceCommon, 52);
  EXPECT_EQ(transpose.ValueAt(0), 28);
  EXPECT_EQ(transpose.ValueAt(72), 100);
  EXPECT_EQ(transpose.ValueAt(99), 100);
  EXPECT_EQ(transpose.ValueAt(-5), 28);
  EXPECT_EQ(transpose.PositionOf(64), 36);
}

}  // namespace
}  // namespace patchora
