/*
 * Turns the simulator tool's argument list into SimToolOptions, filling the simulated instrument's
 * options on the way. `--verbose` and `--help`/`-h` stand alone; every other option takes the next
 * argument as its value. The first unknown option, missing value or out-of-range number ends
 * parsing with a message in `error`. Numbers go through one parser that takes decimal or `0x`
 * hexadecimal within a per-option maximum.
 */
#include "sim/tool/SimToolOptions.h"

#include <charconv>

#include "midi/MidiSystem.h"

namespace patchora {
namespace {

constexpr long kMaxDeviceId = 0x7F;
constexpr long kMaxLatencyMs = 60000;
constexpr long kMaxReplyNumber = 100'000'000;
constexpr long kMicrosPerMilli = 1000;

// A decimal number, or hexadecimal after "0x".
std::optional<long> ParseNumber(const std::string& text, long max) {
  int base = 10;
  std::size_t start = 0;
  // The prefix needs at least one digit after it, so a bare "0x" is read as decimal and fails at
  // the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  long value = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, base);
  // Rejects trailing text ("12ms"), an empty number and a negative one. For example, "0x7F" gives
  // 127, and "-1" parses but fails `value < 0`.
  if (ec != std::errc() || end != last || first == last || value < 0 || value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

const char* const kSimToolUsage =
    "usage: patchora-sim [--api jack|alsa] [--name NAME] [--device-id N] [--latency-ms N] [--verbose]\n"
    "                    [--drop-reply N] [--corrupt-reply N] [--foreign-before N]\n"
    "                    [--delay-reply N [--delay-ms MS]] [--drop-message N]\n"
    "Runs the simulated RS-9 behind the virtual MIDI ports \"NAME in\" and \"NAME out\".\n"
    "Prints \"ready\" when the ports exist; stops on SIGINT or SIGTERM.\n"
    "Faults, replies counted from 1: reply N is dropped, goes out with a wrong checksum, follows\n"
    "a foreign message of the same length, or goes out MS ms late (default 4000).\n"
    "--drop-message N loses the Nth SysEx message the instrument receives, counted from 1.\n";

std::optional<SimToolOptions> ParseSimToolOptions(const std::vector<std::string>& args, std::string& error) {
  SimToolOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // An unknown option that is the last argument lands here too, hence the combined message.
    if (i + 1 >= args.size()) {
      error = "unknown option or missing value: " + arg;
      return std::nullopt;
    }
    // Advancing `i` keeps the loop from reading the value as an option. An unknown option still
    // consumes its value before the error at the end.
    const std::string& value = args[++i];
    if (arg == "--api") {
      const auto system = ParseMidiSystem(value);
      if (!system) {
        error = "--api takes jack or alsa, not " + value;
        return std::nullopt;
      }
      // ParseMidiSystem only checks the text; the text itself is what gets stored.
      options.api = value;
    } else if (arg == "--name") {
      if (value.empty()) {
        error = "--name needs a name";
        return std::nullopt;
      }
      options.name = value;
    } else if (arg == "--device-id") {
      const auto id = ParseNumber(value, kMaxDeviceId);
      if (!id) {
        error = "--device-id takes 0-127 (or 0x00-0x7F), not " + value;
        return std::nullopt;
      }
      options.sim.deviceId = static_cast<std::uint8_t>(*id);
    } else if (arg == "--latency-ms") {
      const auto ms = ParseNumber(value, kMaxLatencyMs);
      if (!ms) {
        error = "--latency-ms takes 0-60000, not " + value;
        return std::nullopt;
      }
      // At the 60000 ms maximum this is 60,000,000 µs.
      options.sim.replyLatency = Micros{*ms * kMicrosPerMilli};
    } else if (arg == "--drop-reply" || arg == "--corrupt-reply" || arg == "--foreign-before" ||
               arg == "--delay-reply" || arg == "--drop-message") {
      const auto number = ParseNumber(value, kMaxReplyNumber);
      // Zero is refused because 0 means the fault is off.
      if (!number || *number == 0) {
        error = arg + (arg == "--drop-message" ? " takes a message number from 1, not " : " takes a reply number from 1, not ") + value;
        return std::nullopt;
      }
      FaultOptions& faults = options.sim.faults;
      const auto n = static_cast<std::size_t>(*number);
      // A repeated option keeps its last value. `--delay-ms` sets the delay independently, so it
      // may come before or after `--delay-reply`.
      if (arg == "--drop-reply") faults.dropReply = n;
      if (arg == "--corrupt-reply") faults.corruptChecksumReply = n;
      if (arg == "--foreign-before") faults.foreignBeforeReply = n;
      if (arg == "--delay-reply") faults.delayReply = n;
      if (arg == "--drop-message") faults.dropMessage = n;
    } else if (arg == "--delay-ms") {
      const auto ms = ParseNumber(value, kMaxLatencyMs);
      if (!ms) {
        error = "--delay-ms takes 0-60000, not " + value;
        return std::nullopt;
      }
      options.sim.faults.delayBy = Micros{*ms * kMicrosPerMilli};
    } else {
      error = "unknown option: " + arg;
      return std::nullopt;
    }
  }
  // `--help` does not stop parsing, so a later bad option still returns an error.
  return options;
}

}  // namespace patchora
