// A buffer library of 10,000 snapshots (29.9 MB): loading its file and reading every row's
// name as the window shows them, filtering by a name, and sorting. Goals: load and names at
// most 300 ms, filter and sort at most 50 ms each; the loaded library at most 40 MB more
// resident memory than before it was loaded (counter rss_mb_more). A library of 70,000
// snapshots (209 MB) loaded the same way, and every snapshot then used once (read from the
// file as the list shows and sends it): its resident memory growth, goal at most 40 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/Instrument.h"
#include "core/Names.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "library/BufferLibrary.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

constexpr int kEntries = 10000;
constexpr int kLargeEntries = 70000;

// A library file of `entries` snapshots, written once per run, snapshot after snapshot.
std::filesystem::path WriteLibraryFile(int entries) {
  Instrument inst;
  FillInitialMemory(inst);
  const char* names[] = {"Grand Piano", "bass line", "Organ Pad", "Strings", "Lead Synth"};
  const auto file = std::filesystem::temp_directory_path() / ("patchora-bench-" + std::to_string(entries) + "._bl");
  WriteFileAtomicallyInPieces(file, [&](const PutBytes& put) {
    for (int i = 0; i < entries; ++i) {
      SetName(inst.Buffer.PerformanceCommon, kPerformanceNameOffset,
              std::string(names[i % 5]) + " " + std::to_string((i * 7919) % entries));
      if (!put(BuildFileImage(inst, "rbf"))) return false;
    }
    return true;
  });
  return file;
}

const std::filesystem::path& LibraryFile() {
  static const std::filesystem::path path = WriteLibraryFile(kEntries);
  return path;
}

// The resident size of this process in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

BufferLibrary Loaded() {
  BufferLibrary library;
  library.LoadFile(LibraryFile(), -1);
  return library;
}

void BM_LoadAndShowNames(benchmark::State& state) {
  const auto& file = LibraryFile();
  for (auto _ : state) {
    BufferLibrary library;
    library.LoadFile(file, -1);
    std::size_t total = 0;
    for (std::size_t i = 0; i < library.Size(); ++i) total += library.Name(i).size();
    benchmark::DoNotOptimize(total);
    if (library.Size() != kEntries) state.SkipWithError("the library did not load");
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

void BM_Filter(benchmark::State& state) {
  const BufferLibrary library = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(library.Filter("piano 1"));
}

void BM_Sort(benchmark::State& state) {
  const BufferLibrary loaded = Loaded();
  for (auto _ : state) {
    state.PauseTiming();
    BufferLibrary library = loaded;
    state.ResumeTiming();
    library.Sort();
    benchmark::DoNotOptimize(library.Name(0));
  }
}

// Deleting every entry and undoing it: the history holds the deleted entries themselves, so
// the undo only moves them back.
void BM_DeleteAllAndUndo(benchmark::State& state) {
  BufferLibrary library = Loaded();
  for (auto _ : state) {
    library.Remove(0, kEntries);
    library.Undo();
    benchmark::DoNotOptimize(library.Name(0));
  }
  if (library.Size() != kEntries) state.SkipWithError("the undo lost entries");
}

// What a loaded library costs in memory, as the window holds it: the file read, every row's
// name shown once.
void BM_LoadedMemory(benchmark::State& state) {
  const auto& file = LibraryFile();
  double more = 0;
  for (auto _ : state) {
    const double before = ResidentMb();
    BufferLibrary library;
    library.LoadFile(file, -1);
    std::size_t total = 0;
    for (std::size_t i = 0; i < library.Size(); ++i) total += library.Name(i).size();
    benchmark::DoNotOptimize(total);
    more = std::max(more, ResidentMb() - before);
  }
  state.counters["rss_mb_more"] = more;
  state.counters["rss_mb_more_goal"] = 40;
}

// The large library: its load time, and what it costs in memory once every snapshot has
// been used (the window shows a row's contents and sends it by reading it from the file).
void BM_LargeLibraryMemory(benchmark::State& state) {
  const auto file = WriteLibraryFile(kLargeEntries);
  double more = 0;
  for (auto _ : state) {
    const double before = ResidentMb();
    BufferLibrary library;
    library.LoadFile(file, -1);
    if (library.Size() != static_cast<std::size_t>(kLargeEntries)) state.SkipWithError("the library did not load");
    state.PauseTiming();
    std::size_t total = 0;
    for (std::size_t i = 0; i < library.Size(); ++i) total += library.Entry(i).size() + library.Name(i).size();
    benchmark::DoNotOptimize(total);
    more = std::max(more, ResidentMb() - before);
    state.ResumeTiming();
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["rss_mb_more"] = more;
  state.counters["rss_mb_more_goal"] = 40;
  std::filesystem::remove(file);
}

// First, before any other run has grown the heap that it would reuse.
BENCHMARK(BM_LoadedMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargeLibraryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadAndShowNames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteAllAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace patchora

BENCHMARK_MAIN();
