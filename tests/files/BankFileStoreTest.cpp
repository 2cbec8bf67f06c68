/*
 * Exercises BankFileStore, which reads the bank and buffer files of a data folder into an
 * Instrument and writes user records and whole banks back. Each test starts from a scratch folder
 * seeded with the installed preset files. LoadAtStartUp reads everything and returns the messages
 * to show, empty when nothing is wrong, while ReadBankFiles, ReadToneBankFile and ReadDrumKitFile
 * read single files. Writes go through the atomic writer, so the tests check both the bytes that
 * land and that refused or interrupted writes leave the old file and no temporary one. Missing and
 * damaged files are covered case by case.
 */
#include "files/BankFileStore.h"

#include <gtest/gtest.h>

#include "files/PresetBankImages.h"
#include "files/PresetDrumKits.h"
#include "files/RawBankImages.h"
#include "files/FilesTestSupport.h"
#include "params/names/PresetToneNames.h"

namespace patchora {
namespace {

using testing::FillInstrument;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::StoringDispatch;
using testing::WriteBytes;

// A data folder seeded with the installed preset data and a program image over it.
class BankFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes every installed preset data file, so a test can remove or damage one and see the
    // effect.
    for (const auto& file : PresetDataFiles()) WriteBytes(m_folder / file.name, file.bytes);
  }
  std::filesystem::path Path(const std::string& name) const { return m_folder / name; }

  // Declared before m_store, so the folder and m_inst already exist when the store is built from
  // them.
  ScratchFolder m_folder;
  Instrument m_inst;
  BankFileStore m_store{m_inst, m_folder.path()};
};

TEST_F(BankFileStoreTest, StartUpReadsEveryBankAndNamesTheirRecords) {
  EXPECT_TRUE(m_store.LoadAtStartUp(StoringDispatch(m_inst)).empty());
  const auto& names = PresetToneNames();
  // Tone banks 1 to 4 hold the 512 preset tones in order, so tone n of bank b has name (b-1)·128 +
  // n. Every 37th tone is sampled, and only the name's own length is compared.
  for (int bank = 1; bank <= 4; ++bank)
    for (int n = 0; n < kBankSize; n += 37)
      EXPECT_EQ(m_inst.ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(n)].Name.substr(0, names[static_cast<std::size_t>((bank - 1) * 128 + n)].size()),
                names[static_cast<std::size_t>((bank - 1) * 128 + n)]);
  // Preset performance index 41 carries the 1-based number 042 in its name, padded to 12
  // characters.
  EXPECT_EQ(m_inst.PerformanceBanks[1][41].Name, "Preset 042  ");
  EXPECT_EQ(m_inst.PerformanceBanks[1][41].Parts[15].size(), kPartSize);
  EXPECT_EQ(m_inst.DrumKits[1].Blocks, PresetDrumKitRow(1)->Blocks);
}

struct MissingCase {
  const char* file;
  const char* message;  // nullptr: start-up stays silent
};

