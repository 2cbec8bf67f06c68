/*
 * Tests the built-in bank images. Each preset tone bank holds 128 tones of 48 bytes, with a source
 * pair, the tone's number and its preset name in front of the initial tone's tail. The preset
 * performance bank is read back into 128 named records. The eight data files must have their
 * kind's size and no byte above 7Fh.
 */
#include "files/PresetBankImages.h"

#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "core/Names.h"
#include "files/RawBankImages.h"
#include "params/names/PresetToneNames.h"

namespace patchora {
namespace {

TEST(PresetBankImages, ToneBanksNameThemselvesAsSource) {
  // Source bytes indexed by bank number. Row 0 is unused since banks run from 1 to 4; bank 3, for
  // example, expects bytes 1 and 1.
  const int source[5][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  const ByteString initial = InitialTone();
  for (int bank = 1; bank <= 4; ++bank) {
    const ByteString image = PresetToneBankImage(bank);
    ASSERT_EQ(image.size(), kToneBankImageSize);
    // Checks the first tone, a middle one and the last. Tone 80 starts at byte 80 × 48 = 3840.
    for (int n : {0, 80, 127}) {
      const ByteString tone(image.begin() + n * 48, image.begin() + n * 48 + 48);
      EXPECT_EQ(tone[0], source[bank][0]);
      EXPECT_EQ(tone[1], source[bank][1]);
      EXPECT_EQ(tone[2], n);
      // The name starts at offset 4 and is compared with the cleaned preset name.
      EXPECT_EQ(NameAt(tone, 4), CleanName(PresetToneName(bank, n)));
      // From byte 16 onward every checked tone equals the initial tone.
      EXPECT_TRUE(std::equal(tone.begin() + 16, tone.end(), initial.begin() + 16));
    }
  }
  // Bank numbers outside 1 to 4 give an empty image.
  EXPECT_TRUE(PresetToneBankImage(0).empty());
  EXPECT_TRUE(PresetToneBankImage(5).empty());
}

TEST(PresetBankImages, PerformanceBankAndFileSet) {
  PerformanceBank bank;
  // The read count reports 128 records taken from the image.
  const RawReadCount count = ReadPerformanceBankImage(PresetPerformanceBankImage(), bank);
  EXPECT_EQ(count.records, 128);
  // Names are padded with spaces to 12 characters.
  EXPECT_EQ(bank[0].Name, "Preset 001  ");
  EXPECT_EQ(bank[127].Name, "Preset 128  ");
  EXPECT_EQ(bank[127].Parts[15], InitialPart());
  PerformanceBank user;
  ReadPerformanceBankImage(UserPerformanceBankSeedImage(), user);
  EXPECT_EQ(user[0].Name, "User 001    ");  // never mistaken for the preset bank in the grids

  const std::vector<PresetDataFile> files = PresetDataFiles();
  ASSERT_EQ(files.size(), 8u);
  for (const PresetDataFile& f : files) {
    // The expected size is chosen by the file name's prefix: "perfbn" for performance banks,
    // "tonebn" for tone banks, anything else for drum kit banks.
    const std::size_t expected = f.name.starts_with("perfbn") ? kPerformanceBankImageSize
                                 : f.name.starts_with("tonebn") ? kToneBankImageSize
                                                                : kDrumKitBankImageSize;
    EXPECT_EQ(f.bytes.size(), expected) << f.name;
    EXPECT_FALSE(HasByteAbove7F(f.bytes)) << f.name;
  }
}

}  // namespace
}  // namespace patchora
