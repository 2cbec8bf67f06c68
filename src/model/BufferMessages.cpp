/*
 * Builds the DT1 messages that send the edit buffer, one per block through BuildBufferDump; an
 * empty result, a block not held whole, is skipped. Performance messages put the common before the
 * parts.
 */
#include "model/BufferMessages.h"

#include "core/Dumps.h"

namespace patchora {

std::vector<ByteString> PartBufferMessages(const Instrument& inst) {
  std::vector<ByteString> messages;
  for (int p = 0; p < kPartCount; ++p)
    if (ByteString part = BuildBufferDump(inst, "part", p); !part.empty()) messages.push_back(std::move(part));
  return messages;
}

std::vector<ByteString> PerformanceBufferMessages(const Instrument& inst) {
  std::vector<ByteString> messages;
  if (ByteString common = BuildBufferDump(inst, "perform", 0); !common.empty()) messages.push_back(std::move(common));
  for (ByteString& part : PartBufferMessages(inst)) messages.push_back(std::move(part));
  return messages;
}

}  // namespace patchora
