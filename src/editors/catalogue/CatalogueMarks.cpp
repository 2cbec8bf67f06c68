/*
 * Catalogue menu commands that mark a sound saved on disk as favourite or tag it. A command asks
 * `where` for the sound at click time. WithEntry checks the data folder and the sound's size, then
 * opens the catalogue file there. Locate finds the entry at the sound's file and position and
 * checks it by kind and hash, re-indexing that one file when the stored entry is stale. The mark
 * lambda then changes the entry and returns its outcome. Tell shows a failure in a message box,
 * and a success in the status bar for 4 seconds.
 */
#include "editors/catalogue/CatalogueMarks.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QWidget>

#include "app/AppState.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "editors/catalogue/FindWindow.h"

namespace patchora {

namespace {

const QString kNotKnown = QStringLiteral("The catalogue does not know this sound: save it to a file first.");

// The catalogue entry of the sound, the file read again when the catalogue holds another
// sound at its place (it changed since the last index run).
std::optional<CatalogueEntry> Locate(Catalogue& catalogue, const SoundOnDisk& sound) {
  // Example: the file was edited after the last index run, so its position now holds another
  // sound. The hash differs, SyncFile reads the file again, and the lookup is repeated. If the
  // hash still differs, the result is nullopt.
  const std::string hash = SoundHash(sound.kind, sound.bytes);
  const auto matches = [&](const std::optional<CatalogueEntry>& e) { return e && e->kind == sound.kind && e->hash == hash; };
  auto entry = catalogue.EntryAt(sound.file, sound.position);
  if (matches(entry)) return entry;
  catalogue.SyncFile(sound.file);
  entry = catalogue.EntryAt(sound.file, sound.position);
  return matches(entry) ? entry : std::nullopt;
}

// Runs `mark` on the sound's entry in the data folder's catalogue; what it says, or why not.
MarkOutcome WithEntry(const AppState& state, const SoundOnDisk& sound,
                      const std::function<MarkOutcome(Catalogue&, const CatalogueEntry&)>& mark) {
  if (state.dataFolder.isEmpty()) return {false, QStringLiteral("There is no data folder to keep the catalogue in.")};
  // A sound with no file, or whose byte count is not the full size of its kind, cannot match an
  // entry, so nothing is opened.
  if (sound.file.empty() || sound.bytes.size() != SoundSize(sound.kind)) return {false, kNotKnown};
  try {
    const auto folder = std::filesystem::path(state.dataFolder.toStdString());
    auto catalogue = Catalogue::Open(folder / std::string(kCatalogueFileName));
    const auto entry = Locate(*catalogue, sound);
    if (!entry) return {false, kNotKnown};
    return mark(*catalogue, *entry);
  } catch (const std::exception& e) {
    // Any exception from opening, syncing or marking ends here, and its text is shown after the
    // fixed prefix.
    return {false, QStringLiteral("The catalogue is busy: ") + QString::fromUtf8(e.what())};
  }
}

MainWindow* MainOf(QWidget* widget) {
  // The walk starts at the widget itself, then follows the parent chain up to the first
  // MainWindow.
  for (QObject* o = widget; o != nullptr; o = o->parent())
    if (auto* main = qobject_cast<MainWindow*>(o)) return main;
  return nullptr;
}

// Says what happened in the main window's status bar, and lets the Find window show it.
void Tell(QWidget* parent, const MarkOutcome& outcome) {
  MainWindow* main = MainOf(parent);
  if (!outcome.done) {
    QMessageBox::information(parent, QStringLiteral("Catalogue"), outcome.text);
    return;
  }
  if (main == nullptr) return;
  main->statusBar()->showMessage(outcome.text, 4000);
  // qobject_cast yields null unless a Find window is returned, so an open Find window refreshes
  // and otherwise nothing happens.
  if (auto* find = qobject_cast<FindWindow*>(main->builtEditorWindow(kFindWindow))) find->CatalogueChanged();
}

}  // namespace

MarkOutcome ToggleFavouriteOnDisk(const AppState& state, const SoundOnDisk& sound) {
  return WithEntry(state, sound, [](Catalogue& catalogue, const CatalogueEntry& entry) {
    // The text uses the value from before the toggle: an entry that was a favourite reads "no
    // longer a favourite".
    catalogue.SetFavourite(entry.id, !entry.favourite);
    return MarkOutcome{true, QStringLiteral("%1 is %2 favourite.")
                                 .arg(QString::fromStdString(entry.name),
                                      entry.favourite ? QStringLiteral("no longer a") : QStringLiteral("a"))};
  });
}

MarkOutcome TagOnDisk(const AppState& state, const SoundOnDisk& sound, const QStringList& tags) {
  return WithEntry(state, sound, [&](Catalogue& catalogue, const CatalogueEntry& entry) {
    std::vector<std::string> clean;
    QStringList shown;
    for (const QString& tag : tags)
      if (!tag.trimmed().isEmpty()) {
        clean.push_back(tag.trimmed().toStdString());
        shown << tag.trimmed();
      }
    // An all-blank list and a refused AddTags give the same message.
    if (clean.empty() || !catalogue.AddTags(entry.id, clean))
      return MarkOutcome{false, QStringLiteral("A tag may hold up to 64 characters and no comma.")};
    return MarkOutcome{true, QStringLiteral("%1 is tagged %2.").arg(QString::fromStdString(entry.name),
                                                                    shown.join(QStringLiteral(", ")))};
  });
}

std::vector<MenuItem> CatalogueMarkItems(AppState& state, QWidget* parent,
                                         std::function<std::optional<SoundOnDisk>()> where) {
  // The commands hold `state` by reference, so it must outlive the returned items. `parent` and
  // `where` are copied.
  return {{.text = QStringLiteral("Favourite in Catalogue"),
           .command =
               [&state, parent, where] {
                 const auto sound = where();
                 Tell(parent, sound ? ToggleFavouriteOnDisk(state, *sound) : MarkOutcome{false, kNotKnown});
               },
           .name = QStringLiteral("catalogueFavouriteAction")},
          {.text = QStringLiteral("Tag in Catalogue..."),
           .command =
               [&state, parent, where] {
                 const auto sound = where();
                 if (!sound) return Tell(parent, {false, kNotKnown});
                 bool ok = false;
                 const QString typed = QInputDialog::getText(parent, QStringLiteral("Tag in Catalogue"),
                                                             QStringLiteral("Tags, separated by commas:"),
                                                             QLineEdit::Normal, {}, &ok);
                 // Cancelling or typing only spaces does nothing and shows no message.
                 if (!ok || typed.trimmed().isEmpty()) return;
                 // SkipEmptyParts removes empty pieces such as the one in "a,,b". Pieces made only
                 // of spaces are removed later, in TagOnDisk.
                 Tell(parent, TagOnDisk(state, *sound, typed.split(QLatin1Char(','), Qt::SkipEmptyParts)));
               },
           .name = QStringLiteral("catalogueTagAction")}};
}

}  // namespace patchora
