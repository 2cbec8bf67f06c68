// Writes the preset data files (perfbn0.dat, perfbn1.dat, tonebn0.dat-tonebn4.dat, drumbn0.dat)
// into the folder named on the command line. Run by the build.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/AtomicFile.h"
#include "files/PresetBankImages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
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
