// Feeds arbitrary bytes to the data file loader at every length it recognises, passing what it
// dispatches through the receiver as the program does, then saves the file's kind again.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Instrument.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "midi/Receiver.h"
#include "model/EditModel.h"
#include "model/ViewSink.h"

namespace {

constexpr std::array<std::size_t, 8> kLengths = {
    patchora::kSystemFileLength,         patchora::kDrumKitFileLength,         patchora::kBufferImageLength,
    patchora::kRawToneBankLength,        patchora::kToneBankFileLength,        patchora::kRawPerformanceBankLength,
    patchora::kPerformanceBankFileLength, patchora::kAllUserBanksFileLength};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  if (size == 0) return 0;
  Instrument inst;
  ViewSink quiet;
  DiscardingOutput none;
  EditModel model(inst, none);
  Receiver receiver(model, quiet);
  const SysexDispatch store = [&receiver](std::span<const std::uint8_t> message) {
    receiver.DispatchIncomingSysex(message);
  };
  // The input as it is. One of another length is refused by its length at once, so it is
  // stretched to a recognised length chosen by its first byte: the framed and raw paths then
  // see the fuzzer's bytes and not only the length check.
  const auto recognised = std::find(kLengths.begin(), kLengths.end(), size);
  std::span<const std::uint8_t> loaded(data, size);
  ByteString stretched;
  if (recognised == kLengths.end()) {
    LoadDataImage(loaded, inst, store);
    stretched.resize(kLengths[data[0] % kLengths.size()]);
    const std::span<const std::uint8_t> body = size > 1 ? std::span<const std::uint8_t>(data + 1, size - 1)
                                                        : std::span<const std::uint8_t>(data, 1);
    for (std::size_t i = 0; i < stretched.size(); ++i) stretched[i] = body[i % body.size()];
    loaded = stretched;
  }
  LoadDataImage(loaded, inst, store);
  // Saved again in the kind of that length only: saving every kind each run would cost more
  // than the load under test.
  for (const DataFileKind& kind : DataFileKinds())
    if (kind.length == loaded.size()) (void)PrepareDataFileSave(inst, kind.extension);
  return 0;
}
