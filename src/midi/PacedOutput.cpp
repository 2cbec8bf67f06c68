#include "midi/PacedOutput.h"

namespace patchora {

namespace {

// How often a waiting queue looks whether the cable is free again: about the wire time of
// a short parameter message.
constexpr Micros kPollInterval{1'000};

}  // namespace

PacedOutput::PacedOutput(Scheduler& clock, MessageOutput& out) : m_clock(clock), m_out(out), m_sender(clock, out) {}

PacedOutput::~PacedOutput() {
  StopTimer();
  for (; !m_queue.Empty(); m_queue.PopFront()) m_out.SendSysexBytes(m_queue.Front().bytes);
}

void PacedOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  m_out.SendShortMessage(status, data1, data2);
}

void PacedOutput::SendSysexBytes(const ByteString& bytes) {
  m_queue.Push(bytes);
  Pump(false);
}

void PacedOutput::Pump(bool fromTimer) {
  while (!m_queue.Empty() && m_sender.Ready()) {
    m_sender.Send(m_queue.Front().bytes);
    m_queue.PopFront();
  }
  if (m_queue.Empty()) {
    StopTimer();
    // Told only when the queue emptied later: a writer that finds it idle right after writing
    // goes on by itself, and is not called back in the middle of its own write.
    if (fromTimer && m_onIdle) m_onIdle();
    return;
  }
  if (m_timer == 0) m_timer = m_clock.StartTimer(kPollInterval, [this] { Pump(true); });
}

void PacedOutput::StopTimer() {
  if (m_timer == 0) return;
  m_clock.StopTimer(m_timer);
  m_timer = 0;
}

}  // namespace patchora
