// Splits arbitrary bytes into messages and decodes each, as the command line's decode and the
// MIDI monitor do with a file or a port's traffic. The pieces put together give back the
// bytes (running status aside), a sound DT1 or RQ1 always names its block, and a message the
// validating parser accepts as a DT1 is never called unsound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/SysexCodec.h"
#include "midi/decode/MessageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto messages = SplitMessages(bytes);
  std::size_t total = 0;
  for (const auto& m : messages) {
    if (m.empty()) std::abort();
    total += m.size();
  }
  // Running status adds a status byte to a message; nothing is ever dropped.
  if (total < size) std::abort();
  MessageDecoder decoder;
  for (const auto& m : messages) {
    const DecodedMessage decoded = decoder.Decode(m);
    if (decoded.kindText.empty()) std::abort();
    const bool roland = decoded.kind == DecodedKind::Dt1 || decoded.kind == DecodedKind::Rq1;
    if (roland && decoded.sound() && !decoded.block) std::abort();
    if (ParseDt1(m).ok() && !decoded.sound()) std::abort();
    (void)DecodedLine(decoded);
  }
  return 0;
}
