#pragma once
// The preset data files the program installs: the preset banks (perfbn1.dat, tonebn1-4.dat)
// and the first copies of the user memory (perfbn0.dat, tonebn0.dat, drumbn0.dat), built from
// tables in the source. Users may replace any of them with files of the same format.
#include <string>
#include <vector>

#include "core/ByteString.h"

namespace patchora {

// Preset tone bank 1-4 (6144 bytes): the tone's name, bytes 0-2 naming the tone itself as its
// source, the remaining bytes those of the initial tone. Empty for another bank.
ByteString PresetToneBankImage(int bank);
// The preset performance bank (77184 bytes): "Preset 001" to "Preset 128" on the initial
// performance common and parts.
ByteString PresetPerformanceBankImage();
// First contents of the user memory: the user tones are copies of preset bank 1, the user
// performances "User 001" to "User 128" like the preset performances, the user drum kits
// preset kits P01 and P02.
ByteString UserToneBankSeedImage();
ByteString UserPerformanceBankSeedImage();
ByteString UserDrumKitSeedImage();

struct PresetDataFile {
  std::string name;
  ByteString bytes;
};
// All seven files by their data-folder names.
std::vector<PresetDataFile> PresetDataFiles();

}  // namespace patchora
