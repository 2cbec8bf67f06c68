/*
 * Maps a window's file key to its dialog titles and runs the load and save dialogs, with the
 * instrument's input switched off for as long as each is open. The titles come from a fixed
 * four-entry table, and an unknown key gives empty titles but still runs the dialogs. The save
 * dialog reports its chosen filter as text, which FilterNumber turns back into a position in the
 * ";;"-separated list, counted from 1.
 */
#include "editors/library/LibraryFileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include "app/AppState.h"
#include "kit/SaveFileDialog.h"

namespace patchora {

namespace {

struct DialogTitles {
  const char* key;
  const char* load;
  const char* save;
};

// Looked up by exact key text; the first match wins.
constexpr DialogTitles kTitles[] = {
    {"rpl", "Load RS File to Performance Librarian", "Save RS Performance File"},
    {"rtl", "Load RS File to Tone Librarian", "Save RS Tone File"},
    {"mfx", "Load RS File to Multi Effect Librarian", "Save RS Multi Effect File"},
    {"arp", "Load RS File to Arpeggio Librarian", "Save RS Arpeggio File"},
};

const DialogTitles* TitlesOf(const QString& key) {
  for (const DialogTitles& t : kTitles)
    if (key == QLatin1String(t.key)) return &t;
  return nullptr;
}

// Holds the instrument's input back while a dialog is open: nothing received may change the
// data the dialog is about to load into or save from.
class InputHeld {
 public:
  // When no setInputDelivery callback is set, holding does nothing on either side.
  explicit InputHeld(AppState& state) : m_state(state) {
    if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(false);
  }
  // Runs on every return path, cancel included, so input is always switched back on.
  ~InputHeld() {
    if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(true);
  }
  // Copies are forbidden, so delivery is switched back on by exactly one destructor.
  InputHeld(const InputHeld&) = delete;
  InputHeld& operator=(const InputHeld&) = delete;

 private:
  AppState& m_state;
};

}  // namespace

QString LibraryLoadTitle(const QString& key) {
  const DialogTitles* t = TitlesOf(key);
  return t ? QString::fromLatin1(t->load) : QString();
}

QString LibrarySaveTitle(const QString& key) {
  const DialogTitles* t = TitlesOf(key);
  return t ? QString::fromLatin1(t->save) : QString();
}

QString RunLibraryLoadDialog(AppState& state, QWidget* parent, const QString& key, const QString& folder,
                             const QString& filters) {
  QFileDialog dialog(parent, LibraryLoadTitle(key), folder, filters);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The filters are split the same way RunLibrarySaveDialog splits them, so the preselected filter
  // is the first ";;" part.
  const QStringList names = filters.split(QStringLiteral(";;"));
  if (!names.isEmpty()) dialog.selectNameFilter(names.front());
  // Held only around exec; the destructor runs after the chosen file has been read.
  InputHeld held(state);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

std::pair<QString, int> RunLibrarySaveDialog(AppState& state, QWidget* parent, const QString& key,
                                             const QString& folder, const QString& name, const QString& filters) {
  InputHeld held(state);
  const SaveFileChoice choice =
      AskSaveFile(parent, LibrarySaveTitle(key), filters, name.isEmpty() ? folder : QDir(folder).filePath(name), key);
  if (choice.path.isEmpty()) return {QString(), 0};
  // The list is split exactly as the dialog received it, so the returned number lines up with the
  // filters passed in.
  return {choice.path, FilterNumber(filters.split(QStringLiteral(";;")), choice.chosenFilter)};
}

int FilterNumber(const QStringList& filters, const QString& chosen) {
  // The dialog gives its filters back with runs of blanks made one, so the texts are compared
  // that way; failing that, the patterns in parentheses decide.
  const auto pattern = [](const QString& filter) {
    // The last parenthesised group is taken, so for "Tone File (*.rtl)" the pattern is "*.rtl".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    return open >= 0 && close > open ? filter.mid(open + 1, close - open - 1).simplified() : QString();
  };
  // Example: filters {"Tone  File (*.rtl)"} and chosen "Tone File (*.rtl)" both simplify to the
  // same text, so the result is 1.
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i].simplified() == chosen.simplified()) return static_cast<int>(i) + 1;
  const QString wanted = pattern(chosen);
  // Skipped when the chosen text has no parenthesised pattern, so two filters that both lack one
  // never match here.
  for (qsizetype i = 0; i < filters.size() && !wanted.isEmpty(); ++i)
    if (pattern(filters[i]) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace patchora