class MissingBankFile : public BankFileStoreTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingBankFile, ReportsOnlyWhereTheProgramNeedsTheFile) {
  const MissingCase c = GetParam();
  std::filesystem::remove(Path(c.file));
  // ReadBankFiles alone, not LoadAtStartUp, so only the missing-file message is seen.
  const std::vector<std::string> messages = m_store.ReadBankFiles();
  if (c.message == nullptr) {
    EXPECT_TRUE(messages.empty());
  } else {
    ASSERT_EQ(messages.size(), 1u);
    // The path on a line of its own, then how to get the file again.
    const std::string lead = std::string(c.message) + "\r\n" + Path(c.file).string() + "\r\nPlease run PATCHORA Setup\r\n";
    EXPECT_EQ(messages[0].substr(0, lead.size()), lead);
    EXPECT_NE(messages[0].find("installed preset data"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("patchora-make-presets \"" + m_folder.path().string() + "\""), std::string::npos)
        << messages[0];
  }
}

// Test names take the first seven characters of the file name, which differ in every case, e.g.
// perfbn0.
INSTANTIATE_TEST_SUITE_P(
    EachFile, MissingBankFile,
    ::testing::Values(MissingCase{"perfbn0.dat", "Missing Performance Preset Data File"},
                      MissingCase{"perfbn1.dat", "Missing Performance Preset Data File"},
                      MissingCase{"tonebn0.dat", "Missing Tone Preset Data File"},
                      MissingCase{"tonebn1.dat", "Missing Tone Preset Data File"},
                      MissingCase{"tonebn2.dat", "Missing Tone Preset Data File"}, MissingCase{"tonebn3.dat", nullptr},
                      MissingCase{"tonebn4.dat", nullptr}, MissingCase{"drumbn0.dat", nullptr}),
    [](const auto& info) { return std::string(info.param.file).substr(0, 7); });

TEST_F(BankFileStoreTest, MissingGeneralMidiBankStaysEmptyAndMissingKitsKeepTheirPresets) {
  std::filesystem::remove(Path("tonebn3.dat"));
  std::filesystem::remove(Path("drumbn0.dat"));
  EXPECT_TRUE(m_store.LoadAtStartUp(StoringDispatch(m_inst)).empty());
  // Without tonebn3.dat bank 3 stays empty, and its absence is not reported.
  for (const ToneRecord& tone : m_inst.ToneBanks[3]) EXPECT_TRUE(tone.Data.empty());
  EXPECT_FALSE(m_inst.ToneBanks[4][0].Data.empty());
  EXPECT_EQ(m_inst.DrumKits[0].Blocks, PresetDrumKitRow(2)->Blocks);
}

TEST_F(BankFileStoreTest, ShortAndDamagedFilesLeaveTheirMissingRecordsEmpty) {
  ByteString tones = PresetToneBankImage(2);
  // Two whole 48-byte tones plus 20 bytes of a third.
  tones.resize(2 * kToneSize + 20);
  tones[kToneSize + 3] = 0x90;  // record 1 holds a byte no block may hold
  WriteBytes(Path("tonebn2.dat"), tones);
  // Every record is filled first, so an empty record afterwards can only come from this read.
  FillInstrument(m_inst, 1);  // records that were there before the read do not survive it
  ASSERT_TRUE(m_store.ReadToneBankFile(2, Path("tonebn2.dat")));
  EXPECT_EQ(m_inst.ToneBanks[2][0].Name, "4th Trumpets");
  // Record 1 is dropped for its bad byte and record 2 for being cut short; both end up with no
  // data and no name.
  EXPECT_TRUE(m_inst.ToneBanks[2][1].Data.empty());
  EXPECT_TRUE(m_inst.ToneBanks[2][2].Data.empty());
  EXPECT_TRUE(m_inst.ToneBanks[2][1].Name.empty());

  Instrument other;
  FillInstrument(other, 2);
  ByteString kits = BuildDrumKitBankImage(other);
  // One whole kit record plus 10 bytes: kit 0 comes from the file, and kit 1 keeps the preset
  // built just before the read.
  kits.resize(kDrumKitRecordSize + 10);
  WriteBytes(Path("drumbn0.dat"), kits);
  BuildPresetDrumKit(m_inst, 1);
  ASSERT_TRUE(m_store.ReadDrumKitFile(Path("drumbn0.dat")));
  EXPECT_EQ(m_inst.DrumKits[0].Blocks, other.DrumKits[0].Blocks);
  EXPECT_EQ(m_inst.DrumKits[1].Blocks, PresetDrumKitRow(1)->Blocks);
}

TEST_F(BankFileStoreTest, WritingOneUserToneChangesOnlyItsBytes) {
  // Reads the files first, so the user tone bank file exists at full size before a record is
  // written into it.
  m_store.ReadBankFiles();
  const ByteString before = ReadBytes(Path("tonebn0.dat"));
  ToneRecord& tone = m_inst.ToneBanks[0][5];
  StoreToneData(tone, testing::PatternBlock({BlockKind::UserTone, 5, 0}, 4));
  ASSERT_TRUE(m_store.WriteUserRecord(UserLocationKind::Tone, 5));
  const ByteString after = ReadBytes(Path("tonebn0.dat"));
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Record 5 of 48-byte tones starts at 5·48 = 240; only those 48 bytes may differ.
    if (i >= 240 && i < 288) {
      EXPECT_EQ(after[i], tone.Data[i - 240]) << i;
    } else {
      ASSERT_EQ(after[i], before[i]) << i;
    }
  }
}

