/*
 * Keeps a SQLite catalogue of the sounds in the sound files under the data folder and the followed
 * library folders, shared with other processes that open the same file. Open checks the file
 * (integrity, schema version, foreign tables) and falls back to an in-memory database with a
 * notice when it cannot use it, moving a damaged file aside. Sync scans the folders, compares size
 * and modification time with the files table and re-reads changed files through IndexFile, which
 * keeps existing entry ids so tags and favourites survive. Writes go through WriteStep or
 * WhenFree, which try again while another process holds the database.
 */
#include "catalogue/Catalogue.h"

#include "files/LibraryFolders.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "catalogue/SoundDistance.h"
#include "core/AsciiCase.h"
#include "files/DataFileKinds.h"

namespace patchora {

namespace fs = std::filesystem;

namespace {

// Written into meta when the schema is made; OpenDatabase treats a catalogue with any other value
// as foreign.
constexpr std::string_view kSchemaVersion = "1";
// The catalogue is shared by the windowed program and the command line: a database another
// process writes is waited for, one statement up to kBusyTimeoutMs, a whole transaction tried
// again until kLongestWait has passed.
constexpr int kBusyTimeoutMs = 5000;
constexpr auto kLongestWait = std::chrono::seconds(60);
// The pause between two tries of a busy transaction.
constexpr auto kRetryPause = std::chrono::milliseconds(20);
// Longest tag in bytes, counted after the spaces around it are trimmed.
constexpr std::size_t kLongestTag = 64;
// Appended to the database's name for the copy a damaged file becomes.
constexpr std::string_view kDamagedSuffix = ".damaged";

// SQLite says the file is no database or a damaged one; nothing else is taken for damage.
bool IsDamage(const SQLite::Exception& e) {
  // Extended result codes keep the primary code in their low byte, so the mask makes the extended
  // variants of CORRUPT and NOTADB match as well.
  const int code = e.getErrorCode() & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// LOCKED is retried like BUSY.
bool IsBusy(const SQLite::Exception& e) {
  const int code = e.getErrorCode() & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The database passed SQLite's own check of its pages, but not ours: a newer catalogue or
// another program's database. It is left as it is.
struct ForeignDatabase : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The integrity check found damage SQLite did not report on opening.
struct DamagedDatabase : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `step` again while another process keeps the database busy, for kLongestWait at most.
template <class Step>
auto WhenFree(Step&& step) -> decltype(step()) {
  // The deadline is fixed before the first try; a busy failure after it is rethrown, so the wait
  // can exceed kLongestWait by one step and one pause.
  const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
  for (;;) {
    try {
      return step();
    } catch (const SQLite::Exception& e) {
      // Any error other than busy is rethrown at once.
      if (!IsBusy(e) || std::chrono::steady_clock::now() > giveUp) throw;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

// One write transaction, begun as a writer (BEGIN IMMEDIATE: it waits for another writer
// instead of failing when a read would have to become a write), tried again while busy.
template <class Step>
auto WriteStep(SQLite::Database& db, Step&& step) -> decltype(step()) {
  return WhenFree([&] {
    // When the step throws, the uncommitted Transaction rolls back as it is destroyed, so each
    // retry starts from the committed state.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    if constexpr (std::is_void_v<decltype(step())>) {
      step();
      transaction.commit();
    } else {
      auto result = step();
      transaction.commit();
      return result;
    }
  });
}

// Twelve columns in the order ReadEntries reads them; the last joins the entry's tags with commas
// and is NULL when it has none. Callers append a FROM clause using the aliases e and f.
constexpr const char* kEntryColumns =
    "e.id, e.kind, e.name, e.category, e.grp, f.path, e.position, e.place, e.hash, e.favourite, e.added, "
    "(SELECT group_concat(t.tag, ',') FROM tags t WHERE t.entry_id = e.id) ";

// Wall-clock seconds, stored as the date an entry was added.
std::int64_t Seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// File times as nanoseconds since the file clock's epoch; they are stored and compared for
// equality, never turned into a date.
std::int64_t TimeOf(fs::file_time_type t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The canonical form used as the key of folders and files; weakly_canonical resolves the part of
// the path that exists, and on an error the plain absolute path is used.
std::string PathKey(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) full = fs::absolute(path, ec);
  return full.lexically_normal().string();
}

// A LIKE pattern that finds `text` anywhere, its own % and _ taken literally.
std::string Contains(std::string_view text) {
  // Example: 50%_off becomes %50\%\_off%; the backslash is the escape character Find names in its
  // ESCAPE clauses.
  std::string pattern = "%";
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
    pattern += ch;
  }
  return pattern + "%";
}

std::optional<std::string> CleanTag(std::string_view tag) {
  while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
  while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  // Only spaces are trimmed; an empty tag or one longer than kLongestTag after trimming is
  // refused.
  if (tag.empty() || tag.size() > kLongestTag) return std::nullopt;
  // A comma is refused because the queries join tags with commas; control characters and DEL are
  // refused too.
  for (char ch : tag)
    if (ch == ',' || static_cast<unsigned char>(ch) < 32 || ch == 127) return std::nullopt;
  return std::string(tag);
}

// Splits the comma-joined tags column and sorts the pieces without regard to ASCII case, so "bass"
// comes before "Lead".
std::vector<std::string> SplitTags(const std::string& joined) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  while (start < joined.size()) {
    const std::size_t comma = joined.find(',', start);
    const std::size_t end = comma == std::string::npos ? joined.size() : comma;
    tags.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  std::sort(tags.begin(), tags.end(), [](const std::string& a, const std::string& b) {
    return LowerAscii(a) < LowerAscii(b);
  });
  return tags;
}

std::optional<ByteString> ReadWholeFile(const fs::path& path, std::uintmax_t size) {
  // No file the catalogue reads is larger than a few hundred entries of a buffer library.
  constexpr std::uintmax_t kLargestRead = 64u * 1024u * 1024u;
  // Files over 64 MiB are not read at all.
  if (size > kLargestRead) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ByteString bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // Shrinks to the bytes actually read, for a file that became shorter after it was scanned.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

using FoundFile = Catalogue::FoundFile;

// Walks root recursively, passing over folders it may not read; the catalogue database itself
// (skip) is never collected. A file whose size or time cannot be read is left out, and a file
// reached through two followed folders has one key, so it is counted once.
void ScanFolder(const fs::path& root, const std::string& skip, std::map<std::string, FoundFile>& found) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  // An error while iterating ends the walk, keeping what was found up to then.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || !IsCatalogueFile(it->path())) continue;
    const std::string key = PathKey(it->path());
    if (key == skip) continue;
    const auto size = it->file_size(fileError);
    const auto time = it->last_write_time(fileError);
    if (fileError) continue;
    found[key] = FoundFile{size, TimeOf(time)};
  }
}

std::unique_ptr<SQLite::Database> OpenDatabase(const fs::path& file) {
  auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db->setBusyTimeout(kBusyTimeoutMs);
  // Until the file has passed the checks, closing it leaves its write-ahead log as it is (no
  // checkpoint into a damaged file, no log deleted): a damaged file goes aside with its log.
  sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  {
    // quick_check yields the single row "ok" when it finds nothing wrong; any other first row
    // counts as damage.
    SQLite::Statement check(*db, "PRAGMA quick_check");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok") throw DamagedDatabase("damaged");
  }
  // A file with a meta table must carry exactly this schema version.
  if (db->tableExists("meta")) {
    SQLite::Statement version(*db, "SELECT value FROM meta WHERE key = 'schema'");
    if (!version.executeStep() || version.getColumn(0).getString() != kSchemaVersion)
      throw ForeignDatabase("unknown catalogue version");
  } else {
    // A file with tables of its own is not a catalogue.
    SQLite::Statement tables(*db, "SELECT count(*) FROM sqlite_master");
    // A file without any table is a new catalogue, which CreateSchema then fills.
    if (tables.executeStep() && tables.getColumn(0).getInt() != 0) throw ForeignDatabase("not a catalogue");
  }
  // Only a catalogue is made a write-ahead-log database.
  db->exec("PRAGMA journal_mode=WAL");
  db->exec("PRAGMA foreign_keys=ON");
  db->exec("PRAGMA synchronous=NORMAL");
  // Checkpointing on close is switched back on once the file has passed all checks.
  sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return db;
}

// The first free name beside `file` for a damaged copy: catalogue.db.damaged, then
// catalogue.db.damaged.1, .2, ...; an earlier copy is never replaced.
fs::path FreeAsideName(const fs::path& file) {
  std::error_code ec;
  // Example: with catalogue.db.damaged taken, n = 1 gives catalogue.db.damaged.1. A name counts as
  // taken when either it or its -wal file exists.
  for (int n = 0;; ++n) {
    fs::path aside = file;
    aside += std::string(kDamagedSuffix);
    if (n > 0) aside += "." + std::to_string(n);
    fs::path wal = aside;
    wal += "-wal";
    if (!fs::exists(aside, ec) && !fs::exists(wal, ec)) return aside;
  }
}

// Moves the damaged database aside with its journal files; the name it now has, or nothing
// when it could not be moved.
std::optional<fs::path> SetAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  std::error_code ec;
  // When the database itself cannot be renamed nothing is moved; the journal files follow
  // afterwards, and a journal that fails to move does not change the result.
  fs::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (std::string_view journal : {"-wal", "-shm"}) {
    fs::path side = file;
    side += std::string(journal);
    fs::path sideAside = aside;
    sideAside += std::string(journal);
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  return aside;
}

}  // namespace

// Splits "path:position" at its last colon, so a drive letter's colon stays in the path:
// C:\lib.bin:12 gives C:\lib.bin and 12. An empty path, no digits, a non-digit or a position of
// zero is refused; the bound is checked before each new digit, so the value stays below 1000010.
std::optional<std::pair<fs::path, int>> ParseFileEntry(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  int position = 0;
  for (std::size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || position > 100000) return std::nullopt;
    position = position * 10 + (text[i] - '0');
  }
  if (position < 1) return std::nullopt;
  return std::make_pair(fs::path(text.substr(0, colon)), position);
}

// Every catalogue, on disk or in memory, gets its schema before any other call.
Catalogue::Catalogue(fs::path file, std::unique_ptr<SQLite::Database> db) : m_file(std::move(file)), m_db(std::move(db)) {
  CreateSchema();
}

Catalogue::~Catalogue() = default;

std::unique_ptr<Catalogue> Catalogue::Open(const fs::path& file, std::string* notice) {
  // Every fallback keeps the file's path in m_file, so Sync still leaves that file out of its
  // scan.
  const auto inMemory = [&](const std::string& why) {
    if (notice != nullptr) *notice = why;
    auto catalogue = OpenInMemory();
    catalogue->m_file = file;
    return catalogue;
  };
  const auto open = [&file] {
    // Opening is retried while busy; after kLongestWait the busy error reaches the handlers below.
    return WhenFree([&file] { return std::unique_ptr<Catalogue>(new Catalogue(file, OpenDatabase(file))); });
  };
  const std::string unwritable = "The catalogue file cannot be written; the catalogue is kept in memory until the program ends.";
  try {
    // A DamagedDatabase and a SQLite CORRUPT or NOTADB error both fall through to setting the file
    // aside; every other failure goes to memory.
    return open();
  } catch (const DamagedDatabase&) {
  } catch (const ForeignDatabase&) {
    return inMemory("The catalogue file " + file.filename().string() +
                    " is not a catalogue this program reads and is left as it is; the catalogue is kept in memory"
                    " until the program ends.");
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e))
      return inMemory("The catalogue is kept busy by another program; it is kept in memory until the program ends.");
    if (!IsDamage(e)) return inMemory(unwritable);
  } catch (const std::exception&) {
    return inMemory(unwritable);
  }
  // SQLite reports the file damaged: set it aside (never deleted, nor an earlier copy) with
  // its journal files, and start anew.
  const auto aside = SetAside(file);
  // When the file cannot be moved aside nothing is deleted, and this run keeps the catalogue in
  // memory.
  if (!aside) return inMemory(unwritable);
  try {
    // The second open creates a new file in the old place; any failure now goes to memory.
    auto catalogue = open();
    if (notice != nullptr)
      *notice = "The catalogue could not be read and is rebuilt from the files; the old catalogue file is kept as " +
                aside->filename().string() + ".";
    return catalogue;
  } catch (const std::exception&) {
    // The folder cannot hold a catalogue: keep one in memory for this run.
    return inMemory(unwritable);
  }
}

