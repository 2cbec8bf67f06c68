// Feeds arbitrary bytes, as a MIDI input delivers them, to the message assembler: whole and in
// fragments of sizes chosen by the first byte. Whatever the fragments, the same messages come
// out, and every message is whole: a SysEx message from F0 to F7 with only data bytes between,
// no longer than the limit; any other message a status byte with data bytes below 80h.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/MessageAssembler.h"
#include "core/SysexCodec.h"

namespace {

void CheckWhole(const patchora::MidiMessage& m) {
  using namespace patchora;
  if (!m.sysex.empty()) {
    if (m.status != kSysexStart || m.sysex.front() != kSysexStart || m.sysex.back() != kSysexEnd) std::abort();
    if (m.sysex.size() > kMaxSysexBytes) std::abort();
    for (std::size_t i = 1; i + 1 < m.sysex.size(); ++i)
      if (m.sysex[i] & 0x80) std::abort();
    return;
  }
  if (!(m.status & 0x80) || m.status == kSysexStart || m.status == kSysexEnd) std::abort();
  if ((m.data1 & 0x80) || (m.data2 & 0x80)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  MessageAssembler whole;
  std::vector<MidiMessage> fromWhole;
  whole.Feed(bytes, fromWhole);

  MessageAssembler pieces;
  std::vector<MidiMessage> fromPieces;
  unsigned state = data[0] | 1u;
  for (std::size_t at = 0; at < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(1 + (state >> 16) % 8, bytes.size() - at);
    pieces.Feed(bytes.subspan(at, length), fromPieces);
    at += length;
  }

  if (fromWhole != fromPieces) std::abort();
  if (whole.DroppedSysexCount() != pieces.DroppedSysexCount()) std::abort();
  for (const MidiMessage& m : fromWhole) CheckWhole(m);
  return 0;
}