TEST_F(BankFileStoreTest, RecordWritesOfPerformancesAndKitsLandAtTheirRecord) {
  m_store.ReadBankFiles();
  Instrument other;
  FillInstrument(other, 6);
  m_inst.PerformanceBanks[0][127] = other.PerformanceBanks[0][127];
  m_inst.DrumKits[1] = other.DrumKits[1];
  ASSERT_TRUE(m_store.WriteUserRecord(UserLocationKind::Performance, 127));
  ASSERT_TRUE(m_store.WriteUserRecord(UserLocationKind::DrumKit, 1));
  // After the two record writes, each file must equal the whole-bank image built from the
  // instrument.
  EXPECT_EQ(ReadBytes(Path("perfbn0.dat")), BuildPerformanceBankImage(m_inst.PerformanceBanks[0]));
  EXPECT_EQ(ReadBytes(Path("drumbn0.dat")), BuildDrumKitBankImage(m_inst));

  // A record with a missing part would shift the parts after it: not written.
  const ByteString file = ReadBytes(Path("perfbn0.dat"));
  m_inst.PerformanceBanks[0][3].Parts[7].clear();
  EXPECT_FALSE(m_store.WriteUserRecord(UserLocationKind::Performance, 3));
  // Index 128 lies past the last tone of a 128-record bank, so this write is refused too.
  EXPECT_FALSE(m_store.WriteUserRecord(UserLocationKind::Tone, 128));
  // Neither refused write touched the file.
  EXPECT_EQ(ReadBytes(Path("perfbn0.dat")), file);
}

TEST_F(BankFileStoreTest, UserBankFileIsRewrittenOnlyFromAWholeBank) {
  m_store.ReadBankFiles();
  Instrument other;
  FillInstrument(other, 7);
  m_inst.ToneBanks[0] = other.ToneBanks[0];
  ASSERT_TRUE(m_store.WriteUserBankFile(UserBank::Tones));
  EXPECT_EQ(ReadBytes(Path("tonebn0.dat")), BuildToneBankImage(other.ToneBanks[0]));

  const ByteString kits = ReadBytes(Path("drumbn0.dat"));
  m_inst.DrumKits[1].Blocks[4].resize(100);  // a receive cancelled part-way
  // A kit block of the wrong length refuses the whole-bank write, and the file keeps its bytes.
  EXPECT_FALSE(m_store.WriteUserBankFile(UserBank::DrumKits));
  EXPECT_EQ(ReadBytes(Path("drumbn0.dat")), kits);
  m_inst.PerformanceBanks[0][50].Common.clear();
  EXPECT_FALSE(m_store.WriteUserBankFile(UserBank::Performances));
  // A performance without common data refuses the write too; the file keeps its full image size.
  EXPECT_EQ(ReadBytes(Path("perfbn0.dat")).size(), kPerformanceBankImageSize);
}

TEST_F(BankFileStoreTest, InterruptedWriteLeavesTheOldFileAndNoTemporaryFile) {
  m_store.ReadBankFiles();
  const ByteString before = ReadBytes(Path("tonebn0.dat"));
  Instrument other;
  FillInstrument(other, 8);
  m_inst.ToneBanks[0] = other.ToneBanks[0];
  bool interrupted = false;
  // The hook runs once the temporary file is fully written; returning false stops the write before
  // the rename.
  m_store.SetWriteOptions({[&interrupted](const std::filesystem::path& temporary) {
    interrupted = std::filesystem::file_size(temporary) == kToneBankImageSize;
    return false;
  }});
  EXPECT_FALSE(m_store.WriteUserBankFile(UserBank::Tones));
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(ReadBytes(Path("tonebn0.dat")), before);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.path())) ++files;
  // No temporary file remains: the folder holds only the seeded preset files.
  EXPECT_EQ(files, PresetDataFiles().size());
}

