#pragma once
// The rows of the editor registry. An editor window is added with a row here; its factory is
// provided with the others in editors/EditorWindows.cpp.
#include <vector>

#include "app/EditorRegistry.h"

namespace patchora {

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
inline const QString kCompareEditor = QStringLiteral("compare");

inline const QString kDrumMapEditor = QStringLiteral("drumMap");
inline const QString kMfxEditor = QStringLiteral("mfx");

// Not an editor window: the mixer panel across the top of the main window ("MIXER").
inline const QString kMixerPanel = QStringLiteral("mixer");
inline const QString kBufferLibrary = QStringLiteral("bufferLibrary");
inline const QString kPerformanceLibrary = QStringLiteral("performanceLibrary");
inline const QString kToneLibrary = QStringLiteral("toneLibrary");
inline const QString kBufferLibraryCaption = QStringLiteral("RS-Buffer Library");
inline const QString kPerformanceLibraryCaption = QStringLiteral("Performance Library");
inline const QString kToneLibraryCaption = QStringLiteral("Tone Library");
// The catalogue's window: every sound on disk (Ctrl+F, and the tool bar's search field).
inline const QString kFindWindow = QStringLiteral("find");
inline const QString kLibraryFolders = QStringLiteral("libraryFolders");
// The MIDI traffic decoded (View menu).
inline const QString kMidiMonitor = QStringLiteral("midiMonitor");
// File > Sync with Instrument...: the instrument beside a file, slot by slot.
inline const QString kSyncEditor = QStringLiteral("sync");

std::vector<EditorEntry> EditorTable();

}  // namespace patchora
