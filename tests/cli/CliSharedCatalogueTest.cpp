// Two command line processes on one catalogue: one tags a sound again and again while the
// other searches, both bringing the catalogue up to date each time, and new files appear
// between the runs so that both index the same new file at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "catalogue/CatalogueTestSupport.h"

namespace patchora::cli {
namespace {

namespace fs = std::filesystem;
using patchora::testing::MakeTone;
using patchora::testing::ToneShape;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kTags = 30;
constexpr auto kLongestRun = std::chrono::seconds(120);

struct CliRun {
  int status = -1;
  std::string output;  // standard output and error together
};

CliRun RunCli(const fs::path& dataDir, const std::vector<std::string>& words, const fs::path& outputFile) {
  std::vector<std::string> argv{PATCHORA_CLI_PATH, "--data-dir", dataDir.string()};
  argv.insert(argv.end(), words.begin(), words.end());
  e2e::ChildProcess child;
  CliRun run;
  if (!child.Start(argv, {}, outputFile.string())) return run;
  const auto status = child.WaitForExit(kLongestRun);
  if (!status) {
    child.Stop();
    run.output = "did not end";
    return run;
  }
  run.status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

TEST(CliSharedCatalogue, TagsKeptWhileAnotherProcessSearches) {
  const fs::path dir = fs::temp_directory_path() / ("patchora-shared-catalogue-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path data = dir / "data";
  patchora::testing::WriteToneBankFile(data / "mine.rtb", {MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Cold Lead", 120})});

  std::atomic<bool> tagging{true};
  std::vector<CliRun> finds;
  std::thread finder([&] {
    int n = 0;
    while (tagging.load()) finds.push_back(RunCli(data, {"find", "warm"}, dir / ("find-" + std::to_string(n++ % 2))));
  });
  std::vector<CliRun> tags;
  for (int t = 0; t < kTags; ++t) {
    // A new file both processes find at once on their next run.
    fs::copy_file(data / "mine.rtb", data / ("copy" + std::to_string(t) + ".rtb"));
    tags.push_back(RunCli(data, {"tag", "mine.rtb:2", "t" + std::to_string(t)}, dir / "tag"));
  }
  tagging = false;
  finder.join();

  for (const CliRun& run : tags) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("could not be read")));
  }
  ASSERT_FALSE(finds.empty());
  for (const CliRun& run : finds) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("could not be read")));
    EXPECT_THAT(run.output, HasSubstr("mine.rtb:1\ttone\tWarm Pad"));
  }
  const CliRun last = RunCli(data, {"find", "--tag", "t0"}, dir / "last");
  ASSERT_EQ(last.status, 0) << last.output;
  // Every tag is there, listed sorted as text.
  std::vector<std::string> sorted;
  for (int t = 0; t < kTags; ++t) sorted.push_back("t" + std::to_string(t));
  std::sort(sorted.begin(), sorted.end());
  std::string joined;
  for (const auto& tag : sorted) joined += (joined.empty() ? "" : ",") + tag;
  EXPECT_THAT(last.output, HasSubstr("\tCold Lead\tAcoustic Piano\t" + joined + "\t"));
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("damaged")));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace patchora::cli