// An in-memory catalogue gets no write-ahead log and an empty m_file.
std::unique_ptr<Catalogue> Catalogue::OpenInMemory() {
  auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db->exec("PRAGMA foreign_keys=ON");
  return std::unique_ptr<Catalogue>(new Catalogue({}, std::move(db)));
}

// meta's key is its primary key, so the count is 0 or 1; with the schema row present nothing is
// written and no writer lock is taken.
void Catalogue::CreateSchema() {
  // Made once: a catalogue that has its schema is not written on opening.
  if (m_db->tableExists("meta")) {
    SQLite::Statement version(*m_db, "SELECT count(*) FROM meta WHERE key = 'schema'");
    if (version.executeStep() && version.getColumn(0).getInt() == 1) return;
  }
  WriteStep(*m_db, [this] {
    m_db->exec(
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE IF NOT EXISTS folders(path TEXT PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS files(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, name TEXT NOT NULL,"
        " size INTEGER NOT NULL, mtime INTEGER NOT NULL, content_hash TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS entries(id INTEGER PRIMARY KEY,"
        " file_id INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE, position INTEGER NOT NULL,"
        " place TEXT NOT NULL, kind INTEGER NOT NULL, name TEXT NOT NULL, category TEXT NOT NULL, grp TEXT NOT NULL,"
        " hash TEXT NOT NULL, data BLOB NOT NULL, favourite INTEGER NOT NULL DEFAULT 0, added INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS entries_file ON entries(file_id, position);"
        "CREATE INDEX IF NOT EXISTS entries_hash ON entries(hash);"
        "CREATE INDEX IF NOT EXISTS entries_kind ON entries(kind);"
        "CREATE TABLE IF NOT EXISTS tags(entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,"
        " tag TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY(entry_id, tag));"
        "CREATE INDEX IF NOT EXISTS tags_tag ON tags(tag);");
    // INSERT OR IGNORE keeps a schema row another process already wrote.
    SQLite::Statement version(*m_db, "INSERT OR IGNORE INTO meta(key, value) VALUES('schema', ?)");
    version.bind(1, std::string(kSchemaVersion));
    version.exec();
  });
}

// Folders are returned sorted by their stored path strings.
std::vector<fs::path> Catalogue::Folders() const {
  std::vector<fs::path> folders;
  SQLite::Statement q(*m_db, "SELECT path FROM folders ORDER BY path");
  while (q.executeStep()) folders.emplace_back(q.getColumn(0).getString());
  return folders;
}

// Only an existing folder is added, under its canonical key; true only when a new row was
// inserted, false for a folder already followed.
bool Catalogue::AddFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  const std::string key = PathKey(folder);
  return WhenFree([&] {
    SQLite::Statement q(*m_db, "INSERT OR IGNORE INTO folders(path) VALUES(?)");
    q.bind(1, key);
    return q.exec() == 1;
  });
}

// Matches the canonical key, so any spelling of the same folder removes it; true only when a row
// was deleted.
bool Catalogue::RemoveFolder(const fs::path& folder) {
  const std::string key = PathKey(folder);
  return WhenFree([&] {
    SQLite::Statement q(*m_db, "DELETE FROM folders WHERE path = ?");
    q.bind(1, key);
    return q.exec() == 1;
  });
}

// Makes the followed folders equal the given list: each held folder whose key is not wanted is
// removed, then each given folder is added. The call stands left of || so it runs even after
// changed is true. A given path that is not a folder is not added.
bool Catalogue::FollowFolders(const std::vector<fs::path>& folders) {
  std::vector<std::string> wanted;
  for (const fs::path& folder : folders) wanted.push_back(PathKey(folder));
  bool changed = false;
  for (const fs::path& held : Folders())
    if (std::find(wanted.begin(), wanted.end(), PathKey(held)) == wanted.end()) changed = RemoveFolder(held) || changed;
  for (const fs::path& folder : folders) changed = AddFolder(folder) || changed;
  return changed;
}

// When the library-folders file does not exist yet and the catalogue follows folders, those
// folders are written as the setting before it is read back, so following the setting does not
// drop them.
bool FollowLibraryFolders(Catalogue& catalogue, const fs::path& dataFolder) {
  // A catalogue made before the folders were a setting: its folders become the setting.
  std::error_code ec;
  if (!fs::exists(dataFolder / kLibraryFoldersFileName, ec) && !catalogue.Folders().empty())
    WriteLibraryFolders(dataFolder, catalogue.Folders());
  return catalogue.FollowFolders(ReadLibraryFolders(dataFolder));
}

// Runs inside the caller's write transaction; fileId 0 means the caller found no row for this
// path.
void Catalogue::IndexFile(std::int64_t fileId, const fs::path& path, std::uintmax_t size, std::int64_t mtime,
                          const std::vector<CatalogueSound>& sounds, const std::string& contentHash,
                          CatalogueSyncReport& report) {
  const std::string key = path.string();
  if (fileId == 0) {
    // A file another process indexed meanwhile keeps its row (and its entries' tags).
    SQLite::Statement insert(*m_db,
                             "INSERT INTO files(path, name, size, mtime, content_hash) VALUES(?, ?, ?, ?, ?)"
                             " ON CONFLICT(path) DO UPDATE SET size = excluded.size, mtime = excluded.mtime,"
                             " content_hash = excluded.content_hash");
    insert.bind(1, key);
    insert.bind(2, path.filename().string());
    insert.bind(3, static_cast<std::int64_t>(size));
    insert.bind(4, mtime);
    insert.bind(5, contentHash);
    insert.exec();
    // The id is read back because the upsert may have updated another process's row instead of
    // inserting one.
    SQLite::Statement id(*m_db, "SELECT id FROM files WHERE path = ?");
    id.bind(1, key);
    if (!id.executeStep()) throw std::runtime_error("catalogue file row missing");
    fileId = id.getColumn(0).getInt64();
  } else {
    SQLite::Statement update(*m_db, "UPDATE files SET size = ?, mtime = ?, content_hash = ? WHERE id = ?");
    update.bind(1, static_cast<std::int64_t>(size));
    update.bind(2, mtime);
    update.bind(3, contentHash);
    update.bind(4, fileId);
    update.exec();
  }

  // The entries the file had: a sound that is still there (same bytes, names aside) keeps its
  // entry, and with it its tags, favourite and date; then a sound at the same place of the
  // same kind takes over the entry there.
  struct Old {
    std::int64_t id;
    int position;
    int kind;
    std::string hash;
    bool used = false;
  };
  std::vector<Old> old;
  {
    SQLite::Statement q(*m_db, "SELECT id, position, kind, hash FROM entries WHERE file_id = ?");
    q.bind(1, fileId);
    while (q.executeStep())
      old.push_back({q.getColumn(0).getInt64(), q.getColumn(1).getInt(), q.getColumn(2).getInt(), q.getColumn(3).getString()});
  }
  // target[s] is the old entry id sound s reuses, 0 when it gets a new entry.
  std::vector<std::int64_t> target(sounds.size(), 0);
  std::multimap<std::string, std::size_t> byHash;
  std::map<std::pair<int, int>, std::size_t> byPlace;
  for (std::size_t i = 0; i < old.size(); ++i) {
    byHash.emplace(old[i].hash, i);
    // Of several old entries at the same position and kind, byPlace keeps only the last one.
    byPlace[{old[i].position, old[i].kind}] = i;
  }
  // First pass, by hash: among unused old entries with the sound's hash, one at the same position
  // wins, else the first found. Example: old A at 3 and B at 7 share a hash; a sound with it at 7
  // takes B, and a second one at 3 then takes A.
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    auto [first, last] = byHash.equal_range(sounds[s].hash);
    std::optional<std::size_t> pick;
    for (auto it = first; it != last; ++it) {
      if (old[it->second].used) continue;
      if (!pick || old[it->second].position == sounds[s].position) pick = it->second;
    }
    if (pick) {
      old[*pick].used = true;
      target[s] = old[*pick].id;
    }
  }
  // Second pass, for sounds still without an entry: an unused old entry at the same position and
  // kind is taken, so an edited sound keeps its slot's tags, favourite and date.
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    if (target[s] != 0) continue;
    const auto it = byPlace.find({sounds[s].position, static_cast<int>(sounds[s].kind)});
    if (it != byPlace.end() && !old[it->second].used) {
      old[it->second].used = true;
      target[s] = old[it->second].id;
    }
  }
  // Old entries neither pass claimed are deleted, and their tags with them by cascade.
  SQLite::Statement remove(*m_db, "DELETE FROM entries WHERE id = ?");
  for (const auto& o : old) {
    if (o.used) continue;
    remove.bind(1, o.id);
    remove.exec();
    remove.reset();
    ++report.entriesRemoved;
  }
  SQLite::Statement update(*m_db,
                           "UPDATE entries SET position = ?, place = ?, kind = ?, name = ?, category = ?, grp = ?,"
                           " hash = ?, data = ? WHERE id = ?");
  SQLite::Statement insert(*m_db,
                           "INSERT INTO entries(position, place, kind, name, category, grp, hash, data, file_id, added)"
                           " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const std::int64_t now = Seconds();
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    const auto& sound = sounds[s];
    // A reused entry keeps its favourite and added date; only a new one gets the file id and now
    // as its date.
    SQLite::Statement& q = target[s] != 0 ? update : insert;
    q.bind(1, sound.position);
    q.bind(2, sound.place);
    q.bind(3, static_cast<int>(sound.kind));
    q.bind(4, sound.name);
    q.bind(5, sound.category);
    q.bind(6, sound.group);
    q.bind(7, sound.hash);
    q.bind(8, sound.bytes.data(), static_cast<int>(sound.bytes.size()));
    if (target[s] != 0) {
      q.bind(9, target[s]);
    } else {
      q.bind(9, fileId);
      q.bind(10, now);
      ++report.entriesAdded;
    }
    q.exec();
    q.reset();
  }
}