TEST_F(BankFileStoreTest, BufferFileRestoresTheEditBuffer) {
  FillInstrument(m_inst, 9);
  ASSERT_TRUE(m_store.WriteBufferFile());
  // 2985 bytes is the full buffer image; the short-buffer test cuts it to 2984.
  EXPECT_EQ(ReadBytes(Path("buffer.dat")).size(), 2985u);

  Instrument next;
  // A second store on a fresh instrument stands for the next program start.
  BankFileStore store(next, m_folder.path());
  EXPECT_TRUE(store.LoadAtStartUp(StoringDispatch(next)).empty());
  EXPECT_EQ(next.Buffer.DrumKitBlocks, m_inst.Buffer.DrumKitBlocks);
  EXPECT_EQ(next.Buffer.PartTones, m_inst.Buffer.PartTones);
  EXPECT_EQ(next.DrumKits[0].Blocks, PresetDrumKitRow(0)->Blocks);  // from drumbn0.dat
}

TEST_F(BankFileStoreTest, ShortBufferFileIsIgnoredAndTheUserKitsReturnToTheirPresets) {
  Instrument other;
  FillInstrument(other, 10);
  WriteBytes(Path("drumbn0.dat"), BuildDrumKitBankImage(other));
  ByteString buffer = BuildFileImage(other, "rbf");
  // One byte short of the full image, giving "2984 bytes where 2985 belong" in the message.
  buffer.pop_back();
  WriteBytes(Path("buffer.dat"), buffer);

  // Said once, as it happened (nothing of it loaded), with the file moved aside. Before, the
  // message said the buffer kept what could be read.
  const std::vector<std::string> messages = m_store.LoadAtStartUp(StoringDispatch(m_inst));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("buffer.dat is damaged (2984 bytes where 2985 belong)"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("Nothing of it was loaded"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("keeps what could be read"), std::string::npos) << messages[0];
  // The damaged buffer is renamed to buffer.dat.damaged with its bytes unchanged, and no
  // buffer.dat remains.
  EXPECT_EQ(ReadBytes(Path("buffer.dat.damaged")), buffer);
  EXPECT_FALSE(std::filesystem::exists(Path("buffer.dat")));
  EXPECT_TRUE(m_inst.Buffer.PerformanceCommon.empty());
  // Both user kits and their edit-buffer copies hold the preset kit blocks, not the kits written
  // into drumbn0.dat above.
  for (int kit = 0; kit < 2; ++kit) {
    const DrumKitRecord preset = PresetDrumKitRow(kit).value();
    EXPECT_EQ(m_inst.DrumKits[static_cast<std::size_t>(kit)].Blocks, preset.Blocks);
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      EXPECT_EQ(m_inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(kit, b))],
                preset.Blocks[static_cast<std::size_t>(b)]);
  }
}

