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
    } else if (arg == QLatin1String("--no-hardware-midi")) {
      options.noHardwareMidi = true;
    } else {
      rest << arg;
    }
  }
  options.fileText = rest.join(QLatin1Char(' '));
  return options;
}

}  // namespace patchora
