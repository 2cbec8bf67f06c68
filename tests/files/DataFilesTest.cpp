/*
 * Exercises the data file layer end to end: PrepareDataFileSave and BuildFileImage turn an
 * Instrument into a file image or a refusal, WriteDataFile puts it on disk, and LoadDataFile or
 * LoadDataImage recognise an image by its length and hand its sound messages to a SysexDispatch or
 * an EditModel. The load result counts delivered and passed-over messages and carries the reason
 * that DescribeNotLoaded turns into text. StoringDispatch stands in for the program's receiver, so
 * a load can be checked by comparing Instrument fields or by saving the target again.
 */
#include "files/DataFiles.h"

#include <gtest/gtest.h>

#include "core/Dumps.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"
#include "sim/SimMemory.h"
#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

// The model's output for loads that send nothing.
struct SilentOutput : MessageOutput {
  // Both sends do nothing, so an EditModel built on this output can be loaded into without any
  // message leaving the test.
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString&) override {}
};

using testing::FillInstrument;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::StoringDispatch;
using testing::WriteBytes;

// One file kind for the round trip: its extension, the exact length its saved image must have, and
// how many messages a load of it must deliver.
struct FramedCase {
  const char* extension;
  std::size_t length;
  int messages;
};

class FramedFileRoundTrip : public ::testing::TestWithParam<FramedCase> {};

// Save -> load into an empty image -> save gives the same bytes, so every block of the kind
// travels to the address it came from; the device ID of the file does not matter on load.
TEST_P(FramedFileRoundTrip, SaveLoadSaveIsByteEqual) {
  const FramedCase c = GetParam();
  Instrument source;
  // Seed 3 fills every block, so no kind is refused for holding an empty block.
  FillInstrument(source, 3);
  source.DeviceId = 0x11;
  const DataFileSave save = PrepareDataFileSave(source, c.extension);
  ASSERT_FALSE(save.refusal.has_value()) << *save.refusal;
  ASSERT_EQ(save.image.size(), c.length);

  ScratchFolder folder;
  const auto path = folder / (std::string("saved.") + c.extension);
  ASSERT_TRUE(WriteDataFile(path, save.image));
  // The file on disk holds exactly the image, with nothing added before or after it.
  EXPECT_EQ(ReadBytes(path), save.image);

  Instrument target;
  // The target's device ID matches the source's so the image it rebuilds can be compared byte for
  // byte.
  target.DeviceId = 0x11;
  // A message count equal to the kind's count with nothing passed over means every message of the
  // saved image was sound and delivered.
  const DataFileLoadResult result = LoadDataFile(path, target, StoringDispatch(target));
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.messages, c.messages);
  EXPECT_EQ(result.passedOver, 0);
  // Rebuilding from the target checks every block of the kind at once; a block stored at a wrong
  // address would show here as a gap or an overwrite.
  EXPECT_EQ(BuildFileImage(target, c.extension), save.image);
}

// The counts add up across rows: the syx count is the rsa count plus the rbf count of 43 plus one
// more message.
INSTANTIATE_TEST_SUITE_P(EveryKind, FramedFileRoundTrip,
                         ::testing::Values(FramedCase{"r_s", 39, 1}, FramedCase{"rdk", 1218, 10},
                                           FramedCase{"rbf", 2985, 43}, FramedCase{"rtb", 7680, 128},
                                           FramedCase{"rpb", 103296, 128 * 17},
                                           FramedCase{"rsa", 112194, 128 * 17 + 128 + 10},
                                           FramedCase{"syx", 115218, 1 + 43 + 128 * 17 + 128 + 10}),
                         [](const auto& info) { return std::string(info.param.extension) == "r_s" ? std::string("r_s")
                                                                                                 : info.param.extension; });

