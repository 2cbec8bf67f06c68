// The catalogue at scale: 10,000 sounds across 100 files (50 tone libraries and 50 performance
// libraries of 100 entries each). First index of them all, reindex after one file changed, a
// search, and "find similar" for a tone and for a performance. Each benchmark prints its own
// time in milliseconds beside its goal: first index 2000 ms, reindex 50 ms, search 50 ms,
// similar 50 ms (a release build). The memory benchmark prints how much more resident memory
// a process holds at its peak while it indexes, searches and finds similar sounds than it did
// before (goal: at most 60 MB more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "library/EntryLibraryFiles.h"
#include "params/MfxCatalogue.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100;
constexpr int kEntriesPerFile = 100;
const char* const kWords[] = {"Warm", "Glass", "Bright", "Dark", "Soft", "Hard", "Wide", "Thin"};
const char* const kNouns[] = {"Pad", "Lead", "Bass", "Keys", "Pluck", "Brass", "Choir", "Bell"};

// A sound whose parameter bytes follow `seed`: every byte but the name, kept below 80h.
ByteString Varied(EntryKind kind, int seed) {
  ByteString entry = InitialEntry(kind);
  std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 12345u;
  const std::size_t nameAt = EntryNameOffset(kind);
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i >= nameAt && i < nameAt + kNameLength) continue;
    x = x * 1103515245u + 12345u;
    if (x % 4 == 0) entry[i] = static_cast<std::uint8_t>((x >> 16) & 0x7F);
  }
  if (kind == EntryKind::Tone) entry[16] = static_cast<std::uint8_t>(seed % kMfxTypeCount);
  RenameEntry(kind, entry, std::string(kWords[seed % 8]) + " " + kNouns[(seed / 8) % 8] + " " + std::to_string(seed % 97));
  return entry;
}

fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / "patchora-bench-catalogue";
    fs::remove_all(f);
    fs::create_directories(f / "sounds");
    for (int file = 0; file < kFiles; ++file) {
      const EntryKind kind = file % 2 == 0 ? EntryKind::Tone : EntryKind::Performance;
      std::vector<ByteString> entries;
      for (int e = 0; e < kEntriesPerFile; ++e) entries.push_back(Varied(kind, file * kEntriesPerFile + e));
      const fs::path path = f / "sounds" / ("file" + std::to_string(file) + (kind == EntryKind::Tone ? ".rtl" : ".rpl"));
      WriteEntryFile(path, kind, entries, EntryFileFormat::Library, kDefaultDeviceId);
    }
    return f;
  }();
  return folder;
}

fs::path CatalogueFile() { return Folder() / std::string(kCatalogueFileName); }

void RemoveCatalogue() {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(CatalogueFile().string() + suffix));
}

// The catalogue indexed once, shared by the benchmarks that query it.
Catalogue& Indexed() {
  static std::unique_ptr<Catalogue> catalogue = [] {
    RemoveCatalogue();
    auto c = Catalogue::Open(CatalogueFile());
    c->Sync(Folder());
    return c;
  }();
  return *catalogue;
}

double Millis(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Counters: the mean time of one run in ms, the goal in ms, and 1 when within the goal.
void Report(benchmark::State& state, double totalMs, double goalMs) {
  const double ms = totalMs / static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  state.counters["goal_ms"] = goalMs;
  state.counters["within_goal"] = ms <= goalMs ? 1 : 0;
}

void BM_FirstIndex(benchmark::State& state) {
  Folder();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveCatalogue();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto catalogue = Catalogue::Open(CatalogueFile());
    const auto report = catalogue->Sync(Folder());
    total += Millis(std::chrono::steady_clock::now() - start);
    if (report.entriesAdded != kFiles * kEntriesPerFile) state.SkipWithError("not every sound was indexed");
  }
  state.counters["entries"] = kFiles * kEntriesPerFile;
  Report(state, total, 2000);
}