// The folder scan needs no database and runs before the write transaction begins; the catalogue's
// own file is left out.
CatalogueSyncReport Catalogue::Sync(const fs::path& dataFolder, const CatalogueProgress& progress) {
  std::map<std::string, FoundFile> found;
  const std::string self = PathKey(m_file);
  ScanFolder(dataFolder, self, found);
  for (const auto& folder : Folders()) ScanFolder(folder, self, found);
  // What the catalogue knows is read inside the write transaction, so that files another
  // process indexed meanwhile are known, not added a second time.
  return WriteStep(*m_db, [&] { return SyncFound(found, progress); });
}

// Runs inside the write transaction Sync opens; it only reads files found by the scan.
CatalogueSyncReport Catalogue::SyncFound(const std::map<std::string, FoundFile>& found,
                                         const CatalogueProgress& progress) {
  CatalogueSyncReport report;
  struct Known {
    std::int64_t id;
    std::uintmax_t size;
    std::int64_t mtime;
    std::string contentHash;
  };
  std::map<std::string, Known> known;
  {
    SQLite::Statement q(*m_db, "SELECT id, path, size, mtime, content_hash FROM files");
    while (q.executeStep())
      known[q.getColumn(1).getString()] = Known{q.getColumn(0).getInt64(), static_cast<std::uintmax_t>(q.getColumn(2).getInt64()),
                                                q.getColumn(3).getInt64(), q.getColumn(4).getString()};
  }
  std::vector<std::string> toRead;
  for (const auto& [path, file] : found) {
    const auto it = known.find(path);
    // A file whose size and modification time both match its row counts as unchanged and is not
    // read.
    if (it != known.end() && it->second.size == file.size && it->second.mtime == file.mtime) ++report.filesUnchanged;
    else toRead.push_back(path);
  }
  // Files that vanished, by their content: a new file with the same bytes is the same file
  // under another name.
  std::multimap<std::string, std::string> vanished;
  for (const auto& [path, k] : known)
    if (!found.count(path)) vanished.emplace(k.contentHash, path);

  int done = 0;
  for (const auto& path : toRead) {
    // The callback gets the count done and the total before each file; returning false stops
    // reading, and the work done so far is kept with the rest of the transaction.
    if (progress && !progress(done, static_cast<int>(toRead.size()))) break;
    ++done;
    const FoundFile& file = found.at(path);
    const auto bytes = ReadWholeFile(path, file.size);
    // A file that is too large or cannot be opened is skipped and its row left as it was.
    if (!bytes) continue;
    const std::string contentHash = ContentHash(*bytes);
    const auto it = known.find(path);
    if (it == known.end()) {
      // A new path whose content hash matches a vanished file takes over that file's row: path,
      // name, size and time change, its entries and tags stay, and it is no longer removed.
      const auto moved = vanished.find(contentHash);
      if (moved != vanished.end()) {
        SQLite::Statement rename(*m_db, "UPDATE files SET path = ?, name = ?, size = ?, mtime = ? WHERE id = ?");
        rename.bind(1, path);
        rename.bind(2, fs::path(path).filename().string());
        rename.bind(3, static_cast<std::int64_t>(file.size));
        rename.bind(4, file.mtime);
        rename.bind(5, known.at(moved->second).id);
        rename.exec();
        vanished.erase(moved);
        ++report.filesRenamed;
        continue;
      }
      ++report.filesAdded;
    } else {
      ++report.filesChanged;
    }
    IndexFile(it == known.end() ? 0 : it->second.id, path, file.size, file.mtime, ReadCatalogueSounds(path, *bytes),
              contentHash, report);
  }
  // The final count is reported once more, also after a stop.
  if (progress) progress(done, static_cast<int>(toRead.size()));
  SQLite::Statement remove(*m_db, "DELETE FROM files WHERE id = ?");
  // Files still vanished are deleted with their entries and tags by cascade.
  for (const auto& [hash, path] : vanished) {
    remove.bind(1, known.at(path).id);
    remove.exec();
    remove.reset();
    ++report.filesRemoved;
  }
  return report;
}

