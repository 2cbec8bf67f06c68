// Writes the preset data files (perfbn0.dat, perfbn1.dat, tonebn0.dat-tonebn4.dat, drumbn0.dat)
// into the folder named on the command line. Run by the build; a user runs it to get the files
// of a data folder back.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/AtomicFile.h"
#include "files/PresetBankImages.h"

namespace {

constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: patchora-make-presets FOLDER\n"
    "       patchora-make-presets --help\n"
    "Writes PATCHORA's preset data files (perfbn0.dat, perfbn1.dat, tonebn0.dat-tonebn4.dat,\n"
    "drumbn0.dat) into FOLDER, which is made when missing. Written into a data folder, they\n"
    "replace the files there, the user banks included.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option is never taken for a folder's name ("./-x" names such a folder).
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "patchora-make-presets: unknown option %s\n%s", argv[i], kUsage);
      return kExitUsage;
    }
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& file : patchora::PresetDataFiles()) {
    if (!patchora::WriteFileAtomically(folder / file.name, file.bytes)) {
      std::fprintf(stderr, "cannot write %s\n", (folder / file.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