void BM_ReindexOneChangedFile(benchmark::State& state) {
  Catalogue& catalogue = Indexed();
  const fs::path changed = Folder() / "sounds" / "file7.rpl";
  std::vector<ByteString> entries;
  for (int e = 0; e < kEntriesPerFile; ++e) entries.push_back(Varied(EntryKind::Performance, 700 + e));
  double total = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    entries[static_cast<std::size_t>(round % kEntriesPerFile)][20] ^= 0x01;
    ++round;
    WriteEntryFile(changed, EntryKind::Performance, entries, EntryFileFormat::Library, kDefaultDeviceId);
    fs::last_write_time(changed, fs::last_write_time(changed) + std::chrono::seconds(round));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const auto report = catalogue.Sync(Folder());
    total += Millis(std::chrono::steady_clock::now() - start);
    if (report.filesChanged != 1) state.SkipWithError("the changed file was not read again");
  }
  Report(state, total, 50);
}

void BM_Search(benchmark::State& state) {
  Catalogue& catalogue = Indexed();
  CatalogueQuery query;
  query.text = "glass pad";
  double total = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    found = catalogue.Find(query).size();
    total += Millis(std::chrono::steady_clock::now() - start);
  }
  if (found == 0) state.SkipWithError("the search found nothing");
  state.counters["found"] = static_cast<double>(found);
  Report(state, total, 50);
}

void Similar(benchmark::State& state, const char* file) {
  Catalogue& catalogue = Indexed();
  const auto entry = catalogue.EntryAt(Folder() / "sounds" / file, 42);
  if (!entry) {
    state.SkipWithError("no entry to compare");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto similar = catalogue.Similar(entry->id, 25);
    total += Millis(std::chrono::steady_clock::now() - start);
    if (similar.size() != 25) state.SkipWithError("too few similar sounds");
  }
  Report(state, total, 50);
}

void BM_SimilarTone(benchmark::State& state) { Similar(state, "file2.rtl"); }
void BM_SimilarPerformance(benchmark::State& state) { Similar(state, "file3.rpl"); }

// A line of /proc/self/status ("VmRSS:  1234 kB") in MB; 0 when it cannot be read.
double StatusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

// The catalogue's cost in memory, measured in a child process so that nothing the other
// benchmarks hold counts: its resident size before a catalogue is opened, then its peak while
// one is built from the 100 files, searched and asked for similar sounds.
void BM_MemoryMoreThanWithout(benchmark::State& state) {
  Folder();
  const fs::path file = Folder() / "memory.catalogue";
  double moreMb = -1;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = ::fork();
    if (child < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      state.SkipWithError("no process to measure in");
      return;
    }
    if (child == 0) {
      ::close(fds[0]);
      std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
      const double before = StatusMb("VmRSS");
      double more = -1;
      {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file.string() + suffix));
        auto catalogue = Catalogue::Open(file);
        catalogue->Sync(Folder());
        CatalogueQuery query;
        query.text = "glass pad";
        const auto found = catalogue->Find(query);
        const auto entry = catalogue->EntryAt(Folder() / "sounds" / "file2.rtl", 42);
        if (!found.empty() && entry && catalogue->Similar(entry->id, 25).size() == 25)
          more = StatusMb("VmHWM") - before;
      }
      const std::string text = std::to_string(more);
      const auto written = ::write(fds[1], text.data(), text.size());
      ::_exit(written > 0 ? 0 : 1);
    }
    ::close(fds[1]);
    char buffer[64] = {};
    const auto got = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got <= 0) {
      state.SkipWithError("the measuring process gave no figure");
      return;
    }
    moreMb = std::stod(std::string(buffer, static_cast<std::size_t>(got)));
  }
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file.string() + suffix));
  if (moreMb < 0) {
    state.SkipWithError("the catalogue did not index, search and find similar sounds");
    return;
  }
  state.counters["more_mb"] = moreMb;
  state.counters["goal_mb"] = 60;
  state.counters["within_goal"] = moreMb <= 60 ? 1 : 0;
}

BENCHMARK(BM_FirstIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReindexOneChangedFile)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarPerformance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryMoreThanWithout)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