// Brings a single file's row up to date: removes it when the path is gone or no catalogue file,
// leaves it when size and time match, else indexes it again. It scans no folder, looks for no
// rename and indexes the file whether or not it lies in a followed folder.
CatalogueSyncReport Catalogue::SyncFile(const fs::path& file) {
  const std::string path = PathKey(file);
  return WriteStep(*m_db, [&] {
    CatalogueSyncReport report;
    std::optional<std::int64_t> id;
    std::uintmax_t knownSize = 0;
    std::int64_t knownTime = 0;
    {
      SQLite::Statement q(*m_db, "SELECT id, size, mtime FROM files WHERE path = ?");
      q.bind(1, path);
      if (q.executeStep()) {
        id = q.getColumn(0).getInt64();
        knownSize = static_cast<std::uintmax_t>(q.getColumn(1).getInt64());
        knownTime = q.getColumn(2).getInt64();
      }
    }
    std::error_code ec;
    const bool exists = fs::is_regular_file(file, ec) && IsCatalogueFile(file);
    if (!exists) {
      if (id) {
        SQLite::Statement remove(*m_db, "DELETE FROM files WHERE id = ?");
        remove.bind(1, *id);
        remove.exec();
        ++report.filesRemoved;
      }
    } else {
      const auto size = fs::file_size(file, ec);
      const auto time = TimeOf(fs::last_write_time(file, ec));
      // An error reading size or time leaves bytes empty, so nothing is indexed.
      const auto bytes = ec ? std::nullopt : ReadWholeFile(file, size);
      if (id && knownSize == size && knownTime == time) {
        ++report.filesUnchanged;
      } else if (bytes) {
        // A file that cannot be read is counted in no field of the report.
        ++(id ? report.filesChanged : report.filesAdded);
        IndexFile(id.value_or(0), path, size, time, ReadCatalogueSounds(path, *bytes), ContentHash(*bytes), report);
      }
    }
    return report;
  });
}

