/*
 * Tests the catalogue against a scratch data folder: sync counts, search by text, category, tag,
 * kind and file, tags and favourites that outlive reopening and reindexing, renamed, changed and
 * deleted files, extra folders and the library-folder setting, similarity ranking, duplicate
 * groups, rebuilding after damage, and parsing of a file and position. The fixture writes a tone
 * bank whose first four tones are named and the rest initial, plus a two-entry tone library, then
 * opens a catalogue file inside the folder. Each test syncs before it reads, since Open alone
 * indexes nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTestSupport.h"
#include "files/LibraryFolders.h"
#include "library/EntryLibraryFiles.h"

namespace patchora {
namespace {

namespace fs = std::filesystem;
using testing::MakeTone;
using testing::ToneShape;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;
using testing::WriteToneBankFile;

// A query built field by field.
struct Q : CatalogueQuery {
  // An empty text matches every entry; each setter returns *this so a query chains, as in
  // Q("copy").File("pads").
  explicit Q(std::string t = {}) { text = std::move(t); }
  Q& Kind(SoundKind k) { kind = k; return *this; }
  Q& Tag(std::string t) { tag = std::move(t); return *this; }
  Q& Category(std::string c) { category = std::move(c); return *this; }
  Q& File(std::string f) { file = std::move(f); return *this; }
  Q& Favourites() { favouritesOnly = true; return *this; }
  Q& Limit(int n) { limit = n; return *this; }
};

// Keeps the order Find returned, so comparisons check ordering as well as content.
std::vector<std::string> Names(const std::vector<CatalogueEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

// A data folder with one tone bank of four known tones and a tone library of two.
class CatalogueFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four named tones at places 1 to 4; every other place of the bank holds an initial tone,
    // which gives 128 bank entries in the totals below.
    WriteToneBankFile(m_data / "mine.rtb", {MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Bright Lead", 120}),
                                            MakeTone(ToneShape{"Dark Bass", 10, 11, 1, 52}),
                                            MakeTone(ToneShape{"Warm Keys", 70})});
    std::vector<ByteString> library{MakeTone(ToneShape{"Pad Copy"}), MakeTone(ToneShape{"Glass", 90})};
    WriteEntryFile(m_data / "pads.rtl", EntryKind::Tone, library, EntryFileFormat::Library, kDefaultDeviceId);
    // m_notice receives any message Open reports; a fresh folder leaves it empty.
    m_catalogue = Catalogue::Open(CatalogueFile(), &m_notice);
    ASSERT_TRUE(m_catalogue);
  }
  fs::path CatalogueFile() const { return m_data / std::string(kCatalogueFileName); }
  // Expects exactly one match; on a miss it returns an empty entry so the test goes on after the
  // failed expectation.
  CatalogueEntry Only(const std::string& name, const std::string& file) {
    const auto found = m_catalogue->Find(Q(name).File(file));
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? CatalogueEntry{} : found.front();
  }
  // Moves a file's time on so that a rewrite in the same instant is still seen as a change.
  void Touch(const fs::path& path) {
    // A rewrite within the same time step as the last sync would look unchanged; five seconds more
    // marks it as changed.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  }

  ScratchFolder m_data;
  std::string m_notice;
  std::unique_ptr<Catalogue> m_catalogue;
};

TEST_F(CatalogueFolder, IndexesEveryToneOfEveryFileOnce) {
  EXPECT_TRUE(m_notice.empty());
  const auto first = m_catalogue->Sync(m_data.path());
  EXPECT_EQ(first.filesAdded, 2);
  // 128 bank tones plus the 2 library entries.
  EXPECT_EQ(first.entriesAdded, 130);
  EXPECT_EQ(m_catalogue->EntryCount(), 130u);
  // Nothing changed: nothing is read again.
  const auto second = m_catalogue->Sync(m_data.path());
  EXPECT_EQ(second.filesUnchanged, 2);
  // The second sync finds both files unchanged and adds nothing.
  EXPECT_EQ(second.filesAdded + second.filesChanged + second.entriesAdded, 0);

  const auto pad = Only("Warm Pad", "mine.rtb");
  // Places and positions are one-based; a bank place reads "Tone" with three digits.
  EXPECT_EQ(pad.place, "Tone 001");
  EXPECT_EQ(pad.position, 1);
  EXPECT_EQ(pad.kind, SoundKind::Tone);
  EXPECT_GT(pad.added, 0);
  // The stored bytes are exactly the tone that was written.
  EXPECT_EQ(m_catalogue->SoundBytes(pad.id), MakeTone(ToneShape{"Warm Pad"}));
}

TEST_F(CatalogueFolder, SearchFindsByNameCategoryTagKindAndFile) {
  m_catalogue->Sync(m_data.path());
  const auto bass = Only("Dark Bass", "");
  ASSERT_TRUE(m_catalogue->AddTags(bass.id, {"dark", "Live Set"}));
  struct Case {
    const char* title;
    Q query;
    std::vector<std::string> names;
  };
  // Each case names the entries it must return, in order; an empty list means no match.
  const std::vector<Case> cases = {
      {"part of a name, any case, in name order", Q("warm"), {"Warm Keys", "Warm Pad"}},
      {"by category group", Q().Category("bass"), {"Dark Bass"}},
      {"a tag as text", Q("live s"), {"Dark Bass"}},
      {"a tag exactly, any case", Q().Tag("DARK"), {"Dark Bass"}},
      {"a part of a tag is no tag", Q().Tag("dar"), {}},
      {"by file", Q().File("pads.rtl"), {"Glass", "Pad Copy"}},
      {"the file's name as text", Q("ADS.RT"), {"Glass", "Pad Copy"}},
      {"text and file together", Q("copy").File("pads"), {"Pad Copy"}},
      {"text in another file", Q("copy").File("mine.rtb"), {}},
      {"by kind", Q("pad").Kind(SoundKind::Performance), {}},
      {"wildcards are plain text", Q("%"), {}},
      {"quotes are plain text", Q("' OR 1=1 --"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(Names(m_catalogue->Find(c.query)), c.names);
  }
  // Limit caps the result count even when more entries match.
  EXPECT_EQ(m_catalogue->Find(Q("Warm").Limit(1)).size(), 1u);
  EXPECT_EQ(m_catalogue->AllTags(), (std::vector<std::string>{"dark", "Live Set"}));
}

TEST_F(CatalogueFolder, TagsAndFavouritesSurviveReopenAndReindex) {
  m_catalogue->Sync(m_data.path());
  const auto keys = Only("Warm Keys", "mine.rtb");
  // " stage " is trimmed to a duplicate of "stage" and dropped; the kept tags come back sorted as
  // "soft", "stage".
  ASSERT_TRUE(m_catalogue->AddTags(keys.id, {"stage", " stage ", "soft"}));
  ASSERT_TRUE(m_catalogue->SetFavourite(keys.id, true));
  // A tag holding a comma, a blank tag and an unknown id are each refused with false.
  EXPECT_FALSE(m_catalogue->AddTags(keys.id, {"a,b"}));
  EXPECT_FALSE(m_catalogue->AddTags(keys.id, {"   "}));
  EXPECT_FALSE(m_catalogue->AddTags(999999, {"x"}));

  // Reopening from the file proves the tags were stored, not just held in memory.
  m_catalogue.reset();
  m_catalogue = Catalogue::Open(CatalogueFile(), &m_notice);
  EXPECT_TRUE(m_notice.empty());
  // The bank is saved again with the tone moved from place 4 to place 9 and place 4 given
  // to another tone: the tags follow the sound.
  std::vector<ByteString> tones{MakeTone(ToneShape{"Warm Pad"}), MakeTone(ToneShape{"Bright Lead", 120}),
                                MakeTone(ToneShape{"Dark Bass", 10, 11, 1, 52}),
                                MakeTone(ToneShape{"Newcomer", 33})};
  while (tones.size() < 8) tones.push_back(InitialTone());
  // Initial tones pad the list to eight, so "Warm Keys" becomes the ninth tone, place "Tone 009".
  tones.push_back(MakeTone(ToneShape{"Warm Keys", 70}));
  WriteToneBankFile(m_data / "mine.rtb", tones);
  Touch(m_data / "mine.rtb");
  const auto report = m_catalogue->Sync(m_data.path());
  EXPECT_EQ(report.filesChanged, 1);

  const auto moved = Only("Warm Keys", "mine.rtb");
  // The same id after the move: an entry is matched by its sound, not by its place.
  EXPECT_EQ(moved.id, keys.id);
  EXPECT_EQ(moved.place, "Tone 009");
  EXPECT_EQ(moved.tags, (std::vector<std::string>{"soft", "stage"}));
  EXPECT_TRUE(moved.favourite);
  // The time it was first added is kept across the reindex.
  EXPECT_EQ(moved.added, keys.added);
  // "Newcomer" takes place 4 but none of the tags that place once had.
  EXPECT_TRUE(Only("Newcomer", "mine.rtb").tags.empty());
  EXPECT_EQ(Names(m_catalogue->Find(Q().Favourites())), std::vector<std::string>{"Warm Keys"});
  // Tagging never writes the RS files.
  const ByteString fileAfter = ReadBytes(m_data / "mine.rtb");
  // Tags and favourites live only in the catalogue; the RS file's bytes stay the same.
  m_catalogue->AddTags(moved.id, {"more"});
  m_catalogue->SetFavourite(moved.id, false);
  EXPECT_EQ(ReadBytes(m_data / "mine.rtb"), fileAfter);
}

TEST_F(CatalogueFolder, FollowsRenamedChangedAndDeletedFiles) {
  m_catalogue->Sync(m_data.path());
  const auto glass = Only("Glass", "pads.rtl");
  m_catalogue->AddTags(glass.id, {"shiny"});

  fs::create_directories(m_data / "sub");
  // A move into a subfolder counts as a rename, not a removal, so the id and tags follow.
  fs::rename(m_data / "pads.rtl", m_data / "sub" / "renamed.rtl");
  auto report = m_catalogue->Sync(m_data.path());
  EXPECT_EQ(report.filesRenamed, 1);
  EXPECT_EQ(report.filesRemoved, 0);
  const auto followed = Only("Glass", "renamed.rtl");
  EXPECT_EQ(followed.id, glass.id);
  EXPECT_EQ(followed.tags, std::vector<std::string>{"shiny"});
  EXPECT_TRUE(m_catalogue->Find(Q().File("pads.rtl")).empty());

  // A changed library: one entry gone, one new.
  std::vector<ByteString> library{MakeTone(ToneShape{"Glass", 90}), MakeTone(ToneShape{"Fresh", 33})};
  WriteEntryFile(m_data / "sub" / "renamed.rtl", EntryKind::Tone, library, EntryFileFormat::Library, kDefaultDeviceId);
  Touch(m_data / "sub" / "renamed.rtl");
  // SyncFile indexes just this one file: "Pad Copy" leaves, "Fresh" arrives, and "Glass" is kept.
  report = m_catalogue->SyncFile(m_data / "sub" / "renamed.rtl");
  EXPECT_EQ(report.filesChanged, 1);
  EXPECT_EQ(report.entriesAdded, 1);
  EXPECT_EQ(report.entriesRemoved, 1);
  EXPECT_EQ(Names(m_catalogue->Find(Q().File("renamed.rtl"))), (std::vector<std::string>{"Fresh", "Glass"}));
  // Library places read "Entry"; "Glass" is now the first entry.
  EXPECT_EQ(Only("Glass", "renamed.rtl").place, "Entry 001");

  fs::remove(m_data / "mine.rtb");
  report = m_catalogue->Sync(m_data.path());
  EXPECT_EQ(report.filesRemoved, 1);
  // Only the two library entries are left after the bank file is removed.
  EXPECT_EQ(m_catalogue->EntryCount(), 2u);
  fs::remove(m_data / "sub" / "renamed.rtl");
  // Syncing a deleted path counts it as removed.
  EXPECT_EQ(m_catalogue->SyncFile(m_data / "sub" / "renamed.rtl").filesRemoved, 1);
  EXPECT_EQ(m_catalogue->EntryCount(), 0u);
}

TEST_F(CatalogueFolder, AddedFoldersAreIndexedAndDroppedWithTheirFolder) {
  ScratchFolder elsewhere;
  WriteToneBankFile(elsewhere / "backup.syx", {MakeTone(ToneShape{"Far Away"})});
  // A folder that does not exist is refused.
  EXPECT_FALSE(m_catalogue->AddFolder(elsewhere / "missing"));
  ASSERT_TRUE(m_catalogue->AddFolder(elsewhere.path()));
  m_catalogue->Sync(m_data.path());
  // A .syx file in an added folder is indexed too.
  EXPECT_EQ(Only("Far Away", "backup.syx").place, "Tone 001");
  ASSERT_TRUE(m_catalogue->RemoveFolder(elsewhere.path()));
  // After RemoveFolder the next Sync drops that folder's sounds.
  m_catalogue->Sync(m_data.path());
  EXPECT_TRUE(m_catalogue->Find(Q("Far Away")).empty());
}

TEST_F(CatalogueFolder, LibraryFoldersAreASettingTheCatalogueFollowsAndARebuildKeeps) {
  ScratchFolder elsewhere;
  WriteToneBankFile(elsewhere / "backup.syx", {MakeTone(ToneShape{"Far Away"})});
  // Written however the folder is named, listed once.
  ASSERT_TRUE(AddLibraryFolder(m_data.path(), elsewhere.path()));
  // The same folder with "." and a trailing separator is recognised and not listed twice.
  EXPECT_FALSE(AddLibraryFolder(m_data.path(), elsewhere.path() / "." / ""));
  EXPECT_EQ(ReadLibraryFolders(m_data.path()), std::vector<fs::path>{elsewhere.path()});
  // Returns true here because following the setting changed the catalogue's folders.
  EXPECT_TRUE(FollowLibraryFolders(*m_catalogue, m_data.path()));
  m_catalogue->Sync(m_data.path());
  EXPECT_EQ(Only("Far Away", "backup.syx").place, "Tone 001");

  // A damaged catalogue is rebuilt with the folders of the setting.
  m_catalogue.reset();
  {
    std::ofstream spoil(CatalogueFile(), std::ios::binary | std::ios::trunc);
    spoil << "this is no catalogue at all, but it is long enough to look like a file";
  }
  m_catalogue = Catalogue::Open(CatalogueFile(), &m_notice);
  ASSERT_TRUE(m_catalogue);
  // The rebuilt catalogue starts with no folders; following the setting restores them.
  EXPECT_TRUE(m_catalogue->Folders().empty());
  FollowLibraryFolders(*m_catalogue, m_data.path());
  m_catalogue->Sync(m_data.path());
  EXPECT_EQ(Only("Far Away", "backup.syx").place, "Tone 001");

  // Taken out of the setting: its sounds leave the catalogue.
  ASSERT_TRUE(RemoveLibraryFolder(m_data.path(), elsewhere.path()));
  EXPECT_FALSE(RemoveLibraryFolder(m_data.path(), elsewhere.path()));
  EXPECT_TRUE(FollowLibraryFolders(*m_catalogue, m_data.path()));
  // A second follow changes nothing and returns false.
  EXPECT_FALSE(FollowLibraryFolders(*m_catalogue, m_data.path())) << "nothing more to follow";
  m_catalogue->Sync(m_data.path());
  EXPECT_TRUE(m_catalogue->Find(Q("Far Away")).empty());
}

TEST_F(CatalogueFolder, FoldersOfACatalogueMadeBeforeTheSettingBecomeTheSetting) {
  ScratchFolder elsewhere;
  ASSERT_TRUE(m_catalogue->AddFolder(elsewhere.path()));
  // A catalogue whose folders predate the setting writes them into the setting, and the follow
  // returns false.
  EXPECT_FALSE(FollowLibraryFolders(*m_catalogue, m_data.path()));
  EXPECT_EQ(ReadLibraryFolders(m_data.path()), std::vector<fs::path>{elsewhere.path()});
  EXPECT_EQ(m_catalogue->Folders().size(), 1u);
}

TEST_F(CatalogueFolder, SimilarToBytesRanksEveryEntryOfTheKind) {
  m_catalogue->Sync(m_data.path());
  // Sounds not in the catalogue: a pad with cutoff 72 lies nearest "Warm Keys" (70), one with
  // cutoff 92 nearest "Glass" (90); nothing is left out.
  for (const auto& [cutoff, nearest] : {std::pair{72, "Warm Keys"}, std::pair{92, "Glass"}}) {
    // A limit of 200 is more than the 130 tones, so every tone is returned, ordered by
    // non-decreasing distance.
    const auto similar = m_catalogue->SimilarTo(SoundKind::Tone, MakeTone(ToneShape{"Not Indexed", cutoff}), 200);
    ASSERT_EQ(similar.size(), 130u);
    EXPECT_EQ(similar.front().name, nearest);
    for (std::size_t i = 1; i < similar.size(); ++i) EXPECT_GE(similar[i].distance, similar[i - 1].distance);
  }
  // No performances are indexed, so that kind gives nothing.
  EXPECT_TRUE(m_catalogue->SimilarTo(SoundKind::Performance, MakeTone(ToneShape{"Wrong Kind"}), 3).empty());
}

TEST_F(CatalogueFolder, DuplicatesAreTheSameBytesUnderAnyName) {
  m_catalogue->Sync(m_data.path());
  const auto groups = m_catalogue->Duplicates();
  // The 124 initial tones of the bank are one group; "Warm Pad" and "Pad Copy" another.
  ASSERT_EQ(groups.size(), 2u);
  // 124 initial tones are the 128 bank places less the 4 named ones; "Pad Copy" holds the same
  // bytes as "Warm Pad" under another name.
  EXPECT_EQ(groups[0].size(), 124u);
  EXPECT_EQ(Names(groups[1]), (std::vector<std::string>{"Pad Copy", "Warm Pad"}));
}

TEST_F(CatalogueFolder, SimilarGivesTheNearestOfTheSameKindWithDistances) {
  m_catalogue->Sync(m_data.path());
  const auto pad = Only("Warm Pad", "mine.rtb");
  // The entry itself is left out of its own neighbours.
  const auto similar = m_catalogue->Similar(pad.id, 4);
  ASSERT_EQ(similar.size(), 4u);
  // "Pad Copy" holds the same bytes; then cutoff 70, 90 and 120 against the pad's 64.
  EXPECT_EQ(Names(similar), (std::vector<std::string>{"Pad Copy", "Warm Keys", "Glass", "Bright Lead"}));
  // Identical bytes give a distance of exactly zero; after it, distances strictly increase.
  EXPECT_DOUBLE_EQ(similar[0].distance, 0.0);
  for (std::size_t i = 1; i < similar.size(); ++i) EXPECT_GT(similar[i].distance, similar[i - 1].distance);
  // An unknown id gives an empty result.
  EXPECT_TRUE(m_catalogue->Similar(123456, 3).empty());
}

TEST_F(CatalogueFolder, ADamagedCatalogueIsSetAsideAndRebuilt) {
  m_catalogue->Sync(m_data.path());
  m_catalogue.reset();
  {
    std::ofstream spoil(CatalogueFile(), std::ios::binary | std::ios::trunc);
    spoil << "this is no catalogue at all, but it is long enough to look like a file";
  }
  m_catalogue = Catalogue::Open(CatalogueFile(), &m_notice);
  ASSERT_TRUE(m_catalogue);
  EXPECT_NE(m_notice.find("rebuilt"), std::string::npos) << m_notice;
  // The damaged file is kept beside the new one under a ".damaged" suffix, and the new catalogue
  // is empty until it syncs.
  EXPECT_TRUE(fs::exists(m_data / (std::string(kCatalogueFileName) + ".damaged")));
  EXPECT_EQ(m_catalogue->EntryCount(), 0u);
  EXPECT_EQ(m_catalogue->Sync(m_data.path()).entriesAdded, 130);
  // After the rebuild "Glass" is again at library place 2.
  EXPECT_EQ(Only("Glass", "pads.rtl").place, "Entry 002");
}

TEST(CatalogueFileEntry, ReadsFileAndPosition) {
  // The position follows the last colon, so colons inside the file name stay in the path; a
  // missing, zero or non-numeric position, or an empty file name, is refused.
  const auto parsed = ParseFileEntry("banks/my:file.rtb:12");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->first, fs::path("banks/my:file.rtb"));
  EXPECT_EQ(parsed->second, 12);
  for (const char* bad : {"file.rtb", "file.rtb:", "file.rtb:0", "file.rtb:x1", ":3"})
    EXPECT_FALSE(ParseFileEntry(bad)) << bad;
}

}  // namespace
}  // namespace patchora
