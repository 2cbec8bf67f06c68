#pragma once
// The save dialog of the sequencer exports: title, filter, default extension, proposed file,
// asking before it overwrites; the instrument's input waits while it is open.
#include <QString>

class QWidget;

namespace patchora {

struct AppState;

// The chosen path; empty when cancelled.
QString AskSavePath(AppState& state, QWidget* parent, const QString& title, const QString& filter,
                    const QString& suffix, const QString& proposed);

}  // namespace patchora
