// Files that are no library, given to every library reader the windows use: random bytes,
// zeros, a huge sparse file, one good entry among garbage. Each is refused whole with a
// reason, the list it would have replaced left as it was; a good file of each kind loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/InitialRecords.h"
#include "library/ArpeggioSetList.h"
#include "library/BufferLibrary.h"
#include "library/EntryLibraryFiles.h"
#include "library/LibraryList.h"
#include "library/LibraryTestSupport.h"
#include "library/MfxSets.h"
#include "params/Arpeggio.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::Snapshot;
using testing::WriteBytes;
using ::testing::HasSubstr;

ByteString Random(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  ByteString bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

ByteString Repeat(const ByteString& record, std::size_t times) {
  ByteString out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), record.begin(), record.end());
  return out;
}

// A reader as a window calls it: what it said when it refused the file (empty when it
// loaded it), and how many entries the list then holds.
struct Outcome {
  std::string refusal;
  std::size_t entries = 0;
};

struct Reader {
  const char* name;
  const char* extension;
  std::size_t record;  // bytes of one entry in the file
  ByteString good;     // one sound entry as the file holds it
  std::function<Outcome(const fs::path&)> load;
};

std::vector<Reader> Readers() {
  const ByteString tone = InitialEntry(EntryKind::Tone);
  const ByteString performance = InitialEntry(EntryKind::Performance);
  const ByteString mfx = MfxSetEntry::Make("Wide Chorus", MfxBlock(kMfxBlockSize, 0)).Bytes();
  const ByteString arp = ArpeggioSetFile({NamedArpeggioSet("Run Up", ArpeggioSettings{})});
  const auto entries = [](EntryKind kind) {
    return [kind](const fs::path& path) {
      LibraryList list(kind);
      const auto outcome = list.LoadChosen(path);
      const OpenLibrary* library = list.CurrentLibrary();
      return Outcome{outcome.message, library != nullptr ? library->entries.size() : 0};
    };
  };
  return {
      {"tone library", ".rtl", kToneSize, tone, entries(EntryKind::Tone)},
      {"performance library", ".rpl", kPerformanceRecordSize, performance, entries(EntryKind::Performance)},
      {"MFX sets", ".mfx", kMfxSetEntrySize, mfx,
       [](const fs::path& path) {
         MfxSetList list;
         std::string refusal;
         const MfxSetLoad load = LoadMfxSetFile(path, list, &refusal);
         EXPECT_EQ(load == MfxSetLoad::Refused, !refusal.empty());
         return Outcome{refusal, list.size()};
       }},
      {"arpeggio sets", ".arp", kArpeggioSetSize, arp,
       [](const fs::path& path) {
         ArpeggioSetList list;
         std::string refusal;
         LoadArpeggioSets(path, list, &refusal);
         return Outcome{refusal, list.size()};
       }},
      {"RS-Buffer library", "._bl", kBufferImageLength, Snapshot("Good One"),
       [](const fs::path& path) {
         BufferLibrary library;
         std::string refusal;
         const BufferLoad load = library.LoadFile(path, -1, &refusal);
         EXPECT_EQ(load == BufferLoad::Refused, !refusal.empty());
         return Outcome{refusal, library.Size()};
       }},
  };
}

TEST(LibraryFileCheck, FilesThatAreNoLibraryAreRefusedWithAReason) {
  ScratchFolder folder;
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    const fs::path file = folder / (std::string("file") + reader.extension);
    struct Case {
      const char* title;
      std::function<void()> write;
      std::string says;  // part of the reason
    };
    const std::vector<Case> cases{
        {"random bytes", [&] { WriteBytes(file, Random(reader.record * 100, 7)); }, "Entry 1"},
        {"zeros", [&] { WriteBytes(file, ByteString(reader.record * 300, 0)); },
         reader.record == kBufferImageLength ? "Entry 1 holds no edit buffer snapshot" : "Every entry in it is empty."},
        {"one good entry among garbage",
         [&] {
           ByteString bytes = reader.good;
           const ByteString garbage = Random(reader.record * 3, 11);
           bytes.insert(bytes.end(), garbage.begin(), garbage.end());
           WriteBytes(file, bytes);
         },
         "Entry 2"},
        {"a name with a control character",
         [&] {
           ByteString bytes = Repeat(reader.good, 3);
           // The first name character of the third entry (the buffer library's performance name).
           const std::size_t nameAt = reader.record == kToneSize ? kToneNameOffset
                                      : reader.record == kBufferImageLength ? kDt1DataStart
                                                                            : 0;
           bytes[2 * reader.record + nameAt] = '\n';
           WriteBytes(file, bytes);
         },
         "Entry 3's name holds a character the instrument does not have (0Ah)"},
        {"a huge sparse file",
         [&] {
           WriteBytes(file, {});
           const std::uintmax_t largest = reader.record == kBufferImageLength
                                              ? kLargestBufferLibraryEntries * kBufferImageLength
                                              : kLargestLibraryFile;
           fs::resize_file(file, (largest / reader.record + 1) * reader.record);
         },
         "longer than any library"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      c.write();
      const Outcome outcome = reader.load(file);
      EXPECT_THAT(outcome.refusal, HasSubstr(c.says));
      EXPECT_EQ(outcome.entries, 0u);
    }
    WriteBytes(file, Repeat(reader.good, 2));
    const Outcome good = reader.load(file);
    EXPECT_EQ(good.refusal, "");
    EXPECT_EQ(good.entries, 2u);
  }
}

// The window's message for a refused file: "File not Loaded", the path and the reason.
TEST(LibraryFileCheck, TheMessageNamesTheFileAndTheReason) {
  ScratchFolder folder;
  const fs::path file = folder / "noise.rtl";
  WriteBytes(file, Random(4800, 3));
  LibraryList list(EntryKind::Tone);
  const auto outcome = list.LoadChosen(file);
  EXPECT_FALSE(outcome.loaded);
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(outcome.message.substr(0, outcome.message.find(file.string())), "File not Loaded\r\n");
  EXPECT_THAT(outcome.message, HasSubstr(file.string() + "\r\nEntry 1"));
}

}  // namespace
}  // namespace patchora
