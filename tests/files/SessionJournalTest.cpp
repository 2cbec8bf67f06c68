#include "files/SessionJournal.h"

#include <gtest/gtest.h>

#include "core/ManualScheduler.h"
#include "core/MessageOutput.h"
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
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->image, BuildFileImage(m_inst, "rbf"));

  Rename("Last Edit");
  journal.Close();  // the buffer was saved: the pending write is dropped with the journal
  m_clock.AdvanceBy(std::chrono::seconds(2));
  EXPECT_FALSE(std::filesystem::exists(Journal()));
  EXPECT_FALSE(SessionJournal::Find(m_folder.path()).has_value());
}

TEST_F(SessionJournalTest, OnlyAWholeBufferImageIsFound) {
  testing::WriteBytes(Journal(), ByteString(100, 0x41));
  EXPECT_FALSE(SessionJournal::Find(m_folder.path()).has_value());
  SessionJournal::Remove(m_folder.path());
  EXPECT_FALSE(std::filesystem::exists(Journal()));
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
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->image.empty());
  ASSERT_EQ(found->kept.size(), 1u);
  EXPECT_EQ(found->kept.at("tone-library"), library);
  EXPECT_FALSE(std::filesystem::exists(m_folder / "not-kept.journal"));

  library.clear();  // everything saved
  journal.Touch("tone-library");
  m_clock.AdvanceBy(kJournalDelay);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(SessionJournal::Find(m_folder.path()).has_value());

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
