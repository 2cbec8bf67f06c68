#pragma once
// Tags and favourite marks given from outside the Find window: the bank grids' row menus and
// the library windows mark a sound of a file on disk (a user bank file of the data folder, a
// saved library) in the catalogue. The sound is found by its file and place and recognised by
// its bytes, so a library changed since it was saved is not marked by mistake.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "catalogue/SoundEntries.h"
#include "core/ByteString.h"
#include "kit/MenuTable.h"

class QWidget;

namespace patchora {

struct AppState;

struct SoundOnDisk {
  std::filesystem::path file;
  int position = 0;  // 1-based place among the file's sounds
  SoundKind kind = SoundKind::Tone;
  ByteString bytes;  // the sound as the window holds it
};

// The rows "Favourite in Catalogue" and "Tag in Catalogue..." for the sound `where` names
// when the menu's command runs (empty: none, the rows say so).
std::vector<MenuItem> CatalogueMarkItems(AppState& state, QWidget* parent,
                                         std::function<std::optional<SoundOnDisk>()> where);

// What a mark did, to show: done, or why not.
struct MarkOutcome {
  bool done = false;
  QString text;
};
// Marks the sound: toggles its favourite mark, or adds `tags`.
MarkOutcome ToggleFavouriteOnDisk(const AppState& state, const SoundOnDisk& sound);
MarkOutcome TagOnDisk(const AppState& state, const SoundOnDisk& sound, const QStringList& tags);

}  // namespace patchora
