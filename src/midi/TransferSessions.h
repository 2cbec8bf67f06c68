#pragma once
// The logic of the receive, transmit, simple send and quick send windows: what their buttons
// do, what their timers send, and what they show. The GUI windows and the command line drive
// these and show what they report through a TransferView.
#include <memory>
#include <optional>
#include <string>

#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "midi/ReceiveCounters.h"
#include "midi/MidiPort.h"
#include "midi/Receiver.h"
#include "core/Scheduler.h"
#include "midi/SendQueue.h"
#include "midi/SendVerifier.h"

namespace patchora {

inline constexpr const char* kCaptionStop = "Stop";
inline constexpr const char* kCaptionCancel = "Cancel";
inline constexpr const char* kCaptionExit = "Exit";

// What a transfer window shows. Receive progress and status come through the ViewSink.
class TransferView {
 public:
  virtual ~TransferView() = default;
  virtual void TransferProgress(int /*value*/, int /*maximum*/) {}
  virtual void TransferStatus(const std::string& /*text*/) {}
  // The caption of the cancel button.
  virtual void TransferCaption(const std::string& /*caption*/) {}
  virtual void CloseTransferWindow() {}
};

class ReceiveSession {
 public:
  ReceiveSession(Receiver& receiver, TransferView& view);
  ~ReceiveSession();
  ReceiveSession(const ReceiveSession&) = delete;
  ReceiveSession& operator=(const ReceiveSession&) = delete;

  // The window opens with the opener's kind; an automatic receive starts at once and the
  // window closes itself when all buffer data has arrived.
  void Activate(TransferKind kind, bool automatic = false);
  void SelectKind(TransferKind kind) { m_kind = kind; }
  void Start();
  // Closes the window unless a bank or Everything receive runs; such a receive is stopped instead and the
  // window stays open with "Cancel", so that a second Cancel closes it.
  void Cancel();
  // Closing stops any chain still running.
  void Close();

  TransferKind Kind() const { return m_kind; }
  bool IsOpen() const { return m_open; }
  bool Automatic() const { return m_automatic; }
  // The last receive started here ran to its end (not cancelled, not aborted).
  bool Completed() const { return m_completed; }
  const std::string& Caption() const { return m_caption; }

 private:
  void SetCaption(const std::string& caption);
  void ChainEnded();

  Receiver& m_receiver;
  TransferView& m_view;
  TransferKind m_kind = TransferKind::AllBuffer;
  bool m_automatic = false;
  bool m_open = false;
  bool m_completed = false;
  std::string m_caption = kCaptionCancel;
};

// What the transmit window shows once every entry of a kind has gone out, worded as the
// receive window's end of the same kind ("TONE USER BANK SENT!").
std::string TransmittedText(TransferKind kind);

// What the simple and quick send windows show after a verified send, before their verdict.
inline constexpr const char* kQueueSentText = "DATA SENT!";

// What the transmit, simple send and quick send windows share: the queue's entries handed to
// the output one at a time, each once the cable is free and a tick has passed since the
// previous began (PacedSender), with at most one entry on its way to the backend. An output
// that takes nothing is reported ("MIDI OUT stalled") and waited for; Stop while it is stalled
// ends the send at once saying how far it came. The windows differ in how they end.
//
// With a verification that is on, the blocks the entries wrote are read back once the last
// entry has gone (SendVerifier.h), the bar following the read-back; the send ends when that
// ends, and Stop meanwhile ends it unverified.
class PacedSend {
 public:
  PacedSend(const PacedSend&) = delete;
  PacedSend& operator=(const PacedSend&) = delete;

  void SetExtraGapPerMessage(Micros gap) { m_sender.SetExtraGapPerMessage(gap); }
  // Null, or a verification that is off: the send ends when the last entry has gone.
  void SetVerification(const SendVerification* verification) { m_verification = verification; }
  // While entries go out or the read-back runs.
  bool Running() const { return m_timer != 0 || Verifying(); }
  bool Verifying() const { return m_verifier && m_verifier->Running(); }
  // The last send's verification; empty when none ran (off, or the send did not end).
  const std::optional<VerifyOutcome>& Verification() const { return m_outcome; }
  const std::string& Caption() const { return m_caption; }
  int Progress() const { return m_progress; }
  // Entries the output refused as unsafe (a byte above 7Fh inside a message).
  int RefusedEntries() const { return m_refused; }
  // The output's port went away during the send, which then stopped.
  bool PortLost() const { return m_portLost; }
  // The output takes no messages: the send waits (and says so) until it does or is stopped.
  bool Stalled() const { return m_stalled; }