TEST(DataFiles, KindTableLengthsMatchBuiltImagesAndExtensionCaseIsIgnored) {
  Instrument inst;
  FillInstrument(inst, 1);
  // Every kind in the table must state the length BuildFileImage really produces for it, so the
  // table and the builders cannot drift apart.
  for (const DataFileKind& kind : DataFileKinds()) EXPECT_EQ(BuildFileImage(inst, kind.extension).size(), kind.length) << kind.extension;
  // Extensions match whatever their case, and an unknown one such as mid yields an empty image.
  EXPECT_EQ(BuildFileImage(inst, "RTB"), BuildFileImage(inst, "rtb"));
  EXPECT_TRUE(BuildFileImage(inst, "mid").empty());
  // The expected rbf image is built by hand: the performance dump, then every part dump, then
  // every part tone dump, then the two drum kit dumps, joined in that order.
  ByteString expectedBuffer = BuildBufferDump(inst, "perform", 0);
  for (const char* kind : {"part", "tone"})
    for (int p = 0; p < kPartCount; ++p) {
      const ByteString dump = BuildBufferDump(inst, kind, p);
      expectedBuffer.insert(expectedBuffer.end(), dump.begin(), dump.end());
    }
  for (int k = 0; k < 2; ++k) {
    const ByteString dump = BuildBufferDump(inst, "drum", k);
    expectedBuffer.insert(expectedBuffer.end(), dump.begin(), dump.end());
  }
  EXPECT_EQ(BuildFileImage(inst, "rbf"), expectedBuffer);
}

// The backup is every block of the instrument's memory as one DT1 each, in address order: the
// very bytes a SysEx tool would record from a whole-memory dump.
TEST(DataFiles, TheInstrumentBackupIsTheWholeMemoryInAddressOrder) {
  Instrument memory;
  FillInitialMemory(memory);
  memory.DeviceId = 0x12;
  const ByteString backup = BuildFileImage(memory, "syx");
  EXPECT_EQ(backup.size(), kInstrumentBackupLength);
  // Comparing with BuildMemoryDump at the same device ID ties the backup file to the whole-memory
  // dump, so the two cannot differ.
  EXPECT_EQ(backup, BuildMemoryDump(memory, 0x12));
}

TEST(DataFiles, BufferImageLoadsIntoTheEditBufferWhateverTheExtension) {
  Instrument source;
  FillInstrument(source, 5);
  const ByteString image = BuildFileImage(source, "rbf");
  ScratchFolder folder;
  // The extension plays no part in loading: the same rbf bytes are accepted under a syx name, a
  // text name and no extension at all.
  for (const char* name : {"dropped.syx", "notes.txt", "no-extension"}) {
    WriteBytes(folder / name, image);
    Instrument target;
    EXPECT_TRUE(LoadDataFile(folder / name, target, StoringDispatch(target)).loaded) << name;
    EXPECT_EQ(target.Buffer.PerformanceCommon, source.Buffer.PerformanceCommon);
    EXPECT_EQ(target.Buffer.PartToneNames, source.Buffer.PartToneNames);
    EXPECT_EQ(target.Buffer.DrumKitBlocks, source.Buffer.DrumKitBlocks);
    // The user tone bank stays empty, so the buffer image wrote only into the edit buffer.
    EXPECT_TRUE(target.ToneBanks[0][0].Data.empty());
  }
}

TEST(DataFiles, ToneMessagesForTheTemporaryAreaFillPartTonesNotTheUserBank) {
  Instrument source;
  FillInstrument(source, 2);
  ByteString image;
  // Each DT1 is addressed to a temporary part tone, cycling over the parts, but carries the bytes
  // of user tone n, so the data shows which message landed where.
  for (int n = 0; n < kBankSize; ++n) {
    const BlockRef part{BlockKind::PartTone, n % kPartCount, 0};
    const ByteString msg = BuildDt1(0x10, AddressOf(part), testing::PatternBlock({BlockKind::UserTone, n, 0}, 9));
    image.insert(image.end(), msg.begin(), msg.end());
  }
  // The hand-built image has the tone bank file length, so it is read as that kind even though its
  // addresses point at the part tones.
  ASSERT_EQ(image.size(), kToneBankFileLength);
  Instrument target;
  const DataFileLoadResult result = LoadDataImage(image, target, StoringDispatch(target));
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.messages, kBankSize);
  for (int p = 0; p < kPartCount; ++p)  // the last message for each part wins: tone 112 + p
    EXPECT_EQ(target.Buffer.PartTones[static_cast<std::size_t>(p)],
              testing::PatternBlock({BlockKind::UserTone, 112 + p, 0}, 9));
  // No user bank slot receives data: the load follows each message's address, not the file kind.
  for (const ToneRecord& tone : target.ToneBanks[0]) EXPECT_TRUE(tone.Data.empty());
}

