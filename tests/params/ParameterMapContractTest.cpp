/*
 * Checks the rules that every parameter map must keep, for each of the nine kinds in kMaps. Each
 * table is as long as its block, row k has offset k, and the initial value lies between min and
 * max, with max at most 127. A byte that belongs to another byte's parameter points back to a lead
 * with the same rule and label. Further tests fix which parameters span two bytes, compare
 * InitialBlock with the tables' initial values and validity, and pin the lengths of the name
 * lists.
 */
#include <gtest/gtest.h>

#include "core/BlockSizes.h"
#include "params/names/NameLists.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

// Pairs each map kind with the block size its table must match and a name for failure messages.
struct MapCase { MapKind kind; std::size_t size; const char* name; };
const MapCase kMaps[] = {
    {MapKind::System, kSystemBlockSize, "system"},    {MapKind::PerformanceCommon, kPerformanceCommonSize, "common"},
    {MapKind::Part, kPartSize, "part"},               {MapKind::Tone, kToneSize, "tone"},
    {MapKind::DrumCommon, kDrumBlock0Size, "drum 0"}, {MapKind::DrumPitch, kDrumKeyBlockSize, "pitch"},
    {MapKind::DrumLevel, kDrumKeyBlockSize, "level"}, {MapKind::DrumPan, kDrumKeyBlockSize, "pan"},
    {MapKind::DrumReverb, kDrumKeyBlockSize, "reverb"},
};

// Rules under which several bytes form one parameter.
bool IsMultiByteRule(TextRule rule) {
  // Rules whose parameter may span several bytes. A byte led by another byte is accepted only
  // under one of these.
  switch (rule) {
    case TextRule::Name: case TextRule::Mfx: case TextRule::Tempo: case TextRule::FineTune:
    case TextRule::ToneSource: case TextRule::PartReference: case TextRule::DrumSource:
    case TextRule::MasterTune: case TextRule::Favourite: case TextRule::CurrentPerformance:
      return true;
    default:
      return false;
  }
}

TEST(ParameterMapContract, EveryTableIsSound) {
  for (const auto& m : kMaps) {
    const auto map = ParameterMapOf(m.kind);
    ASSERT_EQ(map.size(), m.size) << m.name;
    for (std::size_t k = 0; k < map.size(); ++k) {
      const ParameterSpec& s = map[k];
      // Tags each failure in the loop with the map and byte, which the loop otherwise would not
      // show.
      SCOPED_TRACE(std::string(m.name) + " byte " + std::to_string(k));
      // Rows are stored in offset order with no gaps, so map[k] is the row of byte k.
      EXPECT_EQ(s.offset, k);
      EXPECT_LE(s.min, s.max);
      EXPECT_LE(s.max, 127);
      EXPECT_GE(s.initial, s.min);
      EXPECT_LE(s.initial, s.max);
      // One parameter per offset; a byte led by another is a declared partner of the same kind.
      ASSERT_LE(s.lead, k);
      const ParameterSpec& lead = map[s.lead];
      // A lead row leads itself, so leads never chain through a third byte.
      EXPECT_EQ(lead.lead, s.lead);
      EXPECT_EQ(lead.rule, s.rule);
      EXPECT_EQ(lead.label, s.label);
      if (s.lead != k) {
        EXPECT_TRUE(IsMultiByteRule(s.rule));
      }
      if (s.rule != TextRule::Hidden) {
        // Every shown parameter needs a label.
        EXPECT_FALSE(ParameterLabel(m.kind, k).empty());
      }
      // A window's caption is the map's caption of a shown parameter, or else its label.
      if (!s.caption.empty()) {
        EXPECT_NE(s.rule, TextRule::Hidden);
      }
      // The caption falls back to the label when the row's caption is empty.
      EXPECT_EQ(ParameterCaption(m.kind, k), s.caption.empty() ? ParameterLabel(m.kind, k) : std::string(s.caption));
    }
  }
}

// The tempo (common bytes 65-66) and the fine tune (part bytes 11-12) are the only values held
// in two bytes; both of their bytes span the pair from its first byte, every other byte itself.
TEST(ParameterMapContract, OnlyTheTempoAndTheFineTuneSpanTwoBytes) {
  struct Pair { MapKind kind; std::size_t first; };
  // Common bytes 65-66 and part bytes 11-12, each pair led by its first byte.
  const Pair pairs[] = {{MapKind::PerformanceCommon, 65}, {MapKind::Part, 11}};
  for (const auto& m : kMaps) {
    const auto map = ParameterMapOf(m.kind);
    for (std::size_t k = 0; k < map.size(); ++k) {
      SCOPED_TRACE(std::string(m.name) + " byte " + std::to_string(k));
      const Pair* pair = nullptr;
      for (const auto& p : pairs)
        if (p.kind == m.kind && (k == p.first || k == p.first + 1)) pair = &p;
      // Width is 2 at both bytes of a pair and 1 at every other byte.
      EXPECT_EQ(ParameterWidth(m.kind, k), pair ? 2u : 1u);
      EXPECT_EQ(IsTwoByte(map[k]), pair != nullptr);
      if (pair) {
        EXPECT_EQ(map[k].lead, pair->first);
      }
    }
    // The offset one past the end of a map has width 0.
    EXPECT_EQ(ParameterWidth(m.kind, map.size()), 0u);
  }
}

TEST(ParameterMapContract, InitialBlocksMatchTheTablesAndAreValid) {
  for (const auto& m : kMaps) {
    const ByteString initial = InitialBlock(m.kind);
    ASSERT_EQ(initial.size(), m.size) << m.name;
    const auto map = ParameterMapOf(m.kind);
    for (std::size_t k = 0; k < m.size; ++k) EXPECT_EQ(initial[k], map[k].initial) << m.name << " byte " << k;
    // The initial block must itself pass the validity check.
    EXPECT_TRUE(InvalidOffsets(m.kind, initial).empty()) << m.name;
    // A block one byte short is invalid at every offset, so it reports m.size offsets rather than
    // m.size - 1.
    EXPECT_EQ(InvalidOffsets(m.kind, ByteString(m.size - 1, 0)).size(), m.size) << m.name;
  }
}

TEST(ParameterMapContract, ListsHaveTheirSizes) {
  const NameLists lists = BuildNameLists();
  struct Case { const std::vector<std::string>& list; std::size_t size; const char* name; };
  const Case cases[] = {
      {lists.ChorusTypeNames, 8, "chorus"},        {lists.ReverbTypeNames, 8, "reverb"},
      {lists.ControlSourceNames, 22, "control"},   {lists.ArpStyleNames, 45, "style"},
      {lists.ArpMotifNames, 38, "motif"},          {lists.ArpBeatPatternNames, 115, "beat"},
      {lists.PanTexts, 128, "pan"},                {lists.DrumKitSourceNames, 20, "drum kits"},
      {lists.ProgramNumberTexts, 128, "programs"}, {lists.MfxTypeNames, 43, "mfx"},
      {lists.NoteNames, 132, "notes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list.size(), c.size) << c.name;
    // No entry may be empty or "?", the text the part map shows for a value without a name.
    for (const auto& text : c.list) EXPECT_FALSE(text.empty() || text == "?") << c.name;
  }
}

}  // namespace
}  // namespace patchora
