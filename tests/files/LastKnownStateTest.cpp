/*
 * Tests the store that keeps the last data known for each block in a text file under a folder.
 * Record accepts a block's bytes with a time, Save writes them out, and a fresh object's Load
 * reads them back, returning a message only when something went wrong. A damaged file is copied
 * aside as .damaged, and the lines that could be read stay known. The file has a heading line,
 * then one line per block holding an eight-digit address, whole seconds and two hex digits per
 * data byte.
 */
#include "files/LastKnownState.h"

#include <gtest/gtest.h>

#include "core/BlockSizes.h"
#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Fixed base time. The tests add offsets to it and compare the stored whole seconds against it.
const KnownTime kMonday = KnownTime(std::chrono::seconds(1765670400));

// Block-sized data with every byte set to `value`. It has the length Record expects, so it is
// accepted as long as `value` is at most 7Fh.
ByteString Filled(const BlockRef& block, std::uint8_t value) { return ByteString(BlockSize(block), value); }

ByteString TextBytes(std::string_view text) { return ByteString(text.begin(), text.end()); }

// A first object records and saves. A second object on the same folder loads and checks what it
// got back, the order and the file text.
TEST(LastKnownState, WhatIsRecordedIsReadBackAfterASaveWithItsTime) {
  ScratchFolder folder;
  const BlockRef part{BlockKind::UserPart, 127, 15};
  const BlockRef kit{BlockKind::UserDrumBlock, 1, 4};
  const BlockRef system{BlockKind::System, 0, 0};
  {
    LastKnownState state(folder.path());
    // An empty optional means no trouble to report, even when there is no file to read.
    EXPECT_FALSE(state.Load().has_value()) << "no file yet: nothing known, no trouble";
    // The 900 ms past kMonday is dropped on save, which is why the check on `part` after loading
    // expects kMonday exactly.
    EXPECT_TRUE(state.Record(part, Filled(part, 0x11), kMonday + std::chrono::milliseconds(900)));
    EXPECT_TRUE(state.Record(kit, Filled(kit, 0x7F), kMonday));
    EXPECT_TRUE(state.Record(system, Filled(system, 0x00), kMonday + std::chrono::hours(1)));
    // Not of the block's size, outside the map, or a byte above 7Fh: passed over.
    EXPECT_FALSE(state.Record({BlockKind::UserTone, 0, 0}, ByteString(47, 0), kMonday));
    // Bank 128 is one past the last accepted index for a user tone.
    EXPECT_FALSE(state.Record({BlockKind::UserTone, 128, 0}, ByteString(kToneSize, 0), kMonday));
    EXPECT_FALSE(state.Record({BlockKind::UserTone, 0, 0}, ByteString(kToneSize, 0x80), kMonday));
    // Save must succeed or the reading half below has nothing to test.
    ASSERT_TRUE(state.Save());
  }
  LastKnownState state(folder.path());
  EXPECT_FALSE(state.Load().has_value());
  // The system block comes first at address 00000000, ahead of the part and the kit, although it
  // was recorded last.
  EXPECT_EQ(state.KnownBlocks(), (std::vector<BlockRef>{system, part, kit})) << "address order";
  ASSERT_NE(state.Find(part), nullptr);
  EXPECT_EQ(*state.Find(part), (KnownBlock{Filled(part, 0x11), kMonday})) << "to the second";
  EXPECT_EQ(state.Find(kit)->data, Filled(kit, 0x7F));
  EXPECT_EQ(state.Find({BlockKind::UserTone, 0, 0}), nullptr);
  // Reads the saved file as text to check the literal format.
  const std::string text(reinterpret_cast<const char*>(ReadBytes(state.Path()).data()), ReadBytes(state.Path()).size());
  // Takes everything up to the second newline: the heading plus the first block line. For the
  // system block, kMonday + 1 h gives 1765670400 + 3600 = 1765674000, and its zero bytes are
  // written as 2 × kSystemBlockSize '0' characters.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)),
            "# Patchora last known state 1\n00000000 1765674000 " + std::string(2 * kSystemBlockSize, '0'));
  // Forgetting one of the three known blocks leaves two.
  state.Forget(part);
  EXPECT_EQ(state.Size(), 2u);
}

// Only image blocks that hold data are recorded. Tone 4 is emptied first, so of the two requested
// tones only tone 3 counts and the call returns 1.
TEST(LastKnownState, RecordsAnImagesBlocksAndPassesOverEmptyOnes) {
  ScratchFolder folder;
  Instrument image;
  testing::FillInstrument(image, 3);
  image.ToneBanks[0][4].Data.clear();
  LastKnownState state(folder.path());
  const std::vector<BlockRef> tones{{BlockKind::UserTone, 3, 0}, {BlockKind::UserTone, 4, 0}};
  EXPECT_EQ(state.RecordFromImage(image, tones, kMonday), 1);
  // Block {UserTone, 3, 0} is read from ToneBanks[0][3].
  EXPECT_EQ(state.Find(tones[0])->data, image.ToneBanks[0][3].Data);
}

// One damaged-file case: the file text, the reason expected in the message, and how many blocks
// must still be known.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* why;
  std::size_t kept;  // sound lines still known
};

class LastKnownStateDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(LastKnownStateDamaged, IsKeptAsideAndWhatCouldBeReadStays) {
  ScratchFolder folder;
  // A well-formed block line for address 05000000 with every tone byte 11h. It ends with its own
  // newline.
  const std::string good = "05000000 1765670400 " + std::string(2 * kToneSize, '1') + "\n";
  const std::string text = GetParam().text;
  std::string file = text;
  for (std::size_t at; (at = file.find("GOOD")) != std::string::npos;) file.replace(at, 4, good);
  WriteBytes(folder / "LastKnownState.txt", TextBytes(file));
  LastKnownState state(folder.path());
  const auto trouble = state.Load();
  ASSERT_TRUE(trouble.has_value());
  // The message names the file and gives the reason in parentheses.
  EXPECT_NE(trouble->find(std::string("LastKnownState.txt is damaged (") + GetParam().why + ")"), std::string::npos)
      << *trouble;
  // The copy kept aside has exactly the bytes that were loaded.
  EXPECT_EQ(ReadBytes(folder / "LastKnownState.txt.damaged"), TextBytes(file));
  // Lines read before or after the damaged one stay known. An empty file leaves nothing.
  EXPECT_EQ(state.Size(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LastKnownStateDamaged,
    ::testing::Values(
        DamagedCase{"Heading", "something else\nGOOD", "its first line is not \"# Patchora last known state 1\"", 1},
        DamagedCase{"ShortBlock", "# Patchora last known state 1\nGOOD05010000 1765670400 1111\n", "line 3 is no block", 1},
        DamagedCase{"ByteAbove7F", "# Patchora last known state 1\n05010000 1765670400 " + std::string(2 * kToneSize, '8') +
                                       "\nGOOD", "line 2 is no block", 1},
        DamagedCase{"NoTime", "# Patchora last known state 1\nGOOD05020000 " + std::string(2 * kToneSize, '1') + "\n",
                    "line 3 is no block", 1},
        DamagedCase{"Empty", "", "it is empty", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace patchora