TEST(DataFiles, SaveRefusedWhenABankHoldsAnEmptyBlock) {
  Instrument inst;
  FillInstrument(inst, 4);
  // Clearing one tone leaves an empty block in the bank, which makes the save refuse.
  inst.ToneBanks[0][17].Data.clear();
  const DataFileSave save = PrepareDataFileSave(inst, "rtb");
  ASSERT_TRUE(save.refusal.has_value());
  EXPECT_EQ(*save.refusal, "Can't Save Tone Bank File\r\n(7632)");
  EXPECT_TRUE(save.image.empty());
  // WriteDataFile returns false for the empty image of a refused save.
  EXPECT_FALSE(WriteDataFile(ScratchFolder().path() / "x.rtb", save.image));

  // The buffer file keeps the same rule: one cleared drum kit block refuses the rbf save, and the
  // text names that kind.
  inst.Buffer.DrumKitBlocks[3].clear();
  EXPECT_EQ(*PrepareDataFileSave(inst, "rbf").refusal, "Can't Save RS Buffers Data File\r\n(2376)");
}

TEST(DataFiles, OneDamagedMessageIsPassedOverAndTheOthersLoad) {
  Instrument source;
  FillInstrument(source, 6);
  ByteString image = BuildFileImage(source, "rtb");
  const std::size_t toneMessage = kToneSize + kDt1Overhead;
  image[5 * toneMessage + 20] ^= 0x01;  // a data byte of tone 5: its checksum no longer fits

  Instrument target;
  // Filled with another seed, so tone 5 keeping its old data shows that the damaged message stored
  // nothing.
  FillInstrument(target, 7);
  const ByteString oldTone5 = target.ToneBanks[0][5].Data;
  const DataFileLoadResult result = LoadDataImage(image, target, StoringDispatch(target));
  EXPECT_TRUE(result.loaded);
  // The damaged message is counted apart from the delivered ones, and the load as a whole still
  // succeeds.
  EXPECT_EQ(result.messages, kBankSize - 1);
  EXPECT_EQ(result.passedOver, 1);
  EXPECT_EQ(target.ToneBanks[0][5].Data, oldTone5);
  // Tones 4 and 6 load normally, so the bad checksum did not shift the reading of the messages
  // after it.
  EXPECT_EQ(target.ToneBanks[0][4].Data, source.ToneBanks[0][4].Data);
  EXPECT_EQ(target.ToneBanks[0][6].Data, source.ToneBanks[0][6].Data);
}

TEST(DataFiles, RawToneAndPerformanceBanksReplaceTheUserBankWithNames) {
  Instrument source;
  FillInstrument(source, 8);
  Instrument target;
  FillInstrument(target, 9);

  // A raw tone bank image of kRawToneBankLength still loads as one message per tone and replaces
  // the names as well as the data.
  const ByteString tones = BuildToneBankImage(source.ToneBanks[0]);
  ASSERT_EQ(tones.size(), kRawToneBankLength);
  DataFileLoadResult result = LoadDataImage(tones, target, StoringDispatch(target));
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.messages, kBankSize);
  for (int n = 0; n < kBankSize; ++n) {
    const auto i = static_cast<std::size_t>(n);
    EXPECT_EQ(target.ToneBanks[0][i].Data, source.ToneBanks[0][i].Data);
    EXPECT_EQ(target.ToneBanks[0][i].Name, source.ToneBanks[0][i].Name);
  }

  const ByteString performances = BuildPerformanceBankImage(source.PerformanceBanks[0]);
  ASSERT_EQ(performances.size(), kRawPerformanceBankLength);
  // Even with an empty dispatch the raw performance bank reaches the target, so raw images are
  // stored without going through the dispatcher.
  EXPECT_TRUE(LoadDataImage(performances, target, {}).loaded);
  EXPECT_EQ(target.PerformanceBanks[0][127].Name, source.PerformanceBanks[0][127].Name);
  EXPECT_EQ(target.PerformanceBanks[0][127].Parts[15], source.PerformanceBanks[0][127].Parts[15]);
  EXPECT_EQ(target.PerformanceBanks[0][0].Common, source.PerformanceBanks[0][0].Common);
}

