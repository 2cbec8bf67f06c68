#pragma once
// The rows of the editor registry. An editor window is added by giving its row a factory here.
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
inline const QString kBufferLibrary = QStringLiteral("bufferLibrary");
inline const QString kPerformanceLibrary = QStringLiteral("performanceLibrary");
inline const QString kToneLibrary = QStringLiteral("toneLibrary");

std::vector<EditorEntry> EditorTable();

}  // namespace patchora
