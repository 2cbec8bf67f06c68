// decode: every message of a file read as the editors show it.
#include <iomanip>

#include "cli/CommandContext.h"
#include "files/AtomicFile.h"
#include "midi/decode/MessageDecoder.h"

namespace patchora::cli {

namespace {

// A recorded SysEx file may hold far more than any data file; past this it is surely none.
constexpr std::size_t kLongestDecodedFile = 64 * 1024 * 1024;

}  // namespace

int RunDecode(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("decode takes one FILE");
  const std::filesystem::path path = c.options.args.front();
  ReadRefusal refusal = ReadRefusal::None;
  const auto bytes = ReadFileUpTo(path, kLongestDecodedFile, &refusal);
  if (!bytes) {
    if (refusal == ReadRefusal::TooLong)
      throw CommandError(path.string() + " is not decoded: it is longer than " +
                         std::to_string(kLongestDecodedFile / (1024 * 1024)) + " MB");
    throw CommandError("cannot read " + path.string());
  }
  MessageDecoder decoder;
  const auto messages = SplitMessages(*bytes);
  std::size_t unsound = 0;
  std::size_t first = 0;
  DecodeProblem firstProblem = DecodeProblem::None;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const DecodedMessage decoded = decoder.Decode(messages[i]);
    c.io.out << std::setw(5) << i + 1 << "  " << DecodedLine(decoded) << '\n';
    if (decoded.sound()) continue;
    if (unsound++ == 0) {
      first = i + 1;
      firstProblem = decoded.problem;
    }
  }
  if (messages.empty()) throw CommandError(path.string() + " holds no MIDI message");
  if (unsound == 0) return kExitOk;
  c.io.err << "patchora-cli: " << unsound << " of " << messages.size() << " messages are unsound; the first is message "
           << first << ": " << ProblemText(firstProblem) << '\n';
  return kExitFailure;
}

}  // namespace patchora::cli
