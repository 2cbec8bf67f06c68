#pragma once
// The rows of the editor registry. An editor window is added by giving its row a factory here.
#include <vector>

#include "app/EditorRegistry.h"

namespace patchora {

class GridPanel;

// Editor ids, used by the mode rules and by windows that open one another.
inline const QString kSystemEditor = QStringLiteral("system");
inline const QString kToneEditor = QStringLiteral("tone");
inline const QString kPerformanceEditor = QStringLiteral("performance");
inline const QString kDrumKitEditor = QStringLiteral("drumKit");
inline const QString kPartEditor = QStringLiteral("part");
inline const QString kToneSelector = QStringLiteral("toneSelector");
inline const QString kToneOverview = QStringLiteral("toneOverview");
inline const QString kArpeggiator = QStringLiteral("arpeggiator");
inline const QString kPatchViewer = QStringLiteral("patchViewer");

// The factories of the windows in src/editors (defined beside each window).
QWidget* MakePatchViewer(EditorContext& context);
inline const QString kDrumMapEditor = QStringLiteral("drumMap");
inline const QString kMfxEditor = QStringLiteral("mfx");

// The factories of the editor windows (defined beside the windows).
QWidget* MakeMfxEditor(EditorContext& context);
// Not an editor window: the mixer panel across the top of the main window ("MIXER").
inline const QString kMixerPanel = QStringLiteral("mixer");
inline const QString kBufferLibrary = QStringLiteral("bufferLibrary");
inline const QString kPerformanceLibrary = QStringLiteral("performanceLibrary");
inline const QString kToneLibrary = QStringLiteral("toneLibrary");
inline const QString kBufferLibraryCaption = QStringLiteral("RS-Buffer Library");
inline const QString kPerformanceLibraryCaption = QStringLiteral("Performance Library");
inline const QString kToneLibraryCaption = QStringLiteral("Tone Library");

std::vector<EditorEntry> EditorTable();

// The librarian's hooks in the main window (defined beside the librarian windows): the Copy and
// Paste windows of the Edit menu, and the bank grids' row menus.
void OpenMainCopyWindow(AppState& state, QWidget* parent);
void OpenMainPasteWindow(AppState& state, int mfxTarget, QWidget* parent);
void InstallBankGridMenus(AppState& state, GridPanel& grid);

}  // namespace patchora
