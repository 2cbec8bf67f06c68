/*
 * Builds the byte images of the preset data files from the initial records and the name tables. A
 * tone bank is kBankSize initial tones, each renamed and naming its own preset bank and number as
 * its source. A performance bank is kBankSize initial commons, each renamed and followed by the
 * same initial part kPartCount times. The user drum kit image comes from the preset drum kit rows,
 * built into a fresh Instrument. PresetDataFiles pairs each image with its file name.
 */
#include "files/PresetBankImages.h"

#include <algorithm>
#include <string>

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/Instrument.h"
#include "core/Names.h"
#include "files/BankFileStore.h"
#include "files/PresetDrumKits.h"
#include "files/RawBankImages.h"
#include "params/names/PresetToneNames.h"

namespace patchora {
namespace {

constexpr int kPresetToneBanks = 4;
constexpr std::size_t kToneSourceGroup = 0;
constexpr std::size_t kToneSourceSub = 1;
constexpr std::size_t kToneSourceNumber = 2;

// Pads with zeros to three digits: 7 gives "007" and 128 gives "128". The min keeps a longer
// number whole.
std::string ThreeDigits(int n) {
  std::string s = std::to_string(n);
  return std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s;
}

}  // namespace

ByteString PresetToneBankImage(int bank) {
  // A bank outside 1-4 gives an empty image.
  if (bank < 1 || bank > kPresetToneBanks) return {};
  ByteString image;
  image.reserve(kToneBankImageSize);
  for (int n = 0; n < kBankSize; ++n) {
    ByteString tone = InitialTone();
    // Preset bank index = group * 2 + sub - 1: bank 1 is (1,0), 2 is (1,1), 3 is (2,0), 4 is (2,1).
    tone[kToneSourceGroup] = static_cast<std::uint8_t>((bank + 1) / 2);
    tone[kToneSourceSub] = static_cast<std::uint8_t>((bank + 1) % 2);
    // The tone's index within its bank, counted from 0.
    tone[kToneSourceNumber] = static_cast<std::uint8_t>(n);
    SetName(tone, kToneNameOffset, PresetToneName(bank, n));
    image.insert(image.end(), tone.begin(), tone.end());
  }
  return image;
}

namespace {

// 128 performances on the initial common and parts, named `prefix` and the three-digit number.
ByteString NumberedPerformanceBankImage(const std::string& prefix) {
  ByteString image;
  image.reserve(kPerformanceBankImageSize);
  // Built once and copied into every part of every performance.
  const ByteString part = InitialPart();
  for (int n = 0; n < kBankSize; ++n) {
    ByteString common = InitialPerformanceCommon();
    // Numbered from 1, so the names run "001" upward.
    SetName(common, kPerformanceNameOffset, prefix + ThreeDigits(n + 1));
    image.insert(image.end(), common.begin(), common.end());
    for (int p = 0; p < kPartCount; ++p) image.insert(image.end(), part.begin(), part.end());
  }
  return image;
}

}  // namespace

ByteString PresetPerformanceBankImage() { return NumberedPerformanceBankImage("Preset "); }

// User tones start as copies of preset tone bank 1.
ByteString UserToneBankSeedImage() { return PresetToneBankImage(1); }

// Named apart from the preset bank, so that the two grids never look alike.
ByteString UserPerformanceBankSeedImage() { return NumberedPerformanceBankImage("User "); }

ByteString UserDrumKitSeedImage() {
  Instrument inst;
  // Fills rows 0 up to kUserDrumKits - 1 of a fresh Instrument; BuildDrumKitBankImage reads back
  // exactly those rows.
  for (int row = 0; row < kUserDrumKits; ++row) BuildPresetDrumKit(inst, row);
  return BuildDrumKitBankImage(inst);
}

// The files are ordered user performances, preset performances, user tones, preset tone banks 1-4,
// then drum kits.
std::vector<PresetDataFile> PresetDataFiles() {
  std::vector<PresetDataFile> files;
  files.push_back({PerformanceBankFileName(0), UserPerformanceBankSeedImage()});
  files.push_back({PerformanceBankFileName(1), PresetPerformanceBankImage()});
  files.push_back({ToneBankFileName(0), UserToneBankSeedImage()});
  for (int bank = 1; bank <= kPresetToneBanks; ++bank) files.push_back({ToneBankFileName(bank), PresetToneBankImage(bank)});
  files.push_back({std::string(kDrumKitBankFileName), UserDrumKitSeedImage()});
  return files;
}

}  // namespace patchora
