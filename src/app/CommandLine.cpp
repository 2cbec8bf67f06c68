#include "app/CommandLine.h"

namespace patchora {

namespace {
constexpr int kShortestPath = 5;
}

std::optional<QString> CommandLinePath(const QString& text) {
  if (text.size() < kShortestPath) return std::nullopt;
  if (text.startsWith(QLatin1Char('"'))) return text.mid(1, text.size() - 2);
  return text;
}

ProgramOptions ParseProgramOptions(const QStringList& arguments) {
  ProgramOptions options;
  QStringList rest;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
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
      options.simDropMessage = number && n > 0 ? n : 0;
    } else if (arg == QLatin1String("--no-hardware-midi")) {
      options.noHardwareMidi = true;
    } else if (arg == QLatin1String("--quit-when-started")) {
      options.quitWhenStarted = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.help = true;
    } else if (arg == QLatin1String("--version")) {
      options.version = true;
    } else {
      rest << arg;
    }
  }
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
