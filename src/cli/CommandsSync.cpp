// sync: the slots a file holds, read from the instrument and compared; with --apply the
// differing ones written to the instrument and read back.
#include <chrono>
#include <iomanip>

#include "cli/CommandContext.h"
#include "cli/Connection.h"
#include "core/SysexCodec.h"
#include "library/SyncPlan.h"
#include "library/SyncTarget.h"
#include "midi/KnownStateRecording.h"

namespace patchora::cli {

namespace {

// Exit code when the instrument differs from the file and --apply was not given, kept apart from
// kExitOk so a script can test for differences.
constexpr int kExitDiffers = 1;
constexpr int kKindWidth = 18;

// One queue entry per slot: its blocks' DT1s side by side, as a performance goes in a bank send.
SendQueue SlotEntries(const SyncTarget& target, const std::vector<SyncSlot>& slots, std::uint8_t deviceId) {
  SendQueue queue;
  for (const SyncSlot& slot : slots) {
    ByteString entry;
    // Each block of the slot's file bytes becomes one DT1 at its block address; the DT1s are
    // concatenated so the slot is sent and verified as one entry.
    for (const auto& [block, data] : SplitSlotBytes(slot, SlotBytes(target.image, slot))) {
      const ByteString message = BuildDt1(deviceId, AddressOf(block), data);
      entry.insert(entry.end(), message.begin(), message.end());
    }
    if (!entry.empty()) queue.Push(entry);
  }
  return queue;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Prints one row: the kind left-aligned in its column, the location, both names quoted, and the
// count, with "byte" only when exactly 1 byte differs.
void PrintRow(std::ostream& out, const SyncRow& row) {
  out << std::left << std::setw(kKindWidth) << SlotKindName(row.slot.kind) << std::right << ' '
      << SlotLocationText(row.slot) << "  instrument " << Quoted(row.instrumentName) << "  file "
      << Quoted(row.targetName) << "  " << row.differingBytes << (row.differingBytes == 1 ? " byte" : " bytes")
      << " differ\n";
}

// Keeps, in row order, the slot of every row whose state is anything but Same.
std::vector<SyncSlot> Differing(const std::vector<SyncRow>& rows) {
  std::vector<SyncSlot> slots;
  for (const SyncRow& row : rows)
    if (row.state != SlotState::Same) slots.push_back(row.slot);
  return slots;
}

}  // namespace

// Loads the file, narrows its slots by --only, reads and compares them, prints the differing ones
// and with --apply sends and checks them; bad arguments throw UsageError, failures CommandError.
int RunSync(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("sync needs one FILE");
  const std::filesystem::path path = c.options.args[0];
  std::string error;
  auto target = LoadSyncTarget(path, error);
  if (!target) throw CommandError(path.string() + " " + error);
  std::vector<SyncSlot> slots = target->heldSlots;
  if (!c.options.only.empty()) {
    const auto list = ParseSlotList(c.options.only, error);
    if (!list) throw UsageError("--only: " + error);
    // Slots the list names but the file does not hold are simply absent; only an empty result is
    // an error.
    std::erase_if(slots, [&](const SyncSlot& s) { return !SlotListHolds(*list, s); });
    if (slots.empty()) throw CommandError(path.string() + " holds none of the locations of --only");
  }

  auto conn = Connect(c, false);
  // Without a --device-id the identity request comes first; it throws when nothing answers or the
  // answer is not from an RS-5/RS-9.
  if (!c.options.deviceId) Identify(c, *conn, false);
  const auto read = [&](const std::vector<SyncSlot>& which, const std::string& label) {
    conn->progress.Begin(label);
    const bool ok = conn->session.ReadSlots(which, Timeout(c), error);
    conn->progress.Finish();
    if (!ok) throw CommandError(error);
  };
  read(slots, "Reading " + std::to_string(slots.size()) + (slots.size() == 1 ? " slot" : " slots"));
  const auto compare = [&](const std::vector<SyncSlot>& which) { return CompareSlots(which, {}, c.inst, target->image); };
  std::vector<SyncRow> rows = compare(slots);
  std::vector<SyncSlot> differing = Differing(rows);
  for (const SyncRow& row : rows)
    if (row.state != SlotState::Same) PrintRow(c.io.out, row);
  c.io.out << differing.size() << " of " << slots.size() << " slots differ from " << path.string() << '\n';
  // Without --apply the exit code alone reports the result; with --apply and nothing differing,
  // nothing is sent.
  if (!c.options.apply) return differing.empty() ? kExitOk : kExitDiffers;
  if (differing.empty()) return kExitOk;

  // Only the differing slots go; the send is read back and what still differs goes again.
  SendQueue queue = SlotEntries(*target, differing, c.inst.DeviceId);
  conn->session.SetVerify(true);
  conn->progress.Begin("Sending " + std::to_string(differing.size()) + (differing.size() == 1 ? " slot" : " slots"));
  const int entries = conn->session.SendQueued(queue, error);
  conn->progress.Finish();
  // A negative count means the port was lost; a non-empty error with a count means some entries
  // were refused.
  if (entries < 0 || !error.empty()) throw CommandError(error);
  const auto& verified = conn->session.LastVerification();
  if (!verified) throw CommandError("the slots sent could not be read back");
  // The known state is recorded from the read-back before the verdict is checked, so a failed
  // verification still leaves what was actually read.
  KeepKnownState(c, [&](LastKnownState& state) { RecordVerified(state, *verified, std::chrono::system_clock::now()); });
  if (!verified->Verified())
    throw CommandError("sent " + std::to_string(entries) + " slots, not verified: " + VerifiedText(*verified));
  c.io.out << "sent " << entries << (entries == 1 ? " slot" : " slots") << ", verified";
  if (verified->resent > 0) c.io.out << " (" << verified->resent << " messages sent again)";
  c.io.out << "; the instrument now equals " << path.string() << '\n';
  return kExitOk;
}

}  // namespace patchora::cli
