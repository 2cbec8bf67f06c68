#pragma once
// The load and save dialogs the set and library windows share, keyed by the default extension
// of the calling window's files ("rpl", "rtl", "mfx", "arp"): their titles, where they start,
// and MIDI input held while they are open.
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace patchora {

struct AppState;

// The titles of a key's dialogs; empty texts for an unknown key.
QString LibraryLoadTitle(const QString& key);
QString LibrarySaveTitle(const QString& key);

// The load dialog: starts in `folder` with the first filter of `filters` (";;"-separated) and
// an empty name, and takes an existing file only. Empty when cancelled.
QString RunLibraryLoadDialog(AppState& state, QWidget* parent, const QString& key, const QString& folder,
                             const QString& filters);
// The save dialog: proposes `name` in `folder` with the first filter selected, adds the key as
// extension to a name typed without one, and asks before overwriting. The chosen path and the
// number of the chosen filter, counted from 1; an empty path when cancelled.
std::pair<QString, int> RunLibrarySaveDialog(AppState& state, QWidget* parent, const QString& key,
                                             const QString& folder, const QString& name, const QString& filters);

// The number (from 1) of the filter `chosen` names among `filters`, however the dialog spaced
// it; 0 when it names none.
int FilterNumber(const QStringList& filters, const QString& chosen);

}  // namespace patchora