std::vector<CatalogueEntry> Catalogue::ReadEntries(SQLite::Statement& q) {
  std::vector<CatalogueEntry> out;
  while (q.executeStep()) {
    CatalogueEntry e;
    e.id = q.getColumn(0).getInt64();
    e.kind = static_cast<SoundKind>(q.getColumn(1).getInt());
    e.name = q.getColumn(2).getString();
    e.category = q.getColumn(3).getString();
    e.group = q.getColumn(4).getString();
    e.file = q.getColumn(5).getString();
    e.position = q.getColumn(6).getInt();
    e.place = q.getColumn(7).getString();
    e.hash = q.getColumn(8).getString();
    e.favourite = q.getColumn(9).getInt() != 0;
    e.added = q.getColumn(10).getInt64();
    // A NULL tags column means the entry has no tags.
    if (!q.getColumn(11).isNull()) e.tags = SplitTags(q.getColumn(11).getString());
    out.push_back(std::move(e));
  }
  return out;
}

// Each filter is switched off by its empty or sentinel value: empty text, kind -1, empty tag,
// category or file, favourites 0. Text matches anywhere in name, category, group, file name or any
// tag; tag must equal one tag, compared by the column's NOCASE; category matches category or
// group; file matches anywhere in the full path.
std::vector<CatalogueEntry> Catalogue::Find(const CatalogueQuery& query) const {
  SQLite::Statement q(*m_db,
                      std::string("SELECT ") + kEntryColumns +
                          "FROM entries e JOIN files f ON f.id = e.file_id WHERE"
                          " (:text = '' OR e.name LIKE :like ESCAPE '\\' OR e.category LIKE :like ESCAPE '\\'"
                          "  OR e.grp LIKE :like ESCAPE '\\' OR f.name LIKE :like ESCAPE '\\'"
                          "  OR EXISTS (SELECT 1 FROM tags t WHERE t.entry_id = e.id AND t.tag LIKE :like ESCAPE '\\'))"
                          " AND (:kind < 0 OR e.kind = :kind)"
                          " AND (:tag = '' OR EXISTS (SELECT 1 FROM tags t WHERE t.entry_id = e.id AND t.tag = :tag))"
                          " AND (:category = '' OR e.category LIKE :categoryLike ESCAPE '\\'"
                          "  OR e.grp LIKE :categoryLike ESCAPE '\\')"
                          " AND (:file = '' OR f.path LIKE :fileLike ESCAPE '\\')"
                          " AND (:favourites = 0 OR e.favourite = 1)"
                          " ORDER BY e.name COLLATE NOCASE, f.path, e.position LIMIT :limit");
  q.bind(":text", query.text);
  q.bind(":like", Contains(query.text));
  q.bind(":kind", query.kind ? static_cast<int>(*query.kind) : -1);
  q.bind(":tag", query.tag);
  q.bind(":category", query.category);
  q.bind(":categoryLike", Contains(query.category));
  q.bind(":file", query.file);
  q.bind(":fileLike", Contains(query.file));
  q.bind(":favourites", query.favouritesOnly ? 1 : 0);
  // SQLite takes a negative LIMIT as no limit, so a limit of zero or less returns every match.
  q.bind(":limit", query.limit > 0 ? query.limit : -1);
  return ReadEntries(q);
}

