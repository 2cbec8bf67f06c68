/*
 * Turns the program's arguments into ProgramOptions, cleans a command-line file path and holds the
 * help text. ParseProgramOptions walks the arguments once: it takes its own options and their
 * values, steps over the toolkit's options, records only the first error, and joins every other
 * argument into fileText, which CommandLinePath can turn into a path.
 */
#include "app/CommandLine.h"

namespace patchora {

namespace {
// The shortest text CommandLinePath accepts as a path.
constexpr int kShortestPath = 5;

// The toolkit's own options, which it takes out of the arguments itself; those that take a value.
const QStringList kToolkitOptions{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                  QStringLiteral("dograb"), QStringLiteral("sync")};
const QStringList kToolkitOptionsWithValue{
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("style"),          QStringLiteral("stylesheet"),
    QStringLiteral("session"),  QStringLiteral("display"),            QStringLiteral("geometry"),
    QStringLiteral("title"),    QStringLiteral("name")};

// Drops one or two leading dashes and anything from '=' on, so "--style=fusion" and "-style" both
// give "style".
QString ToolkitOptionName(const QString& arg) {
  QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
  return name.section(QLatin1Char('='), 0, 0);
}
}  // namespace

std::optional<QString> CommandLinePath(const QString& text) {
  if (text.size() < kShortestPath) return std::nullopt;
  // "\"my bank.dat\"" becomes my bank.dat; the first and last characters are cut without checking
  // the last.
  if (text.startsWith(QLatin1Char('"'))) return text.mid(1, text.size() - 2);
  return text;
}

ProgramOptions ParseProgramOptions(const QStringList& arguments) {
  ProgramOptions options;
  QStringList rest;
  bool onlyFiles = false;  // after "--" every argument is the file's
  const QStringList withValue{QStringLiteral("--data-dir"), QStringLiteral("--screenshot"),
                              QStringLiteral("--screenshot-view"), QStringLiteral("--sim-memory-out")};
  // The scan starts at 1, which skips the program's own name.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    // Arguments without a dash, and a lone "-", go to the file text, as does everything after
    // "--".
    if (onlyFiles || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      rest << arg;
      continue;
    }
    if (arg == QLatin1String("--")) {
      onlyFiles = true;
      continue;
    }
    // A value option given as the last argument is an error; only the first error is kept, and the
    // scan goes on.
    if (withValue.contains(arg) && !hasValue) {
      if (options.error.isEmpty()) options.error = QStringLiteral("patchora: %1 needs a value").arg(arg);
      continue;
    }
    if (arg == QLatin1String("--data-dir") && hasValue) {
      options.dataDir = arguments[++i];
    } else if (arg == QLatin1String("--screenshot") && hasValue) {
      options.screenshotPath = arguments[++i];
    } else if (arg == QLatin1String("--screenshot-view") && hasValue) {
      options.screenshotView = arguments[++i];
    } else if (arg == QLatin1String("--sim-memory-out") && hasValue) {
      options.simMemoryOut = arguments[++i];
    } else if (arg == QLatin1String("--sim-drop-message") && hasValue) {
      bool number = false;
      const int n = arguments[++i].toInt(&number);
      // A value that is not a number, or is zero or negative, leaves the setting at 0.
      options.simDropMessage = number && n > 0 ? n : 0;
    } else if (arg == QLatin1String("--no-hardware-midi")) {
      options.noHardwareMidi = true;
    } else if (arg == QLatin1String("--quit-when-started")) {
      options.quitWhenStarted = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.help = true;
    } else if (arg == QLatin1String("--version")) {
      options.version = true;
    } else if (kToolkitOptions.contains(ToolkitOptionName(arg))) {
      // the toolkit's own; it has taken or will take it out itself
    } else if (kToolkitOptionsWithValue.contains(ToolkitOptionName(arg))) {
      // A toolkit option written as "-style fusion" also skips its value; written with '=' it is a
      // single argument.
      if (!arg.contains(QLatin1Char('=')) && hasValue) ++i;
    } else if (options.error.isEmpty()) {
      options.error = QStringLiteral("patchora: unknown option %1 (patchora --help lists the options)").arg(arg);
    }
  }
  // A path with blanks arrives split over several arguments, so the parts are joined again by
  // single blanks.
  options.fileText = rest.join(QLatin1Char(' '));
  return options;
}

QString ProgramUsageText() {
  return QStringLiteral(
      "usage: patchora [--data-dir DIR] [FILE]\n"
      "       patchora --help | --version\n"
      "The sound editor and librarian, in its own window.\n"
      "  FILE            an RS data file loaded at start (the rest of the command line, blanks\n"
      "                  included; a path in double quotes loses them)\n"
      "  --data-dir DIR  the data folder: settings (Patchora.ini), buffer.dat, the user banks and\n"
      "                  the libraries. Without it: PATCHORA_DATA_DIR, else the program's folder\n"
      "                  when it holds Patchora.ini or perfbn1.dat, else the per-user data\n"
      "                  folder; seeded with the preset data on first use\n"
      "  -h, --help      show this text and end\n"
      "  --version       show the version and end\n"
      "MIDI ports are chosen in the program's Midi Setup window; the built-in simulated\n"
      "instrument is always offered. For work without a window: patchora-cli --help\n");
}

}  // namespace patchora
