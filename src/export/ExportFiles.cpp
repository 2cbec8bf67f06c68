/*
 * Writes the export files: each saver builds its text, writes it through the atomic file writer
 * and returns the text with a written flag and the message the window shows.
 */
#include "export/ExportFiles.h"

#include <cstdint>
#include <span>
#include <system_error>

#include "core/LineBreak.h"
#include "export/CakewalkInstruments.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"

namespace patchora {

std::string ExportSavedMessage(std::string_view what, const std::filesystem::path& path, bool written) {
  // On failure `what` is unused; the message names only the path.
  if (!written) return std::string(kFileNotSavedText) + std::string(kLineBreak) + path.string();
  return std::string(what) + " created in: " + std::string(kLineBreak) + path.string();
}

bool WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  // The chars are passed as bytes, and only text.size() of them are written, so no terminator ends
  // up in the file.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteFileAtomically(path, std::span(bytes, text.size()));
}

ExportOutcome SaveCubaseScript(const Instrument& inst, ScriptLayout layout, const std::filesystem::path& path) {
  ExportOutcome outcome;
  outcome.text = BuildCubaseScript(inst, layout);
  outcome.written = WriteTextFile(path, outcome.text);
  outcome.message = ExportSavedMessage("Cubase Patchname File", path, outcome.written);
  return outcome;
}

ExportOutcome SaveInstrumentFile(const Instrument& inst, const std::filesystem::path& path) {
  ExportOutcome outcome;
  outcome.text = BuildInstrumentText(inst);
  outcome.written = WriteTextFile(path, outcome.text);
  std::error_code error;
  // The error_code overloads do not throw; checking `!error` as well rejects a query that failed,
  // not only a size of zero.
  const bool there = outcome.written && std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0;
  outcome.message = InsCreatedMessage(path.string(), there && !error);
  return outcome;
}

ExportOutcome SaveDrumInstrumentFile(std::string_view kitName, const std::filesystem::path& path) {
  ExportOutcome outcome;
  outcome.text = BuildDrumMapText(kitName);
  outcome.written = WriteTextFile(path, outcome.text);
  // Unlike the main instrument file, nothing checks that the file exists afterwards; the message
  // rests on the write result alone.
  outcome.message = InsCreatedMessage(path.string(), outcome.written);
  return outcome;
}

bool SaveDrumMapFile(const DrumMap& map, const std::filesystem::path& path) {
  return WriteFileAtomically(path, SerializeDrumMap(map));
}

}  // namespace patchora
