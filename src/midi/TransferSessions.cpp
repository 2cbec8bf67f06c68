#include "midi/TransferSessions.h"

#include <algorithm>
#include <utility>

namespace patchora {
namespace {

// Replaces the running timer with one that first fires after `delay`: the sessions wake
// exactly when the next entry may go instead of at the next whole tick.
// How often a transfer looks again at an output that is still passing an entry on.
constexpr Micros kOutputPoll{5'000};

void Rearm(Scheduler& clock, Scheduler::TimerId& timer, Micros delay, std::function<void()> tick) {
  if (timer != 0) clock.StopTimer(timer);
  timer = clock.StartTimer(std::max(delay, Micros{1}), std::move(tick));
}

}  // namespace

// ---- Receive window -------------------------------------------------------------------

ReceiveSession::ReceiveSession(Receiver& receiver, TransferView& view) : m_receiver(receiver), m_view(view) {
  m_receiver.SetChainEndedHandler(this, [this] { ChainEnded(); });
}

ReceiveSession::~ReceiveSession() { m_receiver.ClearChainEndedHandler(this); }

void ReceiveSession::Activate(TransferKind kind, bool automatic) {
  m_open = true;
  m_kind = kind;
  m_automatic = automatic;
  m_view.TransferStatus("");
  m_view.TransferProgress(0, Receiver::ProgressMaximumOf(kind));
  if (automatic) Start();
}

void ReceiveSession::Start() {
  if (!m_open) return;
  m_receiver.CancelReceive();
  m_completed = false;
  SetCaption(kCaptionStop);
  m_receiver.StartReceive(m_kind);
}

void ReceiveSession::Cancel() {
  const auto& c = m_receiver.Counters();
  if (c.PerformanceBankReceive == 0 && c.ToneBankReceive == 0 && !m_receiver.ReceivingEverything()) {
    Close();
    return;
  }
  m_receiver.CancelReceive();
  m_view.TransferProgress(0, Receiver::ProgressMaximumOf(m_kind));
  SetCaption(kCaptionCancel);
}

void ReceiveSession::Close() {
  if (!m_open) return;
  m_receiver.CancelReceive();
  m_open = false;
  m_automatic = false;
  m_view.CloseTransferWindow();
}

void ReceiveSession::SetCaption(const std::string& caption) {
  m_caption = caption;
  m_view.TransferCaption(caption);
}

void ReceiveSession::ChainEnded() {
  if (!m_open) return;
  m_completed = true;
  SetCaption(kCaptionExit);
  if (m_automatic && m_kind == TransferKind::AllBuffer) Close();
}

// ---- Transmit window ------------------------------------------------------------------

TransmitSession::TransmitSession(const Instrument& inst, SendQueue& queue, Scheduler& clock, MessageOutput& out,
                                 TransferView& view)
    : m_inst(inst), m_queue(queue), m_clock(clock), m_out(out), m_view(view), m_sender(clock, out, kTransmitTick) {}

TransmitSession::~TransmitSession() { StopTimer(); }

void TransmitSession::Activate(TransferKind kind) {
  m_open = true;
  m_kind = kind;
  m_progress = 0;
  m_view.TransferStatus("");
  m_view.TransferProgress(0, m_maximum);
}

void TransmitSession::Start() {
  if (!m_open || Running()) return;
  SetCaption(kCaptionStop);
  m_maximum = static_cast<int>(BuildTransmitQueue(m_queue, m_inst, m_kind));
  m_progress = 0;
  m_refused = 0;
  m_portLost = false;
  m_stalled = false;
  m_view.TransferProgress(0, m_maximum);
  m_timer = m_clock.StartTimer(kTransmitTick, [this] { Tick(); });
}

std::string TransmitSession::NotSentText(const char* why) const {
  // An entry the output still holds has not gone out.
  const int sent = m_progress - (m_out.Sending() ? 1 : 0);
  return std::string(why) + ": " + std::to_string(sent) + " of " + std::to_string(m_maximum) +
         " entries sent, the rest not sent";
}

void TransmitSession::Tick() {
  if (m_out.Lost()) {
    // Nothing sent would arrive: the transfer ends, says why and how far it came, and its
    // button closes the window.
    StopTimer();
    m_portLost = true;
    m_view.TransferStatus(NotSentText(kOutputLostText));
    SetCaption(kCaptionExit);
    return;
  }
  if (m_caption != kCaptionStop) {  // cancelled: the rest stays queued
    StopTimer();
    SetCaption(kCaptionCancel);
    m_view.TransferStatus("");
    return;
  }
  m_stalled = m_out.Stalled();
  if (m_stalled) {
    // The backend takes nothing: nothing more is handed to it, the window says so, and the
    // transfer goes on once the backend takes messages again, or ends with Stop.
    m_view.TransferStatus(kOutputStalledText);
    Rearm(m_clock, m_timer, kTransmitTick, [this] { Tick(); });
    return;
  }
  if (m_queue.Empty()) {
    // The last entry has left the cable: the window says so and its button closes it.
    StopTimer();
    m_view.TransferProgress(m_maximum, m_maximum);
    m_view.TransferStatus(m_refused > 0 ? std::to_string(m_refused) + " entries refused as unsafe (a byte above 7Fh)"
                                        : TransmittedText(m_kind));
    SetCaption(kCaptionExit);
    return;
  }
  if (m_out.Sending()) {
    // The output has not passed the previous entry on yet: the next waits for it, so that at
    // most one entry is on its way when the output stalls.
    Rearm(m_clock, m_timer, kOutputPoll, [this] { Tick(); });
    return;
  }
  if (m_sender.Ready()) {
    const SendQueueEntry& entry = m_queue.Front();
    m_view.TransferProgress(++m_progress, m_maximum);
    m_view.TransferStatus(SendingText(entry));
    if (!m_sender.Send(entry.bytes)) ++m_refused;
    m_queue.PopFront();
  }
  // The next entry goes once the cable is free and a tick has passed since this one began.
  Rearm(m_clock, m_timer, m_sender.WaitBeforeNext(), [this] { Tick(); });
}

void TransmitSession::Cancel() {
  if (m_stalled && Running()) {
    // Stopped while the output takes nothing: the transfer ends now and says how far it came.
    StopTimer();
    SetCaption(kCaptionCancel);
    m_view.TransferStatus(NotSentText(kOutputStalledText));
    return;
  }
  m_progress = 0;
  m_view.TransferProgress(0, m_maximum);
  if (m_caption == kCaptionCancel || m_caption == kCaptionExit) {
    StopTimer();
    m_open = false;
    m_view.CloseTransferWindow();
    return;
  }
  SetCaption(kCaptionCancel);  // the timer stops at its next tick
}

std::string TransmittedText(TransferKind kind) {
  switch (kind) {
    case TransferKind::BufferPerformance: return "PERFORMANCE + 16 PARTS BUFFER SENT";
    case TransferKind::AllBuffer: return "ALL RS BUFFER DATA SENT!";
    case TransferKind::ToneBank: return "TONE USER BANK SENT!";
    case TransferKind::PerformanceBank: return "PERFORMANCE USER BANK SENT!";
    case TransferKind::UserDrumKits: return "ALL USER DRUM KITS DATA SENT!";
    case TransferKind::Everything: return "WHOLE INSTRUMENT SENT!";
  }
  return {};
}

std::string TransmitSession::SendingText(const SendQueueEntry& entry) const {
  switch (m_kind) {
    case TransferKind::BufferPerformance: return "Sending Performance...";
    case TransferKind::AllBuffer: return "Sending Buffer Data...";
    case TransferKind::ToneBank: return "Sending Tone " + std::to_string(entry.record + 1);
    case TransferKind::PerformanceBank: return "Sending Performance " + std::to_string(entry.record + 1);
    case TransferKind::UserDrumKits: return "Sending Uset Drum Data ";
    case TransferKind::Everything: return "Sending Instrument Data " + std::to_string(m_progress) + " of " + std::to_string(m_maximum);
  }
  return {};
}

void TransmitSession::StopTimer() {
  if (m_timer != 0) m_clock.StopTimer(m_timer);
  m_timer = 0;
}

void TransmitSession::SetCaption(const std::string& caption) {
  m_caption = caption;
  m_view.TransferCaption(caption);
}

// ---- Simple and quick send windows ----------------------------------------------------

QueueSendSession::QueueSendSession(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view,
                                   Micros tick)
    : m_queue(queue), m_clock(clock), m_out(out), m_view(view), m_sender(clock, out, tick), m_tick(tick) {}

QueueSendSession::~QueueSendSession() {
  if (m_timer != 0) m_clock.StopTimer(m_timer);
}

void QueueSendSession::Start() {
  if (m_timer != 0) return;
  m_open = true;
  m_progress = 0;
  m_refused = 0;
  m_portLost = false;
  m_maximum = static_cast<int>(m_queue.Size());
  m_view.TransferProgress(0, m_maximum);
  m_timer = m_clock.StartTimer(m_tick, [this] { Tick(); });
}

void QueueSendSession::Tick() {
  if (m_out.Lost()) {
    m_portLost = true;
    m_view.TransferStatus(kOutputLostText);
  }
  if (m_queue.Empty() || m_portLost) {
    m_clock.StopTimer(m_timer);
    m_timer = 0;
    m_open = false;
    m_view.CloseTransferWindow();
    return;
  }
  if (m_sender.Ready()) {
    if (!m_sender.Send(m_queue.Front().bytes)) ++m_refused;
    m_queue.PopFront();
    m_view.TransferProgress(++m_progress, m_maximum);
  }
  Rearm(m_clock, m_timer, m_sender.WaitBeforeNext(), [this] { Tick(); });
}

}  // namespace patchora
