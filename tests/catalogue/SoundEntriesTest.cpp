/*
 * Checks ReadCatalogueSounds, which turns the bytes of a data file into a list of catalogue
 * sounds. Each sound has a kind, bytes, name, category, group, place text, 1-based position and
 * hash. The file name decides how the bytes are read, so the same bytes under another name can
 * yield other sounds or none. Helpers build .mfx and .arp records and join them into one file
 * image, while FillInstrument and the BuildFileImage family supply bank files. Further tests cover
 * damaged input, hashing without names, categories taken from the source tone, kind names and
 * which file names count as catalogue files.
 */
#include <gtest/gtest.h>

#include "catalogue/SoundEntries.h"
#include "catalogue/CatalogueTestSupport.h"
#include "files/RawBankImages.h"
#include "library/EntryLibraryFiles.h"
#include "library/MfxSets.h"
#include "params/Arpeggio.h"
#include "params/ValueLists.h"

namespace patchora {
namespace {

using testing::FillInstrument;
using testing::MakeTone;
using testing::ToneShape;

// One file to read and what it must yield: the count of each kind and the place texts of the first
// and last sound. A null firstPlace skips the order, position and size checks.
struct FileCase {
  const char* title;
  const char* fileName;
  ByteString bytes;
  std::size_t tones, performances, kits;
  const char* firstPlace;
  const char* lastPlace;
  // Both default to 0, so cases without set files need not list them.
  std::size_t mfx = 0, arpeggios = 0;
};

// A named multi-effect of `type` with its first parameter at `value`, as an .mfx file holds it.
ByteString MfxRecord(const char* name, int type, int value = 0) {
  MfxBlock block(kMfxBlockSize, 0);
  block[kMfxTypeOffset] = static_cast<std::uint8_t>(type);
  block[kMfxFirstParameterOffset] = static_cast<std::uint8_t>(value);
  return MfxSetEntry::Make(name, block).Bytes();
}

// An arpeggio set of `style` at `tempo`, as an .arp file holds it.
ByteString ArpeggioRecord(const char* name, int style, int tempo = 120) {
  ArpeggioSettings settings{};
  settings[kArpSettingsStyle] = static_cast<std::uint8_t>(style);
  settings[kArpSettingsTempoHigh] = static_cast<std::uint8_t>(tempo / 128);
  settings[kArpSettingsTempoLow] = static_cast<std::uint8_t>(tempo % 128);
  return ArpeggioSetRecord(ArpeggioSet{name, settings});
}

// Joins records back to back into one file image, as a set file holds them.
ByteString Joined(const std::vector<ByteString>& records) {
  ByteString out;
  for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

std::size_t CountOf(const std::vector<CatalogueSound>& sounds, SoundKind kind) {
  return static_cast<std::size_t>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.kind == kind; }));
}

