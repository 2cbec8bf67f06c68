#include "files/SessionJournal.h"

#include <gtest/gtest.h>

#include "core/ManualScheduler.h"
#include "core/MessageOutput.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "files/FilesTestSupport.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

class SessionJournalTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::FillInstrument(m_inst, 4); }  // a whole edit buffer
  std::filesystem::path Journal() const { return m_folder / std::string(kJournalFileName); }
  void Rename(std::string_view name) { ASSERT_TRUE(m_model.SetName(BlockRef{BlockKind::PerformanceCommon}, name, nullptr)); }

  ScratchFolder m_folder;
  Instrument m_inst;
  DiscardingOutput m_out;
  EditModel m_model{m_inst, m_out};
  ManualScheduler m_clock;
};

TEST_F(SessionJournalTest, EveryChangeIsWrittenWithinASecondAndACleanEndRemovesIt) {
  SessionJournal journal(m_model, m_clock, m_folder.path());
  m_clock.AdvanceBy(std::chrono::seconds(5));
  EXPECT_FALSE(std::filesystem::exists(Journal())) << "nothing changed yet";

  Rename("First Edit");
  m_clock.AdvanceBy(std::chrono::milliseconds(500));
  Rename("Second Edit");  // within the same second: one write covers both
  m_clock.AdvanceBy(std::chrono::milliseconds(499));
  EXPECT_FALSE(std::filesystem::exists(Journal()));
  m_clock.AdvanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(ReadBytes(Journal()), BuildFileImage(m_inst, "rbf"));

  Rename("Third Edit");
  m_clock.AdvanceBy(kJournalDelay);
  const auto found = SessionJournal::Find(m_folder.path());
  ASSERT_TRUE(found.HasSession());
  EXPECT_EQ(found.image, BuildFileImage(m_inst, "rbf"));

  Rename("Last Edit");
  journal.Close();  // the buffer was saved: the pending write is dropped with the journal
  m_clock.AdvanceBy(std::chrono::seconds(2));
  EXPECT_FALSE(std::filesystem::exists(Journal()));
  EXPECT_FALSE(SessionJournal::Find(m_folder.path()).HasSession());
}

// Only a whole, sound buffer image and contents the check finds sound are offered; any other
// journal file is copied aside as NAME.damaged, removed and told.
TEST_F(SessionJournalTest, DamagedJournalFilesAreKeptAsideAndTold) {
  ByteString garbage(kBufferImageLength);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>((i * 7919 + 13) % 251);
  ByteString unsound = BuildFileImage(m_inst, "rbf");
  unsound[20] ^= 0x01;  // a data byte of the first message: its checksum no longer fits
  struct Case {
    std::string file;
    ByteString bytes;
    std::string why;
  };
  const Case cases[] = {
      {std::string(kJournalFileName), garbage, "no sound data"},
      {std::string(kJournalFileName), ByteString(100, 0x41), "100 bytes where 2985 belong"},
      {std::string(kJournalFileName), unsound, "1 unsound messages"},
      {std::string(kJournalFileName), ByteString(kBufferImageLength + 1, 0), "longer than an edit buffer"},
      {"tone-library.journal", garbage, "no libraries"},
      {"tone-library.journal", {}, "it is empty"},
  };
  const auto check = [](const std::string&, std::span<const std::uint8_t> bytes) -> std::string {
    return bytes.size() > 0 && bytes[0] == 'L' ? "" : "no libraries";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto file = m_folder / c.file;
    testing::WriteBytes(file, c.bytes);
    testing::WriteBytes(m_folder / "performance-library.journal", ByteString{'L', 'x'});
    const JournalFound found = SessionJournal::Find(m_folder.path(), check);
    EXPECT_TRUE(found.image.empty());
    EXPECT_EQ(found.kept.count(c.file.substr(0, c.file.find('.'))), 0u);
    EXPECT_EQ(found.kept.at("performance-library"), (ByteString{'L', 'x'})) << "a sound journal beside it is offered";
    ASSERT_EQ(found.damaged.size(), 1u);
    EXPECT_EQ(found.damaged[0].rfind(c.file + " is damaged (", 0), 0u) << found.damaged[0];
    EXPECT_NE(found.damaged[0].find(c.why), std::string::npos) << found.damaged[0];
    EXPECT_FALSE(std::filesystem::exists(file));
    auto copy = file;
    copy += ".damaged";
    EXPECT_EQ(ReadBytes(copy), c.bytes);
    EXPECT_TRUE(SessionJournal::Find(m_folder.path(), check).damaged.empty()) << "told once";
  }
}

// Further contents (unsaved libraries) are kept beside the buffer under their own names: written
// within a second of a change, removed when they become empty, found on their own, and gone
// with a clean end.
TEST_F(SessionJournalTest, FurtherContentsAreKeptFoundAndRemovedByName) {
  SessionJournal journal(m_model, m_clock, m_folder.path());
  ByteString library{'A', 'B', 'C'};
  const auto file = m_folder / "tone-library.journal";
  journal.Keep("tone-library", [&library] { return library; });
  m_clock.AdvanceBy(std::chrono::milliseconds(999));
  EXPECT_FALSE(std::filesystem::exists(file));
  m_clock.AdvanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(ReadBytes(file), library);
  EXPECT_FALSE(std::filesystem::exists(Journal())) << "the buffer did not change";

  library.push_back('D');
  journal.Touch("tone-library");
  journal.Touch("not-kept");  // a name never kept writes nothing
  m_clock.AdvanceBy(kJournalDelay);
  const auto found = SessionJournal::Find(m_folder.path());
  ASSERT_TRUE(found.HasSession());
  EXPECT_TRUE(found.image.empty());
  ASSERT_EQ(found.kept.size(), 1u);
  EXPECT_EQ(found.kept.at("tone-library"), library);
  EXPECT_FALSE(std::filesystem::exists(m_folder / "not-kept.journal"));

  library.clear();  // everything saved
  journal.Touch("tone-library");
  m_clock.AdvanceBy(kJournalDelay);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(SessionJournal::Find(m_folder.path()).HasSession());

  library = {'E'};
  journal.Touch("tone-library");
  Rename("Edited");
  journal.Flush();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(Journal()));
  journal.Close();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(Journal()));
}

}  // namespace
}  // namespace patchora