 protected:
  PacedSend(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view, Micros tick);
  virtual ~PacedSend();

  // Sends the queue's `maximum` entries from the next tick on; the button reads "Stop".
  void Begin(int maximum);
  // Stop pressed while the output is stalled: the send ends now, says how far it came and
  // the button reads "Cancel". False (nothing done) when the send is not stalled.
  bool EndStalled();
  // Stop pressed during the read-back: it ends now and the send ends unverified (AllSent).
  // False when no read-back runs.
  bool EndVerifying();
  void StopTimer();
  void SetCaption(const std::string& caption);
  std::string NotSentText(const char* why) const;

  // How the send ends: the port went away (m_portLost is set), Stop was pressed (the rest
  // stays queued), or the last entry went (and its verification, if any, ended).
  virtual void PortWentAway() = 0;
  virtual void Stopped() = 0;
  virtual void AllSent() = 0;
  // The status shown while `entry` goes out.
  virtual std::string SendingText(const SendQueueEntry& entry) const = 0;
  // What a whole send is called in its end text ("ALL RS BUFFER DATA SENT!").
  virtual std::string SentText() const = 0;

  SendQueue& m_queue;
  Scheduler& m_clock;
  MessageOutput& m_out;
  TransferView& m_view;
  int m_progress = 0;
  int m_maximum = 0;
  int m_refused = 0;
  bool m_portLost = false;
  std::optional<VerifyOutcome> m_outcome;

 private:
  void Tick();
  // Starts the read-back of what was sent; false when there is nothing to verify.
  bool StartVerifying();
  void Verified(const VerifyOutcome& outcome);

  const SendVerification* m_verification = nullptr;
  std::unique_ptr<SendVerifier> m_verifier;
  WrittenBlocks m_written;

  PacedSender m_sender;
  Micros m_tick;
  Scheduler::TimerId m_timer = 0;
  std::string m_caption = kCaptionCancel;
  bool m_stalled = false;
};

// The transmit window: sends one kind of data (TransferKind). When the last entry has left
// the cable the window shows TransmittedText (and, verified, " - " and VerifiedText: "ALL RS
// BUFFER DATA SENT! - VERIFIED"), the bar full and the button "Exit"; a cancelled
// transmission ends with an empty status and "Cancel"; a lost port says what was not sent and
// the button reads "Exit".
class TransmitSession : public PacedSend {
 public:
  TransmitSession(const Instrument& inst, SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view);

  void Activate(TransferKind kind);
  void SelectKind(TransferKind kind) { m_kind = kind; }
  void Start();
  void Cancel();
  bool IsOpen() const { return m_open; }

 private:
  void PortWentAway() override;
  void Stopped() override;
  void AllSent() override;
  std::string SendingText(const SendQueueEntry& entry) const override;
  std::string SentText() const override { return TransmittedText(m_kind); }

  const Instrument& m_inst;
  TransferKind m_kind = TransferKind::AllBuffer;
  bool m_open = false;
};

// The simple send window (42 ms) and the quick send window (10 ms): send whatever the queue
// holds, then close. Stop ends the send like the transmit window's: at the next tick, or at
// once while the output is stalled; the window then stays open with "Cancel", which closes it.
// A lost port ends it saying how far it came, the window open with "Exit", which closes it.
// A verified send closes the window as well; one that is not stays open naming what did not
// arrive ("DATA SENT! - 3 BLOCKS DID NOT ARRIVE: U:010, ...") with "Exit".
class QueueSendSession : public PacedSend {
 public:
  QueueSendSession(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view, Micros tick);

  void Start();
  // "Stop" while sending, "Cancel" (closes) once stopped, "Exit" (closes) after a lost port.
  void Cancel();
  bool IsOpen() const { return m_open; }
  // Every entry of the queue went out.
  bool Completed() const { return m_completed; }

 private:
  void PortWentAway() override;
  void Stopped() override;
  void AllSent() override;
  std::string SendingText(const SendQueueEntry& entry) const override;
  std::string SentText() const override { return kQueueSentText; }
  void Close();

  bool m_open = false;
  bool m_completed = false;
};

}  // namespace patchora
