#pragma once
// The catalogue of every sound on disk: an SQLite file in the data folder that indexes every
// tone, performance and drum kit of the RS files, .syx backups and library files, and every
// named multi-effect and arpeggio set of the MFX and arpeggio set files, in the data folder and
// in the folders the user added. Tags and favourites live here only; the RS files
// are never written. Indexing is incremental (a file whose size and time are unchanged is not
// read again), follows renamed files by their content, and a damaged catalogue file is set
// aside and rebuilt from the files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/SoundEntries.h"
#include "core/ByteString.h"

namespace SQLite {
class Database;
class Statement;
}

namespace patchora {

// The catalogue file's name inside the data folder.
inline constexpr std::string_view kCatalogueFileName = "catalogue.db";

struct CatalogueEntry {
  std::int64_t id = 0;
  SoundKind kind = SoundKind::Tone;
  std::string name;
  std::string category;
  std::string group;
  std::string file;  // the file's full path
  int position = 0;  // 1-based place among the file's sounds
  std::string place;
  std::string hash;
  bool favourite = false;
  std::int64_t added = 0;  // seconds since 1970 when the sound was first indexed
  std::vector<std::string> tags;
  double distance = 0;  // Similar only
};

struct CatalogueQuery {
  std::string text;  // part of the name, category, group, file name or a tag; any case; empty: all
  std::optional<SoundKind> kind;
  std::string tag;       // a tag the entry must carry (any case)
  std::string category;  // part of the category or its group
  std::string file;      // part of the file's path
  bool favouritesOnly = false;
  int limit = 0;  // 0: no limit
};

struct CatalogueSyncReport {
  int filesAdded = 0;
  int filesChanged = 0;
  int filesRemoved = 0;
  int filesRenamed = 0;
  int filesUnchanged = 0;
  int entriesAdded = 0;
  int entriesRemoved = 0;
};

// Called during an index run with files done and files to do; returns false to stop.
using CatalogueProgress = std::function<bool(int done, int total)>;

class Catalogue {
 public:
  // Opens (creating it when missing) the catalogue file, shared with other processes: while
  // another one writes it, it is waited for. A file SQLite reports damaged (or no database) is
  // moved aside with its journal files as catalogue.db.damaged, or .damaged.1, .2, ... when
  // earlier copies are there (they are kept), and a new one is made; `notice` then says so and
  // the next Sync rebuilds it from the files. A database that is not this program's catalogue
  // (another program's, a newer version's), a folder that cannot hold the file and a
  // catalogue kept busy past every wait leave the file alone: the catalogue is then kept in
  // memory for the run, and `notice` says why.
  static std::unique_ptr<Catalogue> Open(const std::filesystem::path& file, std::string* notice = nullptr);
  // A catalogue that lives in memory only (no data folder to keep it in).
  static std::unique_ptr<Catalogue> OpenInMemory();
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  const std::filesystem::path& File() const { return m_file; }

  // The folders indexed besides the data folder.
  std::vector<std::filesystem::path> Folders() const;
  bool AddFolder(const std::filesystem::path& folder);
  bool RemoveFolder(const std::filesystem::path& folder);
  // Makes the indexed folders these (a folder that does not exist is left out); true when the
  // list changed. The next Sync reads the new folders' files and drops the old ones'.
  bool FollowFolders(const std::vector<std::filesystem::path>& folders);

  // Brings the catalogue in line with the files under `dataFolder` and the added folders
  // (searched with their subfolders): new files are read, changed ones read again (their
  // sounds keep tags and favourites where the same sound or place is still there), renamed
  // files followed, vanished ones dropped.
  CatalogueSyncReport Sync(const std::filesystem::path& dataFolder, const CatalogueProgress& progress = {});
  // The same for one file (a file watcher's notice): read, read again or dropped.
  CatalogueSyncReport SyncFile(const std::filesystem::path& file);

  std::vector<CatalogueEntry> Find(const CatalogueQuery& query) const;
  // Groups of two or more entries with the same sound bytes (names aside), largest first.
  std::vector<std::vector<CatalogueEntry>> Duplicates() const;
  // The `count` entries of the same kind nearest to entry `id` (itself left out), nearest
  // first, each with its distance. Empty for an unknown id.
  std::vector<CatalogueEntry> Similar(std::int64_t id, int count) const;
  // The same for a sound given by its bytes (the edit buffer's), entry `except` left out;
  // empty when the bytes are not a whole sound of the kind.
  std::vector<CatalogueEntry> SimilarTo(SoundKind kind, std::span<const std::uint8_t> bytes, int count,
                                        std::int64_t except = 0) const;

  std::optional<CatalogueEntry> Entry(std::int64_t id) const;
  // The entry at 1-based `position` of a file (the path as indexed, or a path that names the
  // same file).
  std::optional<CatalogueEntry> EntryAt(const std::filesystem::path& file, int position) const;
  // The sound's bytes (SoundSize of its kind); empty for an unknown id.
  ByteString SoundBytes(std::int64_t id) const;
  std::size_t EntryCount() const;

  // Tags are trimmed, may not be empty or hold a comma or a control character; false when a
  // tag is refused or the entry is unknown (nothing is then changed).
  bool AddTags(std::int64_t id, const std::vector<std::string>& tags);
  bool RemoveTag(std::int64_t id, const std::string& tag);
  bool SetFavourite(std::int64_t id, bool favourite);
  // Every tag in use, sorted without regard to case.
  std::vector<std::string> AllTags() const;

  // A file found in the folders: its size and time of last change.
  struct FoundFile {
    std::uintmax_t size;
    std::int64_t mtime;
  };

 private:
  Catalogue(std::filesystem::path file, std::unique_ptr<SQLite::Database> db);
  void CreateSchema();
  // Sync's work on the files found, inside its write transaction.
  CatalogueSyncReport SyncFound(const std::map<std::string, FoundFile>& found, const CatalogueProgress& progress);
  // Indexes one file's bytes under an existing file row or a new one.
  void IndexFile(std::int64_t fileId, const std::filesystem::path& path, std::uintmax_t size, std::int64_t mtime,
                 const std::vector<CatalogueSound>& sounds, const std::string& contentHash, CatalogueSyncReport& report);
  static std::vector<CatalogueEntry> ReadEntries(SQLite::Statement& statement);

  std::filesystem::path m_file;
  std::unique_ptr<SQLite::Database> m_db;
};

// Makes the catalogue index the library folders of the data folder's settings; a settings
// file not written yet is first written from the catalogue's own folders. True when the
// catalogue's list changed.
bool FollowLibraryFolders(Catalogue& catalogue, const std::filesystem::path& dataFolder);

// Reads "FILE:ENTRY" as a path and a 1-based position; empty when there is no ":N" at the end.
std::optional<std::pair<std::filesystem::path, int>> ParseFileEntry(const std::string& text);

}  // namespace patchora
