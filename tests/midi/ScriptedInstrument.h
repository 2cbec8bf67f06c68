#pragma once
// A small stand-in for the instrument: answers each RQ1 from its own image (a whole user
// drum kit request with its five blocks) and stores whole-block DT1 messages. Replies go out
// in order, never nested, like the real instrument's.
#include <deque>
#include <functional>
#include <span>

#include "core/Instrument.h"
#include "core/SysexCodec.h"
#include "midi/Scheduler.h"

namespace patchora::test {

class ScriptedInstrument {
 public:
  using ReplySink = std::function<void(const ByteString&)>;

  void SetReplySink(ReplySink sink) { m_sink = std::move(sink); }
  const Instrument& Memory() const { return m_memory; }
  Instrument& EditMemory() { return m_memory; }
  // Requests from this one on (counted from 1) get no answer.
  std::size_t silentFromRequest = 0;
  std::size_t requestsSeen = 0;

  void Receive(std::span<const std::uint8_t> bytes, Micros) {
    for (const auto& message : SplitSysex(bytes)) Handle(message);
    if (m_delivering) return;
    m_delivering = true;
    while (!m_replies.empty()) {
      const ByteString reply = std::move(m_replies.front());
      m_replies.pop_front();
      if (m_sink) m_sink(reply);
    }
    m_delivering = false;
  }

 private:
  void Handle(const ByteString& message) {
    if (const auto rq = ParseRq1(message); rq.ok) {
      ++requestsSeen;
      if (silentFromRequest != 0 && requestsSeen >= silentFromRequest) return;
      const auto where = LocateAddress(rq.address, 1);
      if (!where) return;
      const int blocks = rq.size == kWholeDrumKitRequestSize ? kDrumBlocksPerKit : 1;
      for (int b = 0; b < blocks; ++b) {
        BlockRef ref = where->block;
        ref.sub += b;
        m_replies.push_back(BuildDt1(m_memory.DeviceId, AddressOf(ref), *BlockData(m_memory, ref)));
      }
      return;
    }
    const auto dt1 = ParseDt1(message);
    if (dt1.ok()) StoreBytes(m_memory, dt1.location, dt1.data) || StoreBlock(m_memory, dt1.location.block, dt1.data);
  }

  Instrument m_memory;
  std::deque<ByteString> m_replies;
  ReplySink m_sink;
  bool m_delivering = false;
};

}  // namespace patchora::test
