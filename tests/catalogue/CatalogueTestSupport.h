#pragma once
// Small sounds and files for the catalogue tests, written with the program's own writers.
#include <filesystem>
#include <string>
#include <vector>

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/Instrument.h"
#include "core/Names.h"
#include "core/PartReference.h"
#include "files/DataFiles.h"
#include "files/FilesTestSupport.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"

namespace patchora::testing {

// A tone: its name, cutoff, MFX type, the preset tone it derives from (bank 1-4, number) and
// its attack; every other byte as the initial tone.
struct ToneShape {
  ToneShape(std::string n, int c = 64, int mfx = 11, int bank = 1, int number = 4, int a = 64)
      : name(std::move(n)), cutoff(c), mfxType(mfx), sourceBank(bank), sourceNumber(number), attack(a) {}
  std::string name;
  int cutoff = 64;
  int mfxType = 11;
  int sourceBank = 1;
  int sourceNumber = 4;
  int attack = 64;
};

inline ByteString MakeTone(const ToneShape& shape) {
  ByteString tone = InitialTone();
  SetName(tone, kToneNameOffset, shape.name);
  tone[kToneCutoffOffset] = static_cast<std::uint8_t>(shape.cutoff);
  tone[kToneAttackOffset] = static_cast<std::uint8_t>(shape.attack);
  tone[kToneMfxOffset] = static_cast<std::uint8_t>(shape.mfxType);
  const auto ref = PartReferenceOfTone(shape.sourceBank, shape.sourceNumber);
  tone[0] = ref->group;
  tone[1] = ref->bank;
  tone[2] = ref->number;
  return tone;
}

// A tone bank file (.rtb) whose first tones are `tones`, the rest initial tones.
inline void WriteToneBankFile(const std::filesystem::path& path, const std::vector<ByteString>& tones) {
  Instrument inst;
  for (int n = 0; n < kBankSize; ++n) {
    const auto k = static_cast<std::size_t>(n);
    StoreToneData(inst.ToneBanks[0][k], k < tones.size() ? tones[k] : InitialTone());
  }
  WriteDataFile(path, BuildFileImage(inst, "rtb"));
}

// Every user location filled by the pattern of FillInstrument, as an .rsa file.
inline void WriteAllUserBanksFile(const std::filesystem::path& path, int seed) {
  Instrument inst;
  FillInstrument(inst, seed);
  WriteDataFile(path, BuildFileImage(inst, "rsa"));
}

}  // namespace patchora::testing
