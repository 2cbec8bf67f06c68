// Feeds messages built from arbitrary bytes to the receiver while a receive chain may be
// running. Most messages carry a correct checksum so that they reach the block handlers and
// the chain logic with arbitrary addresses, lengths and data; some are passed on raw.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/BlockSizes.h"
#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "core/SysexCodec.h"
#include "files/BankFiles.h"
#include "midi/Receiver.h"
#include "model/EditModel.h"
#include "model/ViewSink.h"

namespace {

struct NullOutput : patchora::MessageOutput {
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const patchora::ByteString&) override {}
};

struct NullFiles : patchora::BankFileWriter {
  bool WriteUserBankFile(patchora::UserBank) override { return true; }
};

// Data lengths of the block kinds, plus a single byte and a length no block has.
constexpr std::size_t kDataLengths[] = {27, 75, 33, 48, 37, 128, 1, 2, 50};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  if (size == 0) return 0;
  Instrument inst;
  ViewSink view;
  NullOutput out;
  NullFiles files;
  EditModel model(inst, out);
  Receiver receiver(model, view);
  receiver.SetOutput(&out);
  receiver.SetBankFileWriter(&files);
  const std::uint8_t chain = data[0] % (kTransferKinds.size() + 2);
  if (chain < kTransferKinds.size()) receiver.StartReceive(kTransferKinds[chain]);
  else if (chain == kTransferKinds.size()) receiver.StartTemporaryDrumKit(data[0] & 1);

  std::size_t pos = 1;
  while (pos + 5 <= size) {
    const std::uint8_t kind = data[pos];
    const SysexAddress address{static_cast<std::uint8_t>(data[pos + 1] & 0x7F), static_cast<std::uint8_t>(data[pos + 2] & 0x7F),
                               static_cast<std::uint8_t>(data[pos + 3] & 0x7F), static_cast<std::uint8_t>(data[pos + 4] & 0x7F)};
    pos += 5;
    const std::size_t length = kDataLengths[(kind & 0x7F) % std::size(kDataLengths)];
    ByteString body;
    for (std::size_t i = 0; i < length; ++i) body.push_back(pos < size ? data[pos++] : 0);
    if (kind & 0x80) {
      receiver.DispatchIncomingSysex(body);  // raw bytes, framing left to chance
    } else {
      for (auto& b : body) b &= 0x7F;
      receiver.DispatchIncomingSysex(BuildDt1(data[0] & 0x7F, address, body));
    }
  }
  receiver.CancelReceive();
  return 0;
}
