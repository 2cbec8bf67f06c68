// Feeds arbitrary bytes to the data file loader, passing what it dispatches through the
// receiver as the program does, then saves what was loaded in the kind of its length.
//
// An input of a recognised length is loaded as it is. Any other input is loaded as it is (and
// refused by its length), then read as a short description of a file of a recognised length:
// byte 0 picks the length, bytes 1-2 the message the rest starts at, and the rest is laid into
// a file of zeros from that message on. Zeros end a framed message at its first byte, so a run
// costs what the fuzzer's own bytes cost, and every message of the largest file is reachable
// from a few hundred bytes instead of a whole file per run.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Instrument.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "midi/Receiver.h"
#include "model/EditModel.h"
#include "model/ViewSink.h"

namespace {

using patchora::ByteString;

constexpr std::array<std::size_t, 9> kLengths = {
    patchora::kSystemFileLength,          patchora::kDrumKitFileLength,      patchora::kBufferImageLength,
    patchora::kRawToneBankLength,         patchora::kToneBankFileLength,     patchora::kRawPerformanceBankLength,
    patchora::kPerformanceBankFileLength, patchora::kAllUserBanksFileLength, patchora::kInstrumentBackupLength};

// Where each message of a framed file of each length starts; one place per record step for
// the raw bank images, which hold no messages.
struct Layout {
  std::size_t length = 0;
  std::vector<std::size_t> starts;
};

const std::array<Layout, kLengths.size()>& Layouts() {
  static const std::array<Layout, kLengths.size()> layouts = [] {
    std::array<Layout, kLengths.size()> all;
    for (std::size_t k = 0; k < kLengths.size(); ++k) {
      Layout& layout = all[k];
      layout.length = kLengths[k];
      std::size_t at = 0;
      for (const std::size_t length : patchora::MessageLengths(layout.length)) {
        layout.starts.push_back(at);
        at += length;
      }
      if (layout.starts.empty())
        for (std::size_t place = 0; place < layout.length; place += 48) layout.starts.push_back(place);
    }
    return all;
  }();
  return layouts;
}

ByteString Described(std::span<const std::uint8_t> input) {
  const Layout& layout = Layouts()[input[0] % kLengths.size()];
  ByteString file(layout.length, 0);
  if (input.size() < 3) return file;
  const std::size_t message = static_cast<std::size_t>(input[1] << 8 | input[2]) % layout.starts.size();
  const std::size_t at = layout.starts[message];
  const std::span<const std::uint8_t> body = input.subspan(3);
  std::copy_n(body.begin(), std::min(body.size(), file.size() - at), file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchora;
  if (size == 0) return 0;
  // One instrument for every run, put back to its first state by a copy that reuses its
  // storage: building one per run cost more than most loads.
  static const Instrument pristine;
  static Instrument inst;
  inst = pristine;
  ViewSink quiet;
  DiscardingOutput none;
  EditModel model(inst, none);
  Receiver receiver(model, quiet);
  const SysexDispatch store = [&receiver](std::span<const std::uint8_t> message) {
    receiver.DispatchIncomingSysex(message);
  };
  const std::span<const std::uint8_t> input(data, size);
  std::span<const std::uint8_t> loaded = input;
  ByteString described;
  if (std::find(kLengths.begin(), kLengths.end(), size) == kLengths.end()) {
    LoadDataImage(input, inst, store);
    described = Described(input);
    loaded = described;
  }
  const DataFileLoadResult result = LoadDataImage(loaded, inst, store);
  // A whole file that loaded is saved again in the kind of its length. A described one is
  // not: saving builds the whole file whatever was loaded, many times the cost of the load.
  if (!result.loaded || !described.empty()) return 0;
  for (const DataFileKind& kind : DataFileKinds())
    if (kind.length == loaded.size()) (void)PrepareDataFileSave(inst, kind.extension);
  return 0;
}