// Entries whose hash occurs more than once, grouped by hash; rows arrive sorted by hash, so a new
// group starts where the hash changes. Groups are then ordered largest first, ties by the first
// entry's name without ASCII case.
std::vector<std::vector<CatalogueEntry>> Catalogue::Duplicates() const {
  SQLite::Statement q(*m_db, std::string("SELECT ") + kEntryColumns +
                                 "FROM entries e JOIN files f ON f.id = e.file_id WHERE e.hash IN"
                                 " (SELECT hash FROM entries GROUP BY hash HAVING count(*) > 1)"
                                 " ORDER BY e.hash, e.name COLLATE NOCASE, f.path, e.position");
  std::vector<std::vector<CatalogueEntry>> groups;
  for (auto& e : ReadEntries(q)) {
    if (groups.empty() || groups.back().front().hash != e.hash) groups.emplace_back();
    groups.back().push_back(std::move(e));
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return LowerAscii(a.front().name) < LowerAscii(b.front().name);
  });
  return groups;
}

std::vector<CatalogueEntry> Catalogue::Similar(std::int64_t id, int count) const {
  const auto self = Entry(id);
  if (!self) return {};
  // The entry itself is passed as except, so it never appears among its own neighbours.
  return SimilarTo(self->kind, SoundBytes(id), count, id);
}