TEST(DataFiles, ARawBankLoadedThroughTheModelIsToldToItsObservers) {
  Instrument source;
  FillInstrument(source, 8);
  const ScratchFolder folder;
  const struct {
    std::string name;
    ByteString image;
    // Expected notifications: one per tone for a tone bank; for a performance bank, one per slot
    // for its common block plus one per part.
    std::size_t told;
  } cases[] = {{"tones.dat", BuildToneBankImage(source.ToneBanks[0]), std::size_t{kBankSize}},
               {"perfs.dat", BuildPerformanceBankImage(source.PerformanceBanks[0]), std::size_t{kBankSize} * (1 + kPartCount)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Instrument target;
    SilentOutput silent;
    EditModel model(target, silent);
    std::vector<Change> changes;
    const Subscription watch = model.Observe([&](const Change& change) { changes.push_back(change); });
    WriteBytes(folder / c.name, c.image);
    // The empty dispatch shows the raw bank reaches the model's observers directly rather than as
    // sent messages.
    EXPECT_TRUE(LoadDataFile(folder / c.name, model, {}).loaded);
    ASSERT_EQ(changes.size(), c.told);
    EXPECT_EQ(changes.back().source, ChangeSource::Outside);
    // A performance bank load leaves the tone bank empty, so each case touches only its own bank.
    EXPECT_EQ(target.ToneBanks[0][127].Data, c.name == "tones.dat" ? source.ToneBanks[0][127].Data : ByteString{});
  }
}

TEST(DataFiles, RawImagesWithAByteAbove7FAreRefusedWhole) {
  Instrument source;
  FillInstrument(source, 8);
  // Each pass works on a copy, so setting its last byte to 0x80 changes only that pass's image.
  for (ByteString image : {BuildToneBankImage(source.ToneBanks[0]), BuildPerformanceBankImage(source.PerformanceBanks[0])}) {
    image[image.size() - 1] = 0x80;
    Instrument target;
    FillInstrument(target, 9);
    const Instrument before = target;
    // A single byte outside the seven-bit range refuses the whole image: the target's tone and
    // performance data stay as they were, with nothing half-loaded.
    EXPECT_FALSE(LoadDataImage(image, target, {}).loaded);
    EXPECT_EQ(target.ToneBanks[0][0].Data, before.ToneBanks[0][0].Data);
    EXPECT_EQ(target.PerformanceBanks[0][0].Common, before.PerformanceBanks[0][0].Common);
  }
}

TEST(DataFiles, OtherLengthsMissingFilesAndFilesWithoutASoundMessageAreNotLoaded) {
  int calls = 0;
  const SysexDispatch counting = [&calls](std::span<const std::uint8_t>) { ++calls; };
  Instrument inst;
  // Lengths such as 38, 2984 and 2986 sit one byte off the r_s and rbf lengths above; none matches
  // a kind, nor does the empty image.
  for (std::size_t length : {0u, 38u, 2984u, 2986u, 6143u, 77185u})
    EXPECT_FALSE(LoadDataImage(ByteString(length, 0x10), inst, counting).loaded) << length;
  // At the buffer length the bytes are read as messages, but a run of 0x10 bytes forms no sound
  // message, so all 43 are passed over and nothing loads.
  const DataFileLoadResult noise = LoadDataImage(ByteString(kBufferImageLength, 0x10), inst, counting);
  EXPECT_FALSE(noise.loaded);
  EXPECT_EQ(noise.passedOver, 43);
  // Unsound messages never reach the dispatcher, in any of the refused images above.
  EXPECT_EQ(calls, 0);
  // A file that does not exist is likewise not loaded.
  EXPECT_FALSE(LoadDataFile(ScratchFolder().path() / "missing.rbf", inst, counting).loaded);
}

// The one description of a refused file that the command line and the windows both print
// after the file's name: its size, its kind, and how many messages were unsound.
TEST(DataFiles, ARefusedFileIsDescribedBySizeKindAndUnsoundMessages) {
  Instrument inst;
  ByteString highTones(kRawToneBankLength, 0x10);
  highTones[100] = 0x80;
  const struct {
    const char* what;
    ByteString bytes;
    std::string text;
  } cases[] = {
      {"odd length", ByteString(100, 0x01), "is not an RS data file (100 bytes)"},
      {"empty", ByteString{}, "is not an RS data file (0 bytes)"},
      {"noise of buffer length", ByteString(kBufferImageLength, 0x10),
       "has the length of a RS Buffers Data File (rbf) but holds no sound data (43 of 43 messages unsound)"},
      {"noise of tone bank length", ByteString(kToneBankFileLength, 0x10),
       "has the length of a Tone Bank File (rtb) but holds no sound data (128 of 128 messages unsound)"},
      {"raw tone bank with a high byte", highTones,
       "has the length of a raw tone bank image but holds no sound data (a byte above 7Fh)"},
  };
  for (const auto& c : cases) {
    const DataFileLoadResult result = LoadDataImage(c.bytes, inst, {});
    EXPECT_FALSE(result.loaded) << c.what;
    EXPECT_EQ(DescribeNotLoaded(result), c.text) << c.what;
  }
  // A file that cannot be read gets its own text, with neither a size nor a kind.
  const DataFileLoadResult missing = LoadDataFile(ScratchFolder().path() / "missing.rbf", inst, {});
  EXPECT_EQ(DescribeNotLoaded(missing), "is not loaded: cannot be read");
}

// A file longer than the longest kind is refused by its size: a sparse file far beyond any
// data file (it would take its whole size in memory if read) comes back at once, unread.
TEST(DataFiles, FilesLongerThanTheLongestKindAreRefusedUnreadWithAReason) {
  ScratchFolder folder;
  Instrument inst;
  int calls = 0;
  const SysexDispatch counting = [&calls](std::span<const std::uint8_t>) { ++calls; };
  const Instrument before = inst;
  // One byte over the longest kind, and a sparse file of 2^36 bytes that must be refused from its
  // size alone.
  for (const std::uintmax_t size : {std::uintmax_t{kLongestDataFileLength + 1}, std::uintmax_t{1} << 36}) {
    const auto path = folder.path() / "huge.rsa";
    { std::ofstream(path, std::ios::binary) << std::string(16, '\x10'); }
    // Only sixteen bytes are written; resize_file then extends the file to the wanted size without
    // writing the rest.
    std::filesystem::resize_file(path, size);
    const DataFileLoadResult result = LoadDataFile(path, inst, counting);
    EXPECT_FALSE(result.loaded) << size;
    EXPECT_EQ(result.reason, TooLongText(size));
    // The reason names the exact size, so the user sees how long the refused file was.
    EXPECT_NE(result.reason.find(std::to_string(size)), std::string::npos);
    ReadRefusal refusal = ReadRefusal::None;
    // Called directly, ReadFileUpTo returns no bytes past the limit and reports TooLong.
    EXPECT_FALSE(ReadFileUpTo(path, kLongestDataFileLength, &refusal).has_value());
    EXPECT_EQ(refusal, ReadRefusal::TooLong);
  }
  EXPECT_EQ(calls, 0);
  // The refused loads touched neither the dispatcher nor the instrument.
  EXPECT_EQ(inst.ToneBanks[0][0].Data, before.ToneBanks[0][0].Data);
  // The longest kind itself is read whole.
  const auto path = folder.path() / "whole.rsa";
  { std::ofstream(path, std::ios::binary) << std::string(kLongestDataFileLength, '\x10'); }
  // Starting from TooLong shows that a successful read resets the refusal to None.
  ReadRefusal refusal = ReadRefusal::TooLong;
  const auto whole = ReadFileUpTo(path, kLongestDataFileLength, &refusal);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->size(), kLongestDataFileLength);
  EXPECT_EQ(refusal, ReadRefusal::None);
}

