#include "app/EditorTable.h"

#include "app/MainWindow.h"
#include "editors/BufferLibraryWindow.h"
#include "editors/EntryLibraryWindow.h"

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
                  QStringLiteral("SYSTEM"), QStringLiteral("Display System Settings"), kModeSystem, {}, false, false, -1,
                  {}});
  rows.push_back({kToneOverview, QStringLiteral("Tones"), QStringLiteral("Tones"), QKeySequence(Qt::Key_F6),
                  QStringLiteral("TONES"), QStringLiteral("Display Tones"), kModeToneOverview, others({kToneOverview}),
                  true, false, -1, {}});
  rows.push_back({kPerformanceEditor, QStringLiteral("Performance"), QStringLiteral("Performance"),
                  QKeySequence(Qt::Key_F5), QStringLiteral("PERF"), QStringLiteral("Display Performance"),
                  kModePerformance, others({kPerformanceEditor}), true, false, kMfxTargetPerformance, {}});
  rows.push_back({kDrumKitEditor, QStringLiteral("Drum Kit"), QStringLiteral("Drums"), QKeySequence(Qt::Key_F7),
                  QStringLiteral("DRUMS"), QStringLiteral("Display Drum Kits"), kModeDrumKit, others({kDrumKitEditor}),
                  true, true, kMfxTargetDrumKit, {}});
  // The tone editor is shown by choosing a tone part; it keeps the tone overview beside it.
  rows.push_back({kToneEditor, QStringLiteral("Tones"), {}, {}, {}, {}, kModeTone,
                  others({kToneEditor, kToneOverview}), true, false, kMfxTargetTone, {}});
  rows.push_back({kPartEditor, QStringLiteral("Parts"), {}, {}, {}, {}, -1, {}, false, false, -1, {}});
  rows.push_back({kToneSelector, QStringLiteral("Part"), {}, {}, {}, {}, -1, {}, false, false, -1, {}});
  // Librarian windows: opened from their menu entries, no mode of their own.
  rows.push_back({kBufferLibrary, kBufferLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1,
                  [](EditorContext& c) -> QWidget* { return new BufferLibraryWindow(c.state); }});
  const auto entryLibrary = [](EntryKind kind) {
    return [kind](EditorContext& c) -> QWidget* {
      auto* window = new EntryLibraryWindow(c.state, kind);
      window->dropStatus = [&main = c.main](const QString& text) { main.SetStatus(4, text); };
      return window;
    };
  };
  rows.push_back({kPerformanceLibrary, kPerformanceLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1,
                  entryLibrary(EntryKind::Performance)});
  rows.push_back({kToneLibrary, kToneLibraryCaption, {}, {}, {}, {}, -1, {}, false, false, -1,
                  entryLibrary(EntryKind::Tone)});
  return rows;
}

}  // namespace patchora
