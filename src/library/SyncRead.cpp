/*
 * Reads slots as a queue of RQ1 requests, sent strictly one at a time. Start plans the queue,
 * SendCurrent sends the request at m_next, and Advance moves on only once that request's reply has
 * been recognised. A name scan listens through the receiver's fragment handler, because the
 * partial-block answers never reach the image. A full read watches the model for the whole blocks
 * the receiver stores. Cancel detaches both listeners, and the destructor clears the fragment
 * handler so no reply reaches a destroyed reader; the free functions build the same RQ1s without
 * sending them.
 */
#include "library/SyncRead.h"

#include <algorithm>

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"

namespace patchora {

namespace {

// One request before it is queued. `awaited` lists the whole blocks its answer must bring; it is
// empty for a name request, whose answer is matched by location instead.
struct PlannedRequest {
  SysexAddress address;
  SysexAddress size;
  std::vector<BlockRef> awaited;
};

// A user kit comes whole for one request; every other block is asked for alone.
std::vector<PlannedRequest> BlockRequests(const SyncSlot& slot) {
  std::vector<PlannedRequest> requests;
  const std::vector<BlockRef> blocks = SlotBlocks(slot);
  if (slot.kind == SyncSlotKind::DrumKit) {
    // One RQ1 at the kit's first block, sized for the whole kit, that waits for every block of the
    // kit.
    requests.push_back({AddressOf(blocks.front()), kWholeDrumKitRequestSize, blocks});
    return requests;
  }
  for (const BlockRef& block : blocks) requests.push_back({AddressOf(block), RequestSizeOf(block), {block}});
  return requests;
}

PlannedRequest NameRequest(const SyncSlot& slot) {
  const BlockLocation name = SlotNameLocation(slot);
  // Asks for the name's bytes alone: the address of the name's offset inside its block, with the
  // name length given as a seven-bit size.
  return {AddressOf(name.block, static_cast<std::uint8_t>(name.offset)), SevenBitSize(kNameLength), {}};
}

}  // namespace

SlotReader::SlotReader(Receiver& receiver, EditModel& model, MessageOutput& out)
    : m_receiver(receiver), m_model(model), m_out(out) {}

SlotReader::~SlotReader() { m_receiver.ClearFragmentHandler(this); }

void SlotReader::StartNames(std::vector<SyncSlot> slots) { Start(std::move(slots), true); }
void SlotReader::StartSlots(std::vector<SyncSlot> slots) { Start(std::move(slots), false); }

void SlotReader::Start(std::vector<SyncSlot> slots, bool names) {
  // Cancelling first detaches any read already running before the lists its callbacks index are
  // replaced.
  Cancel();
  m_slots = std::move(slots);
  m_namesOnly = names;
  m_names.assign(m_slots.size(), std::string());
  m_requests.clear();
  m_next = 0;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const auto planned = names ? std::vector<PlannedRequest>{NameRequest(m_slots[i])} : BlockRequests(m_slots[i]);
    for (const PlannedRequest& p : planned)
      m_requests.push_back({p.address, p.size, i, p.awaited, std::vector<bool>(p.awaited.size(), false)});
  }
  // With no slots nothing is sent and Running stays false; Done stays false as well, because it
  // needs at least one request.
  if (m_requests.empty()) return;
  m_running = true;
  // Only one listener is attached per read: names arrive as fragments only the receiver sees,
  // while full blocks show up as model changes.
  if (names) m_receiver.SetFragmentHandler(this, [this](const BlockLocation& w, const ByteString& b) { OnFragment(w, b); });
  else m_watch = m_model.Observe([this](const Change& c) { OnChange(c); });
  SendCurrent();
}

void SlotReader::Cancel() {
  m_running = false;
  m_receiver.ClearFragmentHandler(this);
  m_watch.Cancel();
}

void SlotReader::SendCurrent() {
  const Request& r = m_requests[m_next];
  m_out.SendSysexBytes(BuildRq1(m_model.image().DeviceId, r.address, r.size));
}

bool SlotReader::RepeatRequest() {
  if (!m_running) return false;
  SendCurrent();
  return true;
}

void SlotReader::Advance() {
  ++m_next;
  const bool done = m_next == m_requests.size();
  // Cancel runs before the handlers, so Running() is already false when the done handler fires.
  // The progress handler runs on every step.
  if (done) Cancel();
  else SendCurrent();
  if (m_onProgress) m_onProgress();
  if (done && m_onDone) m_onDone();
}

void SlotReader::OnFragment(const BlockLocation& where, const ByteString& bytes) {
  if (!m_running) return;
  const Request& r = m_requests[m_next];
  // Only the answer to the request that waits counts: the name's block and offset, 12 bytes.
  const BlockLocation wanted = SlotNameLocation(m_slots[r.slot]);
  // A fragment at another location or of another length is dropped, which includes a late answer
  // to an earlier slot's request, since that slot's name lies elsewhere.
  if (where != wanted || bytes.size() != kNameLength) return;
  m_names[r.slot] = std::string(bytes.begin(), bytes.end());
  Advance();
}

void SlotReader::OnChange(const Change& change) {
  // Only a whole block written from outside by this receiver counts; partial writes and changes
  // from other sources leave the request waiting.
  if (!m_running || change.kind != Change::Kind::Bytes || change.origin != &m_receiver ||
      change.source != ChangeSource::Outside || change.first != 0 || change.count != BlockSize(change.block))
    return;
  Request& r = m_requests[m_next];
  const auto at = std::find(r.awaited.begin(), r.awaited.end(), change.block);
  if (at == r.awaited.end()) return;
  // Marking an arrived block again changes nothing, so a repeated reply cannot finish a request
  // early. A kit request advances only once all of its blocks have arrived.
  r.arrived[static_cast<std::size_t>(at - r.awaited.begin())] = true;
  if (std::all_of(r.arrived.begin(), r.arrived.end(), [](bool b) { return b; })) Advance();
}

std::vector<ByteString> SlotReadRequests(const std::vector<SyncSlot>& slots, std::uint8_t deviceId) {
  std::vector<ByteString> out;
  for (const SyncSlot& slot : slots)
    for (const PlannedRequest& p : BlockRequests(slot)) out.push_back(BuildRq1(deviceId, p.address, p.size));
  return out;
}

ByteString SlotNameRequest(const SyncSlot& slot, std::uint8_t deviceId) {
  const PlannedRequest p = NameRequest(slot);
  return BuildRq1(deviceId, p.address, p.size);
}

}  // namespace patchora
