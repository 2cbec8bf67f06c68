#pragma once
// The command line of patchora-cli, parsed into one plain structure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace patchora::cli {

enum class ShowWhat { Summary, Tone, Performance, Part, Drum, System };

// Which sound of a file a command takes: --tone N, --performance N, --part N P, --drum K, --system.
struct SoundSelector {
  ShowWhat show = ShowWhat::Summary;
  int index = 0;  // 1-based number given on the command line
  int part = 0;   // 1-based part for --part N P
};

struct CliOptions {
  // Global options.
  std::optional<std::string> dataDir;
  bool sim = false;
  std::optional<std::string> inPort;   // index or name
  std::optional<std::string> outPort;  // index or name
  std::string api;                     // "alsa", "jack" or empty (automatic)
  std::optional<std::uint8_t> deviceId;
  double timeoutSeconds = 10.0;

  // The command and its words ("receive tone-bank" gives command "receive", args {"tone-bank"}).
  std::string command;
  std::vector<std::string> args;

  // Command options.
  std::string output;  // -o FILE
  bool verify = true;  // send: read back what was sent (--no-verify: not)
  std::string from;    // --from FILE
  std::string layout = "banks";
  std::string drumTemplate = "gm64";
  std::optional<std::string> kit;  // "U1", "U2" or a preset kit number 1-20
  int channel = 10;                // 1-16
  ShowWhat show = ShowWhat::Summary;
  int showIndex = 0;  // 1-based number given on the command line
  int showPart = 0;   // 1-based part for --part N P
  // The catalogue's commands.
  std::string kind;         // --kind tone|performance|drum|mfx|arpeggio
  std::string tag;          // --tag T
  bool favourites = false;  // --favourites
  int count = 10;           // --count N: how many similar sounds
  // diff: a selector for one side only (--a-tone N, --b-drum K, ...); unset sides take the
  // selector given without a side.
  std::optional<SoundSelector> sideA;
  std::optional<SoundSelector> sideB;
  // sync: write the differing slots to the instrument; only the listed locations.
  bool apply = false;
  std::string only;  // --only LIST, as ParseSlotList reads it
};

struct ParseOutcome {
  std::optional<CliOptions> options;
  std::string error;  // set when options is empty
  bool help = false;
  bool version = false;  // --version: the program's name and version
};

ParseOutcome ParseCliOptions(const std::vector<std::string>& arguments);

// The usage text printed for --help and after a usage error.
std::string UsageText();

}  // namespace patchora::cli
