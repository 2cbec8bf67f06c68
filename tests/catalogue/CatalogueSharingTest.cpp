// The catalogue file shared with other processes: a database another connection keeps busy
// is waited for, never taken for damage; only a file SQLite reports damaged is set aside,
// under a name of its own, so that earlier copies stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTestSupport.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;
using testing::MakeTone;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::ToneShape;
using testing::WriteBytes;
using testing::WriteToneBankFile;
using ::testing::HasSubstr;

// Longer than a single statement's old wait (2 s), after which the file was taken for damage.
constexpr auto kHeld = std::chrono::milliseconds(2500);

class CatalogueSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteToneBankFile(m_data / "mine.rtb", {MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Cold Lead", 120})});
    auto catalogue = Catalogue::Open(File(), &m_notice);
    catalogue->Sync(m_data.path());
    CatalogueQuery query;
    query.text = "Warm Pad";
    const auto pad = catalogue->Find(query);
    ASSERT_EQ(pad.size(), 1u);
    m_pad = pad.front().id;
    ASSERT_TRUE(catalogue->AddTags(m_pad, {"first"}));
  }
  fs::path File() const { return m_data / std::string(kCatalogueFileName); }
  fs::path Beside(const std::string& suffix) const { return m_data / (std::string(kCatalogueFileName) + suffix); }
  std::vector<std::string> TagsNow() {
    auto catalogue = Catalogue::Open(File(), &m_notice);
    return catalogue->Entry(m_pad).value_or(CatalogueEntry{}).tags;
  }

  ScratchFolder m_data;
  std::string m_notice;
  std::int64_t m_pad = 0;
};

TEST_F(CatalogueSharing, AWriterThatHoldsTheDatabaseIsWaitedFor) {
  // Another process writes: it holds the write lock for a while, then commits.
  SQLite::Database other(File().string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  std::atomic<bool> tagged{false};
  std::string notice;
  bool added = false;
  std::thread opener([&] {
    auto catalogue = Catalogue::Open(File(), &notice);
    catalogue->Sync(m_data.path());
    added = catalogue->AddTags(m_pad, {"second"});
    tagged = true;
  });
  std::this_thread::sleep_for(kHeld);
  const bool waited = !tagged.load();
  other.exec("COMMIT");
  opener.join();
  EXPECT_TRUE(waited) << "the tag went in while another connection held the write lock";
  EXPECT_TRUE(added);
  EXPECT_EQ(notice, "");
  EXPECT_FALSE(fs::exists(Beside(".damaged")));
  EXPECT_EQ(TagsNow(), (std::vector<std::string>{"first", "second"}));
}

// Spoils the closed catalogue file the way `how` says.
void Spoil(const fs::path& file, const std::string& how) {
  ByteString bytes = ReadBytes(file);
  if (how == "no database") {
    const std::string text = "this is no catalogue at all, but it is long enough to look like a file";
    bytes.assign(text.begin(), text.end());
  } else {
    // Damaged pages: everything after the first page overwritten.
    constexpr std::size_t kPage = 4096;
    ASSERT_GT(bytes.size(), 2 * kPage);
    for (std::size_t i = kPage; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
  }
  WriteBytes(file, bytes);
}

TEST_F(CatalogueSharing, ADamagedFileIsSetAsideBesideEarlierCopies) {
  const ByteString earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  WriteBytes(Beside(".damaged"), earlier);
  struct Case {
    const char* how;
    const char* keptAs;
  };
  for (const Case& c : {Case{"no database", ".damaged.1"}, Case{"damaged pages", ".damaged.2"}}) {
    SCOPED_TRACE(c.how);
    {
      // A catalogue with its write-ahead log, so the log must go aside with it.
      auto catalogue = Catalogue::Open(File(), &m_notice);
      catalogue->Sync(m_data.path());
    }
    Spoil(File(), c.how);
    const ByteString spoiled = ReadBytes(File());
    const ByteString wal{'w', 'a', 'l'};
    WriteBytes(Beside("-wal"), wal);

    auto catalogue = Catalogue::Open(File(), &m_notice);
    EXPECT_EQ(m_notice, "The catalogue could not be read and is rebuilt from the files; the old catalogue file is kept as " +
                            std::string(kCatalogueFileName) + c.keptAs + ".");
    EXPECT_EQ(ReadBytes(Beside(c.keptAs)), spoiled);
    EXPECT_EQ(ReadBytes(Beside(std::string(c.keptAs) + "-wal")), wal);
    EXPECT_EQ(ReadBytes(Beside(".damaged")), earlier) << "an earlier copy is never replaced";
    EXPECT_EQ(catalogue->Sync(m_data.path()).entriesAdded, 128);
  }
  EXPECT_TRUE(fs::exists(Beside(".damaged.1")));
}

TEST_F(CatalogueSharing, AnotherProgramsDatabaseIsLeftAlone) {
  const fs::path file = m_data / "other.db";
  {
    SQLite::Database other(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    other.exec("CREATE TABLE mine(x); INSERT INTO mine VALUES(1)");
  }
  const ByteString before = ReadBytes(file);
  std::string notice;
  auto catalogue = Catalogue::Open(file, &notice);
  ASSERT_TRUE(catalogue);
  EXPECT_THAT(notice, HasSubstr("is not a catalogue this program reads and is left as it is"));
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_FALSE(fs::exists(m_data / "other.db.damaged"));
  // The run goes on with a catalogue in memory.
  EXPECT_EQ(catalogue->Sync(m_data.path()).entriesAdded, 128);
}

}  // namespace
}  // namespace patchora
