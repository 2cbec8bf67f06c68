#include "files/RecentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

using testing::ScratchFolder;

std::vector<std::string> PathsOf(const RecentFiles& recent, const std::string& extension) {
  for (const auto& kind : recent.Kinds())
    if (kind.extension == extension) return kind.paths;
  return {};
}

// Each kind keeps its own eight, the latest first; using a listed file again moves it to the
// top (however its path is written) instead of listing it twice.
TEST(RecentFiles, EachKindKeepsItsLatestEightWithoutRepeats) {
  ScratchFolder folder;
  RecentFiles recent;
  for (int i = 1; i <= 10; ++i) recent.Add(folder / ("bank" + std::to_string(i) + ".rtb"));
  recent.Add(folder / "edit.RBF");
  recent.Add(folder / "sub" / ".." / "bank5.rtb");

  ASSERT_EQ(recent.Kinds().size(), 2u);
  EXPECT_EQ(recent.Kinds()[0].extension, "rtb");  // used last
  EXPECT_EQ(recent.Kinds()[1].extension, "rbf");
  const auto tones = PathsOf(recent, "rtb");
  ASSERT_EQ(tones.size(), kRecentFilesPerKind);
  EXPECT_EQ(std::filesystem::path(tones[0]).lexically_normal(), (folder / "bank5.rtb").lexically_normal());
  EXPECT_EQ(tones[1], (folder / "bank10.rtb").string());
  EXPECT_EQ(tones.back(), (folder / "bank3.rtb").string());  // 1 and 2 dropped out
  EXPECT_EQ(std::count(tones.begin(), tones.end(), (folder / "bank5.rtb").string()), 0);  // only the new spelling

  recent.Remove(folder / "edit.RBF");
  EXPECT_EQ(recent.Kinds().size(), 1u);
}

TEST(RecentFiles, ListsSurviveAWriteAndARead) {
  ScratchFolder folder;
  RecentFiles recent;
  recent.Add(folder / "a.rsa");
  recent.Add(folder / "b.syx");
  recent.Add(folder / "c.rsa");
  ASSERT_TRUE(recent.Write(folder / kRecentFilesFileName));

  RecentFiles again;
  again.Add(folder / "stale.rtb");  // replaced by what the file holds
  again.Read(folder / kRecentFilesFileName);
  ASSERT_EQ(again.Kinds().size(), 2u);
  EXPECT_EQ(again.Kinds()[0].extension, "rsa");
  EXPECT_EQ(PathsOf(again, "rsa"), (std::vector<std::string>{(folder / "c.rsa").string(), (folder / "a.rsa").string()}));
  EXPECT_EQ(PathsOf(again, "syx"), std::vector<std::string>{(folder / "b.syx").string()});

  RecentFiles none;
  none.Read(folder / "missing.ini");
  EXPECT_TRUE(none.Kinds().empty());
}

}  // namespace
}  // namespace patchora
