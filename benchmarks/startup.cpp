// The windowed program started offscreen from nothing to its main window, as a user starts it:
// a fresh data folder on the first run, the same folder on the runs after, each run a process
// of its own that ends as soon as its main window shows.
// Counters: start_ms (the median wall time from exec to the end) and rss_mb (the largest resident size).
// Goals: start_ms at most 300, rss_mb at most 50.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoalMs = 300;
constexpr double kGoalMb = 50;

struct Run {
  double ms = 0;
  double rssMb = 0;
  bool ok = false;
};

Run StartOnce(const std::filesystem::path& dataDir) {
  Run run;
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string data = dataDir.string();
    execl(PATCHORA_PROGRAM_PATH, "patchora", "--data-dir", data.c_str(), "--no-hardware-midi", "--quit-when-started",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void BM_StartToMainWindow(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("patchora-bench-start-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The first start seeds the data folder; the measured ones start as a user does every day.
  if (!StartOnce(folder / "data").ok) {
    state.SkipWithError("the program did not start");
    return;
  }
  double worstRss = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const Run run = StartOnce(folder / "data");
    if (!run.ok) {
      state.SkipWithError("the program did not start");
      break;
    }
    state.SetIterationTime(run.ms / 1000.0);
    times.push_back(run.ms);
    worstRss = std::max(worstRss, run.rssMb);
  }
  if (times.empty()) return;
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
  state.counters["start_ms"] = times[times.size() / 2];  // the median run
  state.counters["start_ms_goal"] = kGoalMs;
  state.counters["rss_mb"] = worstRss;
  state.counters["rss_mb_goal"] = kGoalMb;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
