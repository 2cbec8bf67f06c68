#pragma once
// A message output that keeps what was sent, for checking the exact bytes of edits.
#include <vector>

#include "core/MessageOutput.h"

namespace patchora::test {

struct RecordingOutput : MessageOutput {
  std::vector<ByteString> sysex;
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString& bytes) override { sysex.push_back(bytes); }
};

// The DT1 a live edit sends with device ID 10h: address then data, framed and checksummed.
inline ByteString Dt1(std::initializer_list<std::uint8_t> addressAndData) {
  ByteString m{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12};
  unsigned sum = 0;
  for (auto b : addressAndData) {
    m.push_back(b);
    sum += b;
  }
  m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  m.push_back(0xF7);
  return m;
}

}  // namespace patchora::test
