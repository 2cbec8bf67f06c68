#pragma once
// The file named on the command line: the whole argument text, loaded at start-up.
#include <QString>
#include <QStringList>
#include <optional>

namespace patchora {

// The path to load, or nothing. A text of fewer than 5 characters is ignored; a text that
// starts with a double quote loses its first and last characters.
std::optional<QString> CommandLinePath(const QString& text);

// Options of the program itself, taken out of the arguments before the file path.
struct ProgramOptions {
  QString dataDir;         // --data-dir DIR
  QString screenshotPath;  // --screenshot FILE (hidden: grabs the main window and ends)
  QString screenshotView;  // --screenshot-view main|organizer|setup|receive|transmit
  bool noHardwareMidi = false;  // --no-hardware-midi (hidden: only the built-in instrument)
  bool plainSimMemory = false;  // (tests) the built-in instrument starts with its power-on memory,
                                // not the varied one
  bool quitWhenStarted = false;  // --quit-when-started (hidden: ends once the main window shows,
                                 // for measuring the start-up)
  bool help = false;       // --help or -h: print UsageText and end, without starting
  bool version = false;    // --version: print the version and end, without starting
  QString simMemoryOut;    // --sim-memory-out FILE (hidden: at the end, the built-in instrument's
                           // whole memory as DT1 messages, one a block)
  int simDropMessage = 0;  // --sim-drop-message N (hidden: the built-in instrument loses the Nth
                           // SysEx message it receives, as a cable would; for tests)
  QString fileText;        // the remaining arguments joined by blanks
  QString error;           // an unknown option or an option without its value: the program
                           // says so and ends with exit code 2
};
ProgramOptions ParseProgramOptions(const QStringList& arguments);

// What `patchora --help` prints: the options and the data folder rule.
QString ProgramUsageText();

}  // namespace patchora
