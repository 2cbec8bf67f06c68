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

// ---- Paced sends ----------------------------------------------------------------------

PacedSend::PacedSend(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view, Micros tick)
    : m_queue(queue), m_clock(clock), m_out(out), m_view(view), m_sender(clock, out, tick), m_tick(tick) {}

PacedSend::~PacedSend() { StopTimer(); }

void PacedSend::Begin(int maximum) {
  SetCaption(kCaptionStop);
  m_maximum = maximum;
  m_progress = 0;
  m_refused = 0;
  m_portLost = false;
  m_stalled = false;
  m_outcome.reset();
  m_written.Clear();
  m_view.TransferProgress(0, m_maximum);
  m_timer = m_clock.StartTimer(m_tick, [this] { Tick(); });
}

std::string PacedSend::NotSentText(const char* why) const {
  // An entry the output still holds has not gone out.
  const int sent = m_progress - (m_out.Sending() ? 1 : 0);
  return std::string(why) + ": " + std::to_string(sent) + " of " + std::to_string(m_maximum) +
         " entries sent, the rest not sent";
}

void PacedSend::Tick() {
  if (m_out.Lost()) {
    // Nothing sent would arrive: the send ends.
    StopTimer();
    m_portLost = true;
    PortWentAway();
    return;
  }
  if (m_caption != kCaptionStop) {  // stopped: the rest stays queued
    StopTimer();
    Stopped();
    return;
  }
  m_stalled = m_out.Stalled();
  if (m_stalled) {
    // The backend takes nothing: nothing more is handed to it, the window says so, and the
    // send goes on once the backend takes messages again, or ends with Stop.
    m_view.TransferStatus(kOutputStalledText);
    Rearm(m_clock, m_timer, m_tick, [this] { Tick(); });
    return;
  }
  if (m_queue.Empty()) {
    StopTimer();
    if (!StartVerifying()) AllSent();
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
    if (m_sender.Send(entry.bytes)) m_written.Add(entry.bytes);
    else ++m_refused;
    m_queue.PopFront();
  }
  // The next entry goes once the cable is free and a tick has passed since this one began.
  Rearm(m_clock, m_timer, m_sender.WaitBeforeNext(), [this] { Tick(); });
}

bool PacedSend::EndStalled() {
  if (!m_stalled || !Running()) return false;
  StopTimer();
  SetCaption(kCaptionCancel);
  m_view.TransferStatus(NotSentText(kOutputStalledText));
  return true;
}

bool PacedSend::StartVerifying() {
  if (m_verification == nullptr || !m_verification->Active() || m_written.Empty()) return false;
  if (!m_verifier) m_verifier = std::make_unique<SendVerifier>(*m_verification->receiver, m_clock, m_out);
  m_view.TransferStatus(SentText() + " - VERIFYING...");
  // The bar follows the read-back; it may end at once (an instrument in the same process).
  m_verifier->Start(
      m_written.Blocks(), [this](const VerifyOutcome& outcome) { Verified(outcome); },
      [this](int value, int maximum) { m_view.TransferProgress(value, maximum); });
  return true;
}

void PacedSend::Verified(const VerifyOutcome& outcome) {
  m_outcome = outcome;
  if (m_verification != nullptr && m_verification->verified) m_verification->verified(outcome);
  AllSent();
}

bool PacedSend::EndVerifying() {
  if (!Verifying()) return false;
  m_verifier->Stop();
  return true;
}

void PacedSend::StopTimer() {
  if (m_timer != 0) m_clock.StopTimer(m_timer);
  m_timer = 0;
}

void PacedSend::SetCaption(const std::string& caption) {
  m_caption = caption;
  m_view.TransferCaption(caption);
}

// ---- Transmit window ------------------------------------------------------------------

TransmitSession::TransmitSession(const Instrument& inst, SendQueue& queue, Scheduler& clock, MessageOutput& out,
                                 TransferView& view)
    : PacedSend(queue, clock, out, view, kTransmitTick), m_inst(inst) {}

void TransmitSession::Activate(TransferKind kind) {
  m_open = true;
  m_kind = kind;
  m_progress = 0;
  m_view.TransferStatus("");
  m_view.TransferProgress(0, m_maximum);
}

void TransmitSession::Start() {
  if (!m_open || Running()) return;
  Begin(static_cast<int>(BuildTransmitQueue(m_queue, m_inst, m_kind)));
}

void TransmitSession::PortWentAway() {
  // Says why and how far it came, and the button closes the window.
  m_view.TransferStatus(NotSentText(kOutputLostText));
  SetCaption(kCaptionExit);
}

void TransmitSession::Stopped() {
  SetCaption(kCaptionCancel);
  m_view.TransferStatus("");
}

void TransmitSession::AllSent() {
  // The last entry has left the cable (and was read back): the window says so and its button
  // closes it.
  m_view.TransferProgress(m_maximum, m_maximum);
  std::string text = TransmittedText(m_kind);
  if (m_outcome) text += " - " + VerifiedText(*m_outcome);
  m_view.TransferStatus(m_refused > 0 ? std::to_string(m_refused) + " entries refused as unsafe (a byte above 7Fh)"
                                      : text);
  SetCaption(kCaptionExit);
}

void TransmitSession::Cancel() {
  if (EndStalled() || EndVerifying()) return;
  m_progress = 0;
  m_view.TransferProgress(0, m_maximum);
  if (Caption() == kCaptionCancel || Caption() == kCaptionExit) {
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

// ---- Simple and quick send windows ----------------------------------------------------

QueueSendSession::QueueSendSession(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view,
                                   Micros tick)
    : PacedSend(queue, clock, out, view, tick) {}

void QueueSendSession::Start() {
  if (Running()) return;
  m_open = true;
  m_completed = false;
  Begin(static_cast<int>(m_queue.Size()));
}

void QueueSendSession::Cancel() {
  if (!m_open || EndStalled() || EndVerifying()) return;
  if (Caption() == kCaptionStop) {
    SetCaption(kCaptionCancel);  // the timer stops at its next tick
    return;
  }
  Close();
}

void QueueSendSession::PortWentAway() {
  // Like the transmit window: says why and how far it came, and the button closes the window.
  m_view.TransferStatus(NotSentText(kOutputLostText));
  SetCaption(kCaptionExit);
}

void QueueSendSession::Stopped() { m_view.TransferStatus(""); }

void QueueSendSession::AllSent() {
  m_completed = true;
  if (m_outcome && !m_outcome->Verified()) {
    // The window stays and says what did not arrive; its button closes it.
    m_view.TransferProgress(m_maximum, m_maximum);
    m_view.TransferStatus(SentText() + " - " + VerifiedText(*m_outcome));
    SetCaption(kCaptionExit);
    return;
  }
  Close();
}

// The windows show no text while the entries go; a stall said before is taken back.
std::string QueueSendSession::SendingText(const SendQueueEntry& /*entry*/) const { return {}; }

void QueueSendSession::Close() {
  StopTimer();
  m_open = false;
  m_view.CloseTransferWindow();
}

}  // namespace patchora
