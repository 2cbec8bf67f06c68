#pragma once
// An output that keeps a gesture's many values from outrunning a MIDI cable: SysEx strings go
// into a send queue and leave one by one, each once the cable has carried the one before
// (the pacing the bulk transmissions use). Short messages go out at once. Whoever writes
// through it may wait for the queue to empty before writing more.
#include <functional>

#include "core/MessageOutput.h"
#include "core/Scheduler.h"
#include "midi/SendQueue.h"

namespace patchora {

class PacedOutput : public MessageOutput {
 public:
  PacedOutput(Scheduler& clock, MessageOutput& out);
  // What is still queued goes out at once: nothing written is dropped.
  ~PacedOutput() override;
  PacedOutput(const PacedOutput&) = delete;
  PacedOutput& operator=(const PacedOutput&) = delete;

  void SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  void SendSysexBytes(const ByteString& bytes) override;

  // Nothing queued: everything written has gone out.
  bool Idle() const { return m_queue.Empty(); }
  std::size_t Queued() const { return m_queue.Size(); }
  // Called each time the last queued string has gone out on the clock's timer (not when a
  // string went out at once, as it was written).
  void OnIdle(std::function<void()> call) { m_onIdle = std::move(call); }

 private:
  void Pump(bool fromTimer);
  void StopTimer();

  Scheduler& m_clock;
  MessageOutput& m_out;
  SendQueue m_queue;
  PacedSender m_sender;
  Scheduler::TimerId m_timer = 0;
  std::function<void()> m_onIdle;
};

}  // namespace patchora
