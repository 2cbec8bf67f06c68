// The catalogue's commands: find, tag, similar and duplicates. Each brings the catalogue of
// the data folder up to date before it answers.
#include <cstdio>
#include <memory>

#include "catalogue/Catalogue.h"
#include "cli/CommandContext.h"
#include "cli/OutputText.h"

namespace patchora::cli {

namespace {

namespace fs = std::filesystem;

// Opening prints any notice from Catalogue::Open as a note. Sync then runs against the data
// folder, after FollowLibraryFolders and before any query.
std::unique_ptr<Catalogue> OpenCatalogue(CommandContext& c) {
  const fs::path& folder = DataFolder(c);
  std::string notice;
  auto catalogue = Catalogue::Open(folder / std::string(kCatalogueFileName), &notice);
  if (!notice.empty()) c.io.err << "patchora-cli: note: " << notice << '\n';
  FollowLibraryFolders(*catalogue, folder);
  catalogue->Sync(folder);
  return catalogue;
}

std::string JoinTags(const std::vector<std::string>& tags) {
  std::string text;
  // Commas go between tags only, so an empty list gives an empty text.
  for (const auto& tag : tags) text += (text.empty() ? "" : ",") + tag;
  return text;
}

// FILE:ENTRY (the file's name escaped), kind, name, category, tags, "*" for a favourite.
void PrintEntry(std::ostream& out, const CatalogueEntry& e) {
  out << EscapedName(e.file) << ':' << e.position << '\t' << SoundKindName(e.kind) << '\t' << e.name << '\t' << e.category << '\t'
      << JoinTags(e.tags) << '\t' << (e.favourite ? "*" : "") << '\n';
}

// The entry FILE:ENTRY names: FILE as given, else inside the data folder.
CatalogueEntry EntryOf(CommandContext& c, const Catalogue& catalogue, const std::string& text) {
  const auto parsed = ParseFileEntry(text);
  if (!parsed) throw UsageError("give a sound as FILE:ENTRY, for example banks.rtb:5");
  std::error_code ec;
  fs::path file = parsed->first;
  // A path that does not exist as given is tried again under the data folder, but only when it is
  // relative. The error still names the path as the user typed it.
  if (!fs::exists(file, ec) && file.is_relative()) file = DataFolder(c) / file;
  if (!fs::exists(file, ec)) throw CommandError("no file " + parsed->first.string());
  const auto entry = catalogue.EntryAt(file, parsed->second);
  if (!entry) throw CommandError(parsed->first.string() + " holds no sound " + std::to_string(parsed->second));
  return *entry;
}

}  // namespace

int RunFind(CommandContext& c) {
  // Zero or one query word; with none, query.text stays unset.
  if (c.options.args.size() > 1) throw UsageError("find takes one QUERY (quote words that belong together)");
  auto catalogue = OpenCatalogue(c);
  CatalogueQuery query;
  if (!c.options.args.empty()) query.text = c.options.args.front();
  if (!c.options.kind.empty()) {
    SoundKind kind{};
    // The kind text was already limited to five words by the option parser; the result of
    // ParseSoundKind is not checked here.
    ParseSoundKind(c.options.kind, kind);
    query.kind = kind;
  }
  query.tag = c.options.tag;
  query.favouritesOnly = c.options.favourites;
  const auto found = catalogue->Find(query);
  for (const auto& e : found) PrintEntry(c.io.out, e);
  // An empty result prints a note and gives exit code 1, so scripts can test for a match.
  if (found.empty()) c.io.err << "patchora-cli: no sound found\n";
  return found.empty() ? kExitFailure : kExitOk;
}

int RunTag(CommandContext& c) {
  if (c.options.args.size() < 2) throw UsageError("tag takes FILE:ENTRY and one tag or more");
  auto catalogue = OpenCatalogue(c);
  const CatalogueEntry entry = EntryOf(c, *catalogue, c.options.args.front());
  const std::vector<std::string> tags(c.options.args.begin() + 1, c.options.args.end());
  if (!catalogue->AddTags(entry.id, tags))
    throw CommandError("a tag may not be empty, longer than 64 characters or hold a comma");
  // Re-reads the entry by id so the printed line shows the tags just added.
  PrintEntry(c.io.out, *catalogue->Entry(entry.id));
  return kExitOk;
}

int RunSimilar(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("similar takes one FILE:ENTRY");
  auto catalogue = OpenCatalogue(c);
  const CatalogueEntry entry = EntryOf(c, *catalogue, c.options.args.front());
  for (const auto& e : catalogue->Similar(entry.id, c.options.count)) {
    char distance[16];
    // Each distance is printed with four decimals and a tab before the entry's line; the number of
    // lines comes from --count, 10 by default.
    std::snprintf(distance, sizeof distance, "%.4f", e.distance);
    c.io.out << distance << '\t';
    PrintEntry(c.io.out, e);
  }
  return kExitOk;
}

int RunDuplicates(CommandContext& c) {
  if (!c.options.args.empty()) throw UsageError("duplicates takes no words");
  auto catalogue = OpenCatalogue(c);
  bool first = true;
  for (const auto& group : catalogue->Duplicates()) {
    // Groups are separated by one blank line, with none before the first or after the last.
    if (!first) c.io.out << '\n';
    first = false;
    for (const auto& e : group) PrintEntry(c.io.out, e);
  }
  return kExitOk;
}

}  // namespace patchora::cli
