#include "app/EditorTable.h"

#include "app/MainWindow.h"

namespace patchora {

std::vector<EditorEntry> EditorTable() {
  const QStringList all{kToneEditor, kPerformanceEditor, kDrumKitEditor, kPartEditor, kToneSelector, kToneOverview};
  const auto others = [&](std::initializer_list<QString> shown) {
    QStringList hidden = all;
    for (const QString& id : shown) hidden.removeAll(id);
    return hidden;
  };
  std::vector<EditorEntry> rows;
  rows.push_back({kSystemEditor, QStringLiteral("RS - System"), QStringLiteral("System"), QKeySequence(Qt::Key_F8),
                  QStringLiteral("SYSTEM"), QStringLiteral("Display System Settings"), kModeSystem, {}, false, false, -1});
  rows.push_back({kToneOverview, QStringLiteral("Tones"), QStringLiteral("Tones"), QKeySequence(Qt::Key_F6),
                  QStringLiteral("TONES"), QStringLiteral("Display Tones"), kModeToneOverview, others({kToneOverview}),
                  true, false, -1});
  rows.push_back({kPerformanceEditor, QStringLiteral("Performance"), QStringLiteral("Performance"),
                  QKeySequence(Qt::Key_F5), QStringLiteral("PERF"), QStringLiteral("Display Performance"),
                  kModePerformance, others({kPerformanceEditor}), true, false, kMfxTargetPerformance});
  rows.push_back({kDrumKitEditor, QStringLiteral("Drum Kit"), QStringLiteral("Drums"), QKeySequence(Qt::Key_F7),
                  QStringLiteral("DRUMS"), QStringLiteral("Display Drum Kits"), kModeDrumKit, others({kDrumKitEditor}),
                  true, true, kMfxTargetDrumKit});
  // The tone editor is shown by choosing a tone part; it keeps the tone overview beside it.
  // It has no View menu entry: the other editors' menus reach its mode and show the
  // overview's key for it.
  rows.push_back({kToneEditor, QStringLiteral("Tones"), {}, QKeySequence(Qt::Key_F6), {}, {}, kModeTone,
                  others({kToneEditor, kToneOverview}), true, false, kMfxTargetTone});
  rows.push_back({kPartEditor, QStringLiteral("Parts"), {}, {}, {}, {}, -1, {}, false, false, -1});
  rows.push_back({kToneSelector, QStringLiteral("Part"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // Opened from the performance editor's arpeggio labels, and from the View menu.
  rows.push_back({kArpeggiator, QStringLiteral("Arpeggiator"), QStringLiteral("Arpeggiator"), {}, {}, {},
                  kModeArpeggiator, {}, false, false, -1});
  // Opened from the File menus' "Patch Viewer" entries and the libraries, not by a mode.
  rows.push_back({kPatchViewer, QStringLiteral("Patch View"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // Opened from the Edit menu ("Compare..."), the editors' menus and the bank grids' row menus.
  rows.push_back({kCompareEditor, QStringLiteral("Compare"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // Opened from the drum kit editor's File menu.
  rows.push_back({kDrumMapEditor, QStringLiteral("Cubase Drum Map Editor"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // The multi-effects window has no mode: the owners' editors open it for their effect; until
  // they do, the View menu shows it for the owner of the current mode.
  rows.push_back({kMfxEditor, QStringLiteral("Multi-Effects"), QStringLiteral("Multi-Effects"), {}, {}, {}, -1, {},
                  false, false, -1});
  rows.push_back({kMixerPanel, QStringLiteral("Mixer"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // Librarian windows: opened from their menu entries, no mode of their own.
  rows.push_back({kBufferLibrary, kBufferLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1});
  rows.push_back({kPerformanceLibrary, kPerformanceLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1});
  rows.push_back({kToneLibrary, kToneLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1});
  rows.push_back({kFindWindow, QStringLiteral("Find"), QStringLiteral("Find Sounds"), QKeySequence(Qt::CTRL | Qt::Key_F),
                  {}, {}, -1, {}, false, false, -1});
  rows.push_back({kMidiMonitor, QStringLiteral("MIDI Monitor"), QStringLiteral("MIDI Monitor"), {}, {}, {}, -1, {},
                  false, false, -1});
  // Opened from the Settings menu.
  rows.push_back({kLibraryFolders, QStringLiteral("Library Folders"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // Opened from the File menu.
  rows.push_back({kSyncEditor, QStringLiteral("Sync with Instrument"), {}, {}, {}, {}, -1, {}, false, false, -1});
  // The sounds the editors edit, for their Mutate, Morph and Compare A/B entries.
  const struct {
    const QString& id;
    MutateSound sound;
  } sounds[] = {{kToneEditor, MutateSound::Tone},
                {kPerformanceEditor, MutateSound::Performance},
                {kDrumKitEditor, MutateSound::DrumKit},
                {kArpeggiator, MutateSound::Arpeggio},
                {kMfxEditor, MutateSound::Mfx}};
  for (const auto& s : sounds)
    for (EditorEntry& row : rows)
      if (row.id == s.id) row.sound = s.sound;
  // The manual's page for each window.
  const struct {
    const QString& id;
    const char* page;
  } pages[] = {{kToneEditor, "tones.md"},          {kToneOverview, "tones.md"},
               {kToneSelector, "tones.md"},        {kPerformanceEditor, "performance.md"},
               {kPartEditor, "performance.md"},    {kMixerPanel, "performance.md"},
               {kArpeggiator, "performance.md"},   {kMfxEditor, "performance.md"},
               {kDrumKitEditor, "drum-kits.md"},   {kDrumMapEditor, "drum-kits.md"},
               {kPatchViewer, "patch-viewer.md"},  {kCompareEditor, "compare.md"},
               {kBufferLibrary, "librarian.md"},   {kPerformanceLibrary, "librarian.md"},
               {kToneLibrary, "librarian.md"},     {kFindWindow, "find.md"},
               {kMidiMonitor, "midi-monitor.md"}};
  for (const auto& p : pages)
    for (EditorEntry& row : rows)
      if (row.id == p.id) row.helpPage = QString::fromLatin1(p.page);
  return rows;
}

}  // namespace patchora
