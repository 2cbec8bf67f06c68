#pragma once
// The export files written from the windows: the patch-name script, the instrument definition
// files and the drum maps. Each builds its text, writes it to the chosen path (to a temporary
// file renamed over the old one) and says what the window is to show; the window chooses the
// path and shows the outcome.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Instrument.h"
#include "export/CubasePatchScript.h"
#include "export/DrumMap.h"

namespace patchora {

// What writing an export file gave: its text (the viewer shows it whatever happened), whether
// the file was written, and the message to show (empty: none).
struct ExportOutcome {
  std::string text;
  bool written = false;
  std::string message;
};

// What a window shows once an export file was written or not: "Cubase Drum Map File created
// in: " + line break + path, or "File not Saved" + line break + path.
std::string ExportSavedMessage(std::string_view what, const std::filesystem::path& path, bool written);

// Writes `text` as the whole content of `path`.
bool WriteTextFile(const std::filesystem::path& path, std::string_view text);

// The patch-name script of the image; the message says where it went, or "File not Saved" and
// the path, so the musician does not take it as made.
ExportOutcome SaveCubaseScript(const Instrument& inst, ScriptLayout layout, const std::filesystem::path& path);

// The main instrument definition file; the message says where it went, or that the path is
// invalid when the file is not there afterwards or is empty.
ExportOutcome SaveInstrumentFile(const Instrument& inst, const std::filesystem::path& path);

// The drum instrument of a kit named `kitName` (12 characters as the kit holds them); the
// message is the main instrument file's.
ExportOutcome SaveDrumInstrumentFile(std::string_view kitName, const std::filesystem::path& path);

// The drum map file; false when it could not be written.
bool SaveDrumMapFile(const DrumMap& map, const std::filesystem::path& path);

}  // namespace patchora