std::vector<CatalogueEntry> Catalogue::SimilarTo(SoundKind kind, std::span<const std::uint8_t> bytes, int count,
                                                 std::int64_t except) const {
  // A count of zero or less, or bytes of the wrong size for the kind, gives no result.
  if (count <= 0 || bytes.size() != SoundSize(kind)) return {};
  std::vector<std::pair<double, std::int64_t>> scored;
  // Every entry of the same kind other than except is scored against the given bytes.
  SQLite::Statement q(*m_db, "SELECT id, data FROM entries WHERE kind = ? AND id <> ?");
  q.bind(1, static_cast<int>(kind));
  q.bind(2, except);
  while (q.executeStep()) {
    const auto column = q.getColumn(1);
    const auto* data = static_cast<const std::uint8_t*>(column.getBlob());
    const std::span<const std::uint8_t> other(data, static_cast<std::size_t>(column.getBytes()));
    scored.emplace_back(SoundDistance(kind, bytes, other), q.getColumn(0).getInt64());
  }
  // Only the best count pairs are sorted, smallest distance first; pairs compare by distance, then
  // by id.
  const std::size_t keep = std::min(scored.size(), static_cast<std::size_t>(count));
  std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(keep), scored.end());
  std::vector<CatalogueEntry> out;
  for (std::size_t i = 0; i < keep; ++i) {
    auto e = Entry(scored[i].second);
    // An id Entry cannot find is left out, so fewer than count entries may come back.
    if (!e) continue;
    e->distance = scored[i].first;
    out.push_back(std::move(*e));
  }
  return out;
}