// A damaged file is moved aside (renamed, not copied: a damaged preset file may be large) and
// what can be read is read from there.
TEST_F(BankFileStoreTest, DamagedFilesAreMovedAsideAndSaidSoAtStartUp) {
  Instrument other;
  FillInstrument(other, 3);
  ByteString soundBuffer = BuildFileImage(other, "rbf");
  ByteString unsoundBuffer = soundBuffer;
  unsoundBuffer[20] = 0x90;  // a status byte inside the first message's data: that message is unsound
  ByteString shortTones = PresetToneBankImage(1);
  shortTones.resize(100);
  ByteString longKits = BuildDrumKitBankImage(other);
  longKits.push_back(0);
  ByteString longPerformances = PresetPerformanceBankImage();
  // 1000 extra bytes give 78184 where a performance bank image holds 77184.
  longPerformances.resize(longPerformances.size() + 1000, 0);
  struct Case {
    const char* file;
    ByteString bytes;
    const char* why;  // nullptr: a sound file, nothing said and no copy
  };
  const Case cases[] = {
      {"buffer.dat", soundBuffer, nullptr},
      {"buffer.dat", unsoundBuffer, "buffer.dat is damaged (1 message passed over as unsound)"},
      {"tonebn1.dat", shortTones, "tonebn1.dat is damaged (100 bytes where 6144 belong)"},
      {"drumbn0.dat", longKits, "drumbn0.dat is damaged (1099 bytes where 1098 belong)"},
      {"perfbn1.dat", longPerformances, "perfbn1.dat is damaged (78184 bytes where 77184 belong)"},
  };
  for (const Case& c : cases) {
    // Seeds the folder afresh for each case, restoring any file the previous case moved aside.
    SetUp();
    std::filesystem::remove(Path(std::string(c.file) + ".damaged"));
    // Removes a buffer file left by an earlier case, so only this case's file can produce a
    // message.
    std::filesystem::remove(Path("buffer.dat"));
    WriteBytes(Path(c.file), c.bytes);
    Instrument inst;
    BankFileStore store(inst, m_folder.path());
    const std::vector<std::string> messages = store.LoadAtStartUp(StoringDispatch(inst));
    const std::string all = ::testing::PrintToString(messages);
    if (c.why == nullptr) {
      EXPECT_TRUE(messages.empty()) << c.file << all;
      EXPECT_FALSE(std::filesystem::exists(Path(std::string(c.file) + ".damaged"))) << c.file;
      continue;
    }
    EXPECT_NE(all.find(c.why), std::string::npos) << all;
    EXPECT_NE(all.find("it was moved aside as " + Path(std::string(c.file) + ".damaged").string()), std::string::npos) << all;
    EXPECT_EQ(ReadBytes(Path(std::string(c.file) + ".damaged")), c.bytes) << c.file;
    EXPECT_FALSE(std::filesystem::exists(Path(c.file))) << c.file;
    // A file that was moved aside must not also be reported as missing.
    EXPECT_EQ(all.find("Missing"), std::string::npos) << "said twice: " << all;
  }
  // What the short tone bank holds was read from where it went: its first two tones.
  Instrument inst;
  // Written back because the loop moved it aside; its 100 bytes hold two whole tones.
  WriteBytes(Path("tonebn1.dat"), shortTones);
  BankFileStore store(inst, m_folder.path());
  store.ReadBankFiles();
  // Record 1 is bytes 48 to 95, the second whole 48-byte tone; the remaining 4 bytes make no
  // record.
  EXPECT_EQ(inst.ToneBanks[1][1].Data, ByteString(shortTones.begin() + 48, shortTones.begin() + 96));
}

TEST(WriteWholeFile, IgnoresEmptyDataAndTooShortPaths) {
  ScratchFolder folder;
  // Empty data writes nothing and creates no file.
  EXPECT_FALSE(WriteWholeFile(folder / "a.dat", ByteString{}));
  EXPECT_FALSE(std::filesystem::exists(folder / "a.dat"));
  // A two-character path is refused before anything is created.
  EXPECT_FALSE(WriteWholeFile("ab", ByteString{1, 2}));
  EXPECT_FALSE(std::filesystem::exists("ab"));
  WriteBytes(folder / "a.dat", ByteString(10, 7));
  // The existing 10-byte file is replaced whole and ends up exactly 3 bytes long.
  EXPECT_TRUE(WriteWholeFile(folder / "a.dat", ByteString{1, 2, 3}));
  EXPECT_EQ(ReadBytes(folder / "a.dat"), (ByteString{1, 2, 3}));
}

}  // namespace
}  // namespace patchora