TEST(SoundEntries, EveryKindOfFileGivesItsSoundsInFileOrder) {
  Instrument inst;
  FillInstrument(inst, 3);
  // An edit buffer image. twoSnapshots holds it twice, and the ._bl case reads that as two
  // snapshots, each place prefixed with "Snapshot N".
  const ByteString buffer = BuildFileImage(inst, "rbf");
  ByteString twoSnapshots = buffer;
  twoSnapshots.insert(twoSnapshots.end(), buffer.begin(), buffer.end());
  std::vector<ByteString> library{MakeTone(ToneShape{"One"}), MakeTone(ToneShape{"Two"}), MakeTone(ToneShape{"Three"})};
  // A tone library of the three tones, read back as entries 1 to 3.
  const ByteString rtl = BuildEntryFile(EntryKind::Tone, library, EntryFileFormat::Library, kDefaultDeviceId);
  const std::vector<FileCase> cases = {
      {"all user banks", "all.rsa", BuildFileImage(inst, "rsa"), 128, 128, 2, "Performance 001", "Drum kit U2"},
      {"tone bank", "t.rtb", BuildFileImage(inst, "rtb"), 128, 0, 0, "Tone 001", "Tone 128"},
      {"same bytes as .syx", "t.syx", BuildFileImage(inst, "rtb"), 128, 0, 0, "Tone 001", "Tone 128"},
      {"drum kits", "k.rdk", BuildFileImage(inst, "rdk"), 0, 0, 2, "Drum kit U1", "Drum kit U2"},
      {"edit buffer", "b.rbf", buffer, 16, 1, 2, "Buffer performance", "Buffer drum kit 2"},
      {"buffer library", "two._bl", twoSnapshots, 32, 2, 4, "Snapshot 1 Buffer performance", "Snapshot 2 Buffer drum kit 2"},
      {"raw tone bank", "tonebn0.dat", BuildToneBankImage(inst.ToneBanks[0]), 128, 0, 0, "Tone 001", "Tone 128"},
      {"raw performance bank", "perfbn0.dat", BuildPerformanceBankImage(inst.PerformanceBanks[0]), 0, 128, 0,
       "Performance 001", "Performance 128"},
      {"tone library", "lib.rtl", rtl, 3, 0, 0, "Entry 001", "Entry 003"},
      {"system only", "s.syx", BuildFileImage(inst, "r_s"), 0, 0, 0, nullptr, nullptr},
      {"MFX set file", "fx.mfx", Joined({MfxRecord("Wide Chorus", 12), MfxRecord("Hall", 3), MfxRecord("Dry", 0)}), 0, 0, 0,
       "Set 000", "Set 002", 3, 0},
      {"MFX set file cut short", "cut.mfx", ByteString(65, 0x20), 0, 0, 0, nullptr, nullptr},
      {"arpeggio set file", "up.arp", Joined({ArpeggioRecord("Up Run", 1), ArpeggioRecord("Funky", 20, 98)}), 0, 0, 0,
       "Set 000", "Set 001", 0, 2},
      // The arpeggiator also reads a bank's performances; the catalogue has them from the bank.
      {"bank bytes named .arp", "bank.arp", BuildPerformanceBankImage(inst.PerformanceBanks[0]), 0, 0, 0, nullptr, nullptr},
      {"no sound data", "junk.syx", ByteString(100, 0x20), 0, 0, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const auto sounds = ReadCatalogueSounds(c.fileName, c.bytes);
    EXPECT_EQ(CountOf(sounds, SoundKind::Tone), c.tones);
    EXPECT_EQ(CountOf(sounds, SoundKind::Performance), c.performances);
    EXPECT_EQ(CountOf(sounds, SoundKind::DrumKit), c.kits);
    EXPECT_EQ(CountOf(sounds, SoundKind::Mfx), c.mfx);
    EXPECT_EQ(CountOf(sounds, SoundKind::Arpeggio), c.arpeggios);
    if (c.firstPlace == nullptr) continue;
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().place, c.firstPlace);
    EXPECT_EQ(sounds.back().place, c.lastPlace);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      // Positions run from 1 across all kinds in file order, not within each kind.
      EXPECT_EQ(sounds[i].position, static_cast<int>(i) + 1);
      // Each sound's bytes have the fixed size of its kind.
      EXPECT_EQ(sounds[i].bytes.size(), SoundSize(sounds[i].kind));
    }
  }
}

TEST(SoundEntries, SoundsKeepTheirBytesNamesAndPlaces) {
  Instrument inst;
  FillInstrument(inst, 5);
  const auto sounds = ReadCatalogueSounds("all.rsa", BuildFileImage(inst, "rsa"));
  // 258 = 128 performances + 128 tones + 2 drum kits, in that order, which the indexes below rely
  // on.
  ASSERT_EQ(sounds.size(), 258u);
  // Performance 3: its common then its 16 parts, as the bank record holds them.
  EXPECT_EQ(sounds[2].bytes, PerformanceRecordImage(inst.PerformanceBanks[0][2]));
  EXPECT_EQ(sounds[2].name, SoundName(SoundKind::Performance, inst.PerformanceBanks[0][2].Common));
  // Tone 10 comes after the 128 performances.
  EXPECT_EQ(sounds[128 + 9].place, "Tone 010");
  EXPECT_EQ(sounds[128 + 9].bytes, inst.ToneBanks[0][9].Data);
  EXPECT_EQ(sounds[257].bytes, DrumKitRecordImage(inst.DrumKits[1]));
}

TEST(SoundEntries, AMissingBlockIsCompletedAndUnsoundMessagesPassedOver) {
  Instrument inst;
  FillInstrument(inst, 7);
  ByteString file = BuildFileImage(inst, "rpb");
  // Drop part 16 of the first performance (the 17th message) and spoil the checksum of tone data
  // that follows no performance.
  file.erase(file.begin() + kCommonMessage + 15 * kPartMessage, file.begin() + kCommonMessage + 16 * kPartMessage);
  const auto sounds = ReadCatalogueSounds("p.syx", file);
  // All 128 performances still come out; the one missing a part is completed.
  ASSERT_EQ(sounds.size(), 128u);
  const ByteString& first = sounds[0].bytes;
  const ByteString lastPart(first.end() - static_cast<std::ptrdiff_t>(kPartSize), first.end());
  // The missing part is filled with the initial part block.
  EXPECT_EQ(lastPart, InitialBlock(MapKind::Part));

  ByteString spoilt = BuildFileImage(inst, "rtb");
  spoilt[kToneMessage - 2] ^= 0x01;  // checksum of tone 1
  const auto tones = ReadCatalogueSounds("t.rtb", spoilt);
  // Only the spoilt message is passed over. The places keep their slot numbers, so the first sound
  // left is Tone 002.
  ASSERT_EQ(tones.size(), 127u);
  EXPECT_EQ(tones.front().place, "Tone 002");
}