std::optional<CatalogueEntry> Catalogue::Entry(std::int64_t id) const {
  SQLite::Statement q(*m_db, std::string("SELECT ") + kEntryColumns +
                                 "FROM entries e JOIN files f ON f.id = e.file_id WHERE e.id = ?");
  q.bind(1, id);
  auto entries = ReadEntries(q);
  if (entries.empty()) return std::nullopt;
  return std::move(entries.front());
}

std::optional<CatalogueEntry> Catalogue::EntryAt(const fs::path& file, int position) const {
  SQLite::Statement q(*m_db, std::string("SELECT ") + kEntryColumns +
                                 "FROM entries e JOIN files f ON f.id = e.file_id WHERE f.path = ? AND e.position = ?");
  // The file is looked up by its canonical key, as stored by the sync.
  q.bind(1, PathKey(file));
  q.bind(2, position);
  auto entries = ReadEntries(q);
  if (entries.empty()) return std::nullopt;
  return std::move(entries.front());
}

ByteString Catalogue::SoundBytes(std::int64_t id) const {
  SQLite::Statement q(*m_db, "SELECT data FROM entries WHERE id = ?");
  q.bind(1, id);
  // An unknown id gives empty bytes.
  if (!q.executeStep()) return {};
  const auto column = q.getColumn(0);
  const auto* data = static_cast<const std::uint8_t*>(column.getBlob());
  return ByteString(data, data + column.getBytes());
}

std::size_t Catalogue::EntryCount() const {
  SQLite::Statement q(*m_db, "SELECT count(*) FROM entries");
  q.executeStep();
  return static_cast<std::size_t>(q.getColumn(0).getInt64());
}

// All tags must pass CleanTag or none is added, and an empty list is refused. Tags the entry
// already has, compared by NOCASE, are ignored; an unknown id gives false.
bool Catalogue::AddTags(std::int64_t id, const std::vector<std::string>& tags) {
  std::vector<std::string> clean;
  for (const auto& tag : tags) {
    const auto c = CleanTag(tag);
    if (!c) return false;
    clean.push_back(*c);
  }
  if (clean.empty()) return false;
  return WriteStep(*m_db, [&] {
    if (!Entry(id)) return false;
    SQLite::Statement q(*m_db, "INSERT OR IGNORE INTO tags(entry_id, tag) VALUES(?, ?)");
    for (const auto& tag : clean) {
      q.bind(1, id);
      q.bind(2, tag);
      q.exec();
      q.reset();
    }
    return true;
  });
}

// The tag is cleaned as on adding and matched by NOCASE; true only when a row was deleted.
bool Catalogue::RemoveTag(std::int64_t id, const std::string& tag) {
  const auto c = CleanTag(tag);
  if (!c) return false;
  return WhenFree([&] {
    SQLite::Statement q(*m_db, "DELETE FROM tags WHERE entry_id = ? AND tag = ?");
    q.bind(1, id);
    q.bind(2, *c);
    return q.exec() == 1;
  });
}

// SQLite counts a matched row as changed even when its value stays the same, so the result is true
// exactly when the entry exists.
bool Catalogue::SetFavourite(std::int64_t id, bool favourite) {
  return WhenFree([&] {
    SQLite::Statement q(*m_db, "UPDATE entries SET favourite = ? WHERE id = ?");
    q.bind(1, favourite ? 1 : 0);
    q.bind(2, id);
    return q.exec() == 1;
  });
}

std::vector<std::string> Catalogue::AllTags() const {
  // DISTINCT uses the column's NOCASE collation, so tags that differ only in ASCII case are listed
  // once.
  SQLite::Statement q(*m_db, "SELECT DISTINCT tag FROM tags ORDER BY tag COLLATE NOCASE");
  std::vector<std::string> tags;
  while (q.executeStep()) tags.push_back(q.getColumn(0).getString());
  return tags;
}

}  // namespace patchora
