#pragma once
// The queue of prepared SysEx strings that bulk transmissions send, and the pacing that keeps
// them from outrunning a MIDI cable.
#include <cstddef>
#include <deque>

#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "midi/ReceiveCounters.h"
#include "core/Scheduler.h"

namespace patchora {

// One entry: a DT1 message or several concatenated (a whole performance is 17 messages).
// `record` is the bank record it carries (0-127), or -1.
struct SendQueueEntry {
  ByteString bytes;
  int record = -1;
};

class SendQueue {
 public:
  void Clear() { m_entries.clear(); }
  void Push(ByteString bytes, int record = -1) { m_entries.push_back({std::move(bytes), record}); }
  bool Empty() const { return m_entries.empty(); }
  std::size_t Size() const { return m_entries.size(); }
  const SendQueueEntry& Front() const { return m_entries.front(); }
  void PopFront() { m_entries.pop_front(); }
  std::size_t TotalBytes() const;

 private:
  std::deque<SendQueueEntry> m_entries;
};

// Empties the queue and fills it for a transmit kind: the edit buffer's dumps for kinds 1
// and 8, one entry per user tone, per user performance (17 messages) or per user drum kit
// block; Everything sends the system block, both user banks, the user kits and then the edit
// buffer. A block that holds no data has nothing to send and gets no entry. Returns the
// number of entries.
std::size_t BuildTransmitQueue(SendQueue& queue, const Instrument& inst, TransferKind kind);

// A MIDI cable carries 31250 bits a second, 10 bits a byte.
inline constexpr Micros kWireTimePerByte{320};
inline constexpr Micros kTransmitTick{42'000};   // transmit and simple send windows
inline constexpr Micros kQuickSendTick{10'000};  // quick send window

constexpr Micros WireTime(std::size_t bytes) { return kWireTimePerByte * static_cast<long long>(bytes); }

// Sends strings no faster than the cable carries them: after an entry, the next may go once
// its bytes' wire time and an optional extra gap per message have passed, and no sooner than
// the minimum spacing after the previous entry began.
class PacedSender {
 public:
  PacedSender(Scheduler& clock, MessageOutput& out, Micros minimumSpacing = Micros{0})
      : m_clock(clock), m_out(out), m_spacing(minimumSpacing) {}
  void SetExtraGapPerMessage(Micros gap) { m_extraGap = gap; }
  Micros ExtraGapPerMessage() const { return m_extraGap; }
  bool Ready() const { return m_clock.Now() >= m_earliestNext; }
  // Sends at once (the caller checks Ready); false when the string was refused as unsafe.
  bool Send(const ByteString& bytes);
  Micros EarliestNext() const { return m_earliestNext; }
  // How long from now until the next entry may go; zero when it may go now.
  Micros WaitBeforeNext() const { return Ready() ? Micros{0} : m_earliestNext - m_clock.Now(); }

 private:
  Scheduler& m_clock;
  MessageOutput& m_out;
  Micros m_spacing;
  Micros m_extraGap{0};
  Micros m_earliestNext{0};
};

}  // namespace patchora
