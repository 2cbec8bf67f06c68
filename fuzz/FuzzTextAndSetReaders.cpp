// Feeds arbitrary bytes to the readers of the other files the program opens: drum maps, arpeggio
// set files and the settings file. Whatever a reader accepts must write back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ByteString.h"
#include "export/DrumMap.h"
#include "midi/SettingsFile.h"
#include "params/Arpeggio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const ByteString bytes(data, data + size);

  if (const auto map = ParseDrumMap(bytes)) {
    if (!ParseDrumMap(SerializeDrumMap(*map))) std::abort();  // a map we accept must read back
    (void)ShownDrumMapRows(*map);
  }

  const auto sets = ArpeggioSetsFromFile(bytes);
  if (!sets.empty() && ArpeggioSetsFromFile(ArpeggioSetFile(sets)).size() != sets.size()) std::abort();

  const MidiSettings settings = ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)ParseSettings(FormatSettings(settings));
  return 0;
}
