// Feeds arbitrary bytes to the readers of the raw bank files (performances, tones, user drum
// kits) and rebuilds the images from what they stored.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Instrument.h"
#include "files/RawBankImages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const std::span<const std::uint8_t> bytes(data, size);
  Instrument inst;
  ReadPerformanceBankImage(bytes, inst.PerformanceBanks[1]);
  ReadToneBankImage(bytes, inst.ToneBanks[1]);
  ReadDrumKitBankImage(bytes, inst);
  (void)BuildPerformanceBankImage(inst.PerformanceBanks[1]);
  (void)BuildToneBankImage(inst.ToneBanks[1]);
  (void)BuildDrumKitBankImage(inst);
  return 0;
}
