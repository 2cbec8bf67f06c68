// Feeds arbitrary bytes to the arpeggiator's set list as a loaded file. Whatever the list
// accepts must survive its row edits and come back unchanged from the set file it writes.
//
// Every input is loaded as it is (a set file: records of a name and the settings). An input
// that is not a whole bank is then read as a short description of one: byte 0 picks the bank's
// form (the raw preset image or the SysEx dump), byte 1 the record the rest starts at, and the
// rest is laid into a zeroed bank of that form. So both bank forms, their last record
// included, are reached from a few hundred bytes instead of 77 or 103 KB per run.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/ByteString.h"
#include "library/ArpeggioSetList.h"

namespace {

using patchora::ByteString;

constexpr std::size_t kBankRecords = 128;
// A record of the raw preset image (common and sixteen parts) and of the SysEx dump (seventeen
// messages): the two lengths the list takes as a bank.
constexpr std::array<std::size_t, 2> kRecordSizes = {603, 807};

ByteString& ZeroedBank(std::size_t form) {
  static std::array<ByteString, kRecordSizes.size()> banks = [] {
    std::array<ByteString, kRecordSizes.size()> all;
    for (std::size_t f = 0; f < kRecordSizes.size(); ++f) all[f] = ByteString(kRecordSizes[f] * kBankRecords, 0);
    return all;
  }();
  return banks[form];
}

// Loads `bytes`, edits rows and writes the list back; aborts on a broken promise.
void Exercise(const ByteString& bytes, std::span<const std::uint8_t> input) {
  using namespace patchora;
  const std::size_t size = input.size();
  ArpeggioSetList list;
  if (!list.Load(bytes)) {
    if (!list.empty()) std::abort();  // a refused file leaves the list as it was
    return;
  }
  const std::size_t count = list.size();
  const std::size_t pick = size % count;
  if (!list.Rename(pick, std::string_view(reinterpret_cast<const char*>(input.data()), size % 20))) std::abort();
  const auto copied = list.Copy(0, pick);
  if (copied.size() != pick + 1 || !list.Delete(0, pick)) std::abort();
  // Before row 0 while another row follows it, otherwise at the end.
  const std::size_t expected = list.size() > 1 ? 0 : list.size();
  if (list.Paste(copied, std::optional<std::size_t>(0)) != expected) std::abort();
  if (list.size() != count) std::abort();

  ArpeggioSetList back;
  if (!back.Load(list.File()) || back.sets() != list.sets()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Exercise(ByteString(data, data + size), input);
  const bool whole = std::any_of(kRecordSizes.begin(), kRecordSizes.end(),
                                 [size](std::size_t record) { return size == record * kBankRecords; });
  if (whole || size < 2) return 0;
  const std::size_t form = input[0] % kRecordSizes.size();
  ByteString& bank = ZeroedBank(form);
  const std::size_t at = input[1] % kBankRecords * kRecordSizes[form];
  const std::span<const std::uint8_t> body = input.subspan(2, std::min(size - 2, bank.size() - at));
  std::copy(body.begin(), body.end(), bank.begin() + static_cast<std::ptrdiff_t>(at));
  Exercise(bank, input);
  std::fill_n(bank.begin() + static_cast<std::ptrdiff_t>(at), body.size(), std::uint8_t{0});
  return 0;
}
