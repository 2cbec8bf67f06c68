#pragma once
// Reads slots from the instrument for sync, one request after the other: a quick scan asks
// only for each slot's 12-character name (one short RQ1 each, answered by a DT1 that carries
// part of a block and is never stored over the image), a full read asks for every block of
// each slot (a user drum kit as one request for its five blocks), which the receiver stores
// as any block from the instrument. Each reply is matched to the request it answers; a late
// or repeated one is used once.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/MessageOutput.h"
#include "library/SyncSlots.h"
#include "midi/Receiver.h"
#include "model/EditModel.h"

namespace patchora {

class SlotReader {
 public:
  SlotReader(Receiver& receiver, EditModel& model, MessageOutput& out);
  ~SlotReader();
  SlotReader(const SlotReader&) = delete;
  SlotReader& operator=(const SlotReader&) = delete;

  // The names of the slots; Names() holds them in slot order once done ("" for one that has
  // not answered).
  void StartNames(std::vector<SyncSlot> slots);
  // Every block of the slots, into the image.
  void StartSlots(std::vector<SyncSlot> slots);
  void Cancel();

  bool Running() const { return m_running; }
  bool Done() const { return !m_running && m_next == m_requests.size() && !m_requests.empty(); }
  // Requests answered, of all.
  std::size_t Progress() const { return m_next; }
  std::size_t Maximum() const { return m_requests.size(); }
  const std::vector<SyncSlot>& Slots() const { return m_slots; }
  const std::vector<std::string>& Names() const { return m_names; }

  // Sends the request that waits for its answer once more (it or its answer was lost on the
  // way). False when nothing waits.
  bool RepeatRequest();

  // Called after each answered request and when the read is done.
  void SetProgressHandler(std::function<void()> handler) { m_onProgress = std::move(handler); }
  void SetDoneHandler(std::function<void()> handler) { m_onDone = std::move(handler); }

 private:
  struct Request {
    SysexAddress address{};
    SysexAddress size{};
    std::size_t slot = 0;               // index into m_slots
    std::vector<BlockRef> awaited;      // full read: the blocks the answer carries
    std::vector<bool> arrived;
  };

  void Start(std::vector<SyncSlot> slots, bool names);
  void SendCurrent();
  void Advance();
  void OnFragment(const BlockLocation& where, const ByteString& bytes);
  void OnChange(const Change& change);

  Receiver& m_receiver;
  EditModel& m_model;
  MessageOutput& m_out;
  Subscription m_watch;
  std::vector<SyncSlot> m_slots;
  std::vector<std::string> m_names;
  std::vector<Request> m_requests;
  std::size_t m_next = 0;
  bool m_running = false;
  bool m_namesOnly = false;
  std::function<void()> m_onProgress;
  std::function<void()> m_onDone;
};

// The RQ1s a full read of the slots sends, in order (what a read costs on the wire).
std::vector<ByteString> SlotReadRequests(const std::vector<SyncSlot>& slots, std::uint8_t deviceId);
// The RQ1 that asks for a slot's name alone.
ByteString SlotNameRequest(const SyncSlot& slot, std::uint8_t deviceId);

}  // namespace patchora