TEST(SoundEntries, HashLeavesTheNameOutAndCategoryFollowsTheSourceTone) {
  const ByteString a = MakeTone(ToneShape{"Warm Piano", 64, 11, 1, 0, 64});
  const ByteString b = MakeTone(ToneShape{"Other Name", 64, 11, 1, 0, 64});
  const ByteString c = MakeTone(ToneShape{"Warm Piano", 65, 11, 1, 0, 64});
  // Tones that differ only in name share a hash; one changed value (65 for 64) changes it.
  EXPECT_EQ(SoundHash(SoundKind::Tone, a), SoundHash(SoundKind::Tone, b));
  EXPECT_NE(SoundHash(SoundKind::Tone, a), SoundHash(SoundKind::Tone, c));
  // The same bytes as another kind are another sound.
  EXPECT_NE(SoundHash(SoundKind::Tone, a), SoundHash(SoundKind::Performance, a));

  struct CategoryCase {
    int bank, number;
    const char* category;
    const char* group;
  };
  // Running numbers 1 (piano), 53 (bass), 477 (sound effects: bank 4, number 92).
  for (const auto& c : {CategoryCase{1, 0, "Acoustic Piano", "PIANOS"}, CategoryCase{1, 52, "Bass", "BASS"},
                        CategoryCase{4, 92, "Sound FX", "RYTHM and SFX"}}) {
    SCOPED_TRACE(c.category);
    testing::ScratchFolder folder;
    // Writes a one-tone bank whose source tone is given by bank and number. The running number is
    // (bank - 1) * 128 + number + 1, so bank 4, number 92 gives 477.
    testing::WriteToneBankFile(folder / "t.rtb", {MakeTone(ToneShape{"X", 64, 11, c.bank, c.number, 64})});
    // Reads the written file back, so the bytes are those a bank file on disk holds.
    const auto sounds = ReadCatalogueSounds("t.rtb", testing::ReadBytes(folder / "t.rtb"));
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().category, c.category);
    EXPECT_EQ(sounds.front().group, c.group);
    EXPECT_EQ(sounds.front().name, "X");
  }
}

// A set's name, its type or style as its category, and a hash that leaves the name out.
TEST(SoundEntries, SetsAreNamedCategorisedAndHashedWithoutTheirNames) {
  const auto fx = ReadCatalogueSounds("fx.mfx", Joined({MfxRecord("Wide Chorus", 12, 40), MfxRecord("Copy", 12, 40)}));
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0].name, "Wide Chorus");
  // The category is the type's name without its leading number and space.
  EXPECT_EQ(std::string(MfxTypeName(12)), "12 " + fx[0].category);
  EXPECT_EQ(fx[0].group, "MFX");
  // The same block under another name gives the same hash.
  EXPECT_EQ(fx[0].hash, fx[1].hash);
  const auto arps = ReadCatalogueSounds("a.arp", Joined({ArpeggioRecord("Up Run", 1), ArpeggioRecord("Up Again", 1, 121)}));
  ASSERT_EQ(arps.size(), 2u);
  EXPECT_EQ(arps[1].name, "Up Again");
  EXPECT_EQ(arps[0].category, ArpStyleNames()[1]);
  EXPECT_EQ(arps[0].group, "ARPEGGIO");
  // A tempo of 121 instead of 120 is enough for another hash.
  EXPECT_NE(arps[0].hash, arps[1].hash);
  SoundKind kind{};
  // "MFX" and the short "arp" both parse, and each kind's own name parses back to the same kind.
  for (const auto& [text, expected] : {std::pair{"MFX", SoundKind::Mfx}, {"arp", SoundKind::Arpeggio}, {"Arpeggio", SoundKind::Arpeggio}}) {
    ASSERT_TRUE(ParseSoundKind(text, kind)) << text;
    EXPECT_EQ(kind, expected);
    EXPECT_TRUE(ParseSoundKind(SoundKindName(kind), kind));
    EXPECT_EQ(kind, expected);
  }
}

TEST(SoundEntries, CatalogueFilesAreKnownByExtension) {
  // Extensions match in any letter case, and a raw bank is known by its file name.
  for (const char* name : {"a.rsa", "b.RTB", "c.syx", "d._bl", "e.rpl", "tonebn1.dat", "f.rbf", "g.mfx", "h.ARP"})
    EXPECT_TRUE(IsCatalogueFile(name)) << name;
  // System-only files, the catalogue's database and unrelated files are not catalogued.
  for (const char* name : {"Patchora.ini", "x.r_s", "catalogue.db", "notes.txt"})
    EXPECT_FALSE(IsCatalogueFile(name)) << name;
}

}  // namespace
}  // namespace patchora