TEST(DataFileKinds, TextsAndLastPaths) {
  // Lookup ignores case, so RDK finds the rdk kind.
  const DataFileKind* kind = FindDataFileKind("RDK");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->saveTitle, "Save Drum Kit File");
  EXPECT_EQ(DataFileFilter(*kind), "All Supported Files (*.rdk)|*.rdk|");
  EXPECT_EQ(SaveRefusalText(*kind, 1100), "Can't Save Drum Kit File\r\n(1100)");
  // A passed-over count appears only after a successful load; a failed load prints Not Loaded
  // whatever the count.
  EXPECT_EQ(DropLoadStatusText("/a/b.syx", true), "/a/b.syx Loaded.");
  EXPECT_EQ(DropLoadStatusText("/a/b.syx", false), "/a/b.syx Not Loaded.");
  EXPECT_EQ(DropLoadStatusText("/a/b.syx", true, 2), "/a/b.syx Loaded; 2 messages passed over as unsound.");
  EXPECT_EQ(DropLoadStatusText("/a/b.syx", false, 2), "/a/b.syx Not Loaded.");
  EXPECT_EQ(FindDataFileKind("mid"), nullptr);

  DataFileLastPaths paths;
  // An unset kind gives an empty path; Set and Get ignore extension case, and a path given for an
  // unknown kind is not kept.
  EXPECT_EQ(paths.Get("rbf"), "");
  paths.Set("RBF", "/x/y.rbf");
  EXPECT_EQ(paths.Get("rbf"), "/x/y.rbf");
  EXPECT_EQ(paths.Get("rsa"), "");
  paths.Set("mid", "/ignored");
  EXPECT_EQ(paths.Get("mid"), "");
}

}  // namespace
}  // namespace patchora
