/*
 * Checks the plain-text listings of patch names: a titled view built from number-and-name rows,
 * the user tone and performance bank listings, and the length cut applied before text goes to the
 * viewer.
 */
#include "export/PatchListing.h"

#include <gtest/gtest.h>

#include "core/Names.h"

namespace patchora {
namespace {

TEST(PatchListing, DisplayViewFromRows) {
  const std::vector<ListingRow> rows = {{"1", "Perf One    "}, {"2", std::string("A\0B", 3)}, {"3", "Third"}};
  // The title is indented by five spaces and followed by a blank line, and the zero byte in row 2
  // shows as a space.
  EXPECT_EQ(DisplayViewText("Lib", rows),
            "     Lib\r\n\r\n1  Perf One    \r\n2  A B\r\n3  Third\r\n");
}

TEST(PatchListing, UserBanks) {
  Instrument inst;
  ByteString tone(kToneSize, 0);
  SetName(tone, kToneNameOffset, "");
  StoreToneData(inst.ToneBanks[0][0], tone);
  ByteString common(kPerformanceCommonSize, 0);
  SetName(common, kPerformanceNameOffset, "Live Set");
  StorePerformanceCommon(inst.PerformanceBanks[0][127], common);

  const std::string tones = UserToneBankListing(inst);
  EXPECT_EQ(tones.substr(0, tones.find("002")), "     Tone User Bank\r\n001" + std::string(14, ' ') + "\r\n");
  // 129 line ends: one for the title and one for each of the 128 tones.
  EXPECT_EQ(std::count(tones.begin(), tones.end(), '\n'), 129);

  const std::string perfs = UserPerformanceBankListing(inst);
  EXPECT_EQ(perfs.rfind("     Performance User Bank\r\n", 0), 0u);
  EXPECT_NE(perfs.find("\r\n128  Live Set    \r\n"), std::string::npos);
}

TEST(PatchListing, ViewerCutsLongTextsAt32000Characters) {
  const std::string exact(32000, 'a');
  EXPECT_EQ(CutForViewer(exact), exact);
  const std::string longer = exact + "bc";
  // Anything past 32000 characters is dropped, and a CR LF plus the cut marker is appended.
  EXPECT_EQ(CutForViewer(longer), exact + "\r\n--------------Cut--------------");
}

}  // namespace
}  // namespace patchora
