/*
 * Tests CompareSounds, which lines two sounds up block by block and parameter by parameter. A row
 * is marked only where the bytes differ, and bytes that no parameter shows are reported under
 * "Hidden bytes". A block missing on one side shows "-" there. Sounds of different kinds or with
 * different block lists are refused with a reason. The helpers pick a tone offset from the
 * parameter map and flip that byte between its minimum and maximum to make exactly one difference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "library/SoundCompare.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

// The first tone byte with the given rule that a change of one step keeps in range.
std::size_t ToneOffsetWith(bool hidden) {
  const auto map = ParameterMapOf(MapKind::Tone);
  // The search skips MFX and name rows, takes only a row whose lead equals its offset, and
  // requires max > min so that flipping the byte always changes it.
  const auto found = std::find_if(map.begin(), map.end(), [&](const ParameterSpec& s) {
    const bool isHidden = s.rule == TextRule::Hidden;
    return isHidden == hidden && s.rule != TextRule::Mfx && s.rule != TextRule::Name && s.lead == s.offset &&
           s.max > s.min;
  });
  EXPECT_NE(found, map.end());
  return found->offset;
}

Sound ToneSound(const ByteString& bytes, std::string kind = "tone") {
  // A one-block sound whose block and sound are both named "User tone 1"; only the kind and the
  // bytes vary between tests.
  return {std::move(kind), "User tone 1", {{"User tone 1", MapKind::Tone, bytes}}, nullptr};
}

ByteString Changed(ByteString bytes, std::size_t offset) {
  const auto& row = ParameterMapOf(MapKind::Tone)[offset];
  // The byte goes to max when it sits at min and to min otherwise, so it always ends up differing
  // from the original.
  bytes[offset] = bytes[offset] == row.min ? row.max : row.min;
  return bytes;
}

TEST(SoundCompare, RowsDifferExactlyWhereTheBytesDiffer) {
  const ByteString tone = InitialBlock(MapKind::Tone);
  const std::size_t shown = ToneOffsetWith(false);
  const std::size_t hidden = ToneOffsetWith(true);
  struct Case {
    const char* what;
    ByteString other;
    std::size_t differences;
    std::string differingLabel;  // empty: none
  };
  const Case cases[] = {
      {"equal", tone, 0, ""},
      {"one shown parameter apart", Changed(tone, shown), 1, ParameterLabel(MapKind::Tone, shown)},
      {"a byte no parameter shows", Changed(tone, hidden), 1, "Hidden bytes"},
      {"the block not held on one side", ByteString{}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = CompareSounds(ToneSound(tone), ToneSound(c.other));
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->blocks.size(), 1u);
    const auto& rows = result->blocks[0].rows;
    std::vector<const CompareRow*> differing;
    for (const auto& row : rows)
      if (row.differs) differing.push_back(&row);
    // A block missing on one side counts no differences, yet its rows are still marked as
    // differing, each with "-" on side B.
    if (c.other.empty()) {
      // Every shown parameter differs from "-" on the other side.
      EXPECT_GT(differing.size(), 20u);
      EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const CompareRow& r) { return r.textB == "-"; }));
      continue;
    }
    EXPECT_EQ(result->Differences(), c.differences);
    ASSERT_EQ(differing.size(), c.differences);
    if (c.differences > 0) {
      EXPECT_EQ(differing[0]->label, c.differingLabel);
    }
  }
}

TEST(SoundCompare, ShownRowsCarryBothTexts) {
  const ByteString tone = InitialBlock(MapKind::Tone);
  const std::size_t shown = ToneOffsetWith(false);
  const auto result = CompareSounds(ToneSound(tone), ToneSound(Changed(tone, shown)));
  ASSERT_TRUE(result);
  const auto row = std::find_if(result->blocks[0].rows.begin(), result->blocks[0].rows.end(),
                                [](const CompareRow& r) { return r.differs; });
  ASSERT_NE(row, result->blocks[0].rows.end());
  EXPECT_EQ(row->offset, shown);
  EXPECT_NE(row->textA, row->textB);
  EXPECT_FALSE(row->textA.empty());
  EXPECT_FALSE(row->textB.empty());
}

TEST(SoundCompare, SoundsOfDifferentKindsOrShapesAreRefusedWithAReason) {
  const ByteString tone = InitialBlock(MapKind::Tone);
  std::string why;
  // The reason names both kinds.
  EXPECT_FALSE(CompareSounds(ToneSound(tone), ToneSound(tone, "drum kit"), &why));
  EXPECT_EQ(why, "a tone and a drum kit do not compare");

  Sound two = ToneSound(tone);
  // Duplicating the block gives this sound two blocks against the other's one, so the block lists
  // no longer match.
  two.blocks.push_back(two.blocks[0]);
  EXPECT_FALSE(CompareSounds(ToneSound(tone), two, &why));
  EXPECT_EQ(why, "User tone 1 and User tone 1 do not hold the same blocks");
}

}  // namespace
}  // namespace patchora
