// Feeds arbitrary bytes to the readers of the raw bank files (performances, tones, user drum
// kits) and rebuilds the images from what they stored.
//
// An input of a whole image's length is read as it is. Any other input is read as it is (a
// short image: its first records, the rest empty), then as a short description of a whole
// image: byte 0 picks the kind, byte 1 the record the rest starts at, and the rest is laid
// into an image of that kind filled with FFh from that record on. A record holding FFh is
// refused at its first byte, so a run costs what the fuzzer's own bytes cost, and every record
// of the largest image (the last included) is reachable from a few hundred bytes instead of
// 77 KB per run.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Instrument.h"
#include "files/RawBankImages.h"

namespace {

using patchora::ByteString;

enum class Kind { Performances, Tones, DrumKits };

struct Image {
  Kind kind;
  std::size_t recordSize;
  std::size_t records;
};

constexpr std::array<Image, 3> kImages = {{
    {Kind::Performances, patchora::kPerformanceRecordSize, patchora::kBankSize},
    {Kind::Tones, patchora::kToneRecordSize, patchora::kBankSize},
    {Kind::DrumKits, patchora::kDrumKitRecordSize, patchora::kUserDrumKits},
}};

constexpr std::uint8_t kRefused = 0xFF;

// One instrument for every run: the bank readers empty every record they do not fill, and the
// user kits are emptied before each run, so no run sees what the one before it stored.
patchora::Instrument& Target() {
  static patchora::Instrument inst;
  inst.DrumKits[0] = {};
  inst.DrumKits[1] = {};
  return inst;
}

void ReadAll(std::span<const std::uint8_t> bytes, patchora::Instrument& inst) {
  ReadPerformanceBankImage(bytes, inst.PerformanceBanks[1]);
  ReadToneBankImage(bytes, inst.ToneBanks[1]);
  ReadDrumKitBankImage(bytes, inst);
}

void Read(Kind kind, std::span<const std::uint8_t> bytes, patchora::Instrument& inst) {
  switch (kind) {
    case Kind::Performances: ReadPerformanceBankImage(bytes, inst.PerformanceBanks[1]); break;
    case Kind::Tones: ReadToneBankImage(bytes, inst.ToneBanks[1]); break;
    case Kind::DrumKits: ReadDrumKitBankImage(bytes, inst); break;
  }
}

// The whole image of each kind, every byte FFh but for the described bytes of the run.
ByteString& Refused(std::size_t kind) {
  static std::array<ByteString, kImages.size()> images = [] {
    std::array<ByteString, kImages.size()> all;
    for (std::size_t k = 0; k < kImages.size(); ++k)
      all[k] = ByteString(kImages[k].recordSize * kImages[k].records, kRefused);
    return all;
  }();
  return images[kind];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const std::span<const std::uint8_t> input(data, size);
  Instrument& inst = Target();
  ReadAll(input, inst);
  const bool whole = std::any_of(kImages.begin(), kImages.end(),
                                 [size](const Image& image) { return size == image.recordSize * image.records; });
  if (!whole && size >= 2) {
    const std::size_t kind = input[0] % kImages.size();
    const Image& image = kImages[kind];
    ByteString& described = Refused(kind);
    const std::size_t at = input[1] % image.records * image.recordSize;
    const std::span<const std::uint8_t> body = input.subspan(2, std::min(size - 2, described.size() - at));
    std::copy(body.begin(), body.end(), described.begin() + static_cast<std::ptrdiff_t>(at));
    Read(image.kind, described, inst);
    std::fill_n(described.begin() + static_cast<std::ptrdiff_t>(at), body.size(), kRefused);
  }
  (void)BuildPerformanceBankImage(inst.PerformanceBanks[1]);
  (void)BuildToneBankImage(inst.ToneBanks[1]);
  (void)BuildDrumKitBankImage(inst);
  return 0;
}
