#pragma once
// The logic of the receive, transmit, simple send and quick send windows: what their buttons
// do, what their timers send, and what they show. The GUI windows and the command line drive
// these and show what they report through a TransferView.
#include <string>

#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "midi/ReceiveCounters.h"
#include "midi/MidiPort.h"
#include "midi/Receiver.h"
#include "core/Scheduler.h"
#include "midi/SendQueue.h"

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

// Sends the queue entry by entry: each as soon as the cable is free and a tick (42 ms) has
// passed since the previous one began (PacedSender). When the last entry has left the cable
// the window shows TransmittedText, the bar full and the button "Exit"; a cancelled
// transmission ends with an empty status and "Cancel".
class TransmitSession {
 public:
  TransmitSession(const Instrument& inst, SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view);
  ~TransmitSession();
  TransmitSession(const TransmitSession&) = delete;
  TransmitSession& operator=(const TransmitSession&) = delete;

  void Activate(TransferKind kind);
  void SelectKind(TransferKind kind) { m_kind = kind; }
  void SetExtraGapPerMessage(Micros gap) { m_sender.SetExtraGapPerMessage(gap); }
  void Start();
  void Cancel();

  bool IsOpen() const { return m_open; }
  bool Running() const { return m_timer != 0; }
  const std::string& Caption() const { return m_caption; }
  int Progress() const { return m_progress; }
  // Entries the output refused as unsafe (a byte above 7Fh inside a message).
  int RefusedEntries() const { return m_refused; }
  // The output's port went away during the transfer, which then stopped.
  bool PortLost() const { return m_portLost; }
  // The output takes no messages: the transfer waits (and says so) until it does or is stopped.
  bool Stalled() const { return m_stalled; }

 private:
  void Tick();
  std::string NotSentText(const char* why) const;
  void StopTimer();
  void SetCaption(const std::string& caption);
  std::string SendingText(const SendQueueEntry& entry) const;

  const Instrument& m_inst;
  SendQueue& m_queue;
  Scheduler& m_clock;
  MessageOutput& m_out;
  TransferView& m_view;
  PacedSender m_sender;
  TransferKind m_kind = TransferKind::AllBuffer;
  Scheduler::TimerId m_timer = 0;
  bool m_open = false;
  std::string m_caption = kCaptionCancel;
  int m_progress = 0;
  int m_maximum = 0;
  int m_refused = 0;
  bool m_portLost = false;
  bool m_stalled = false;
};

// The simple send window (42 ms) and the quick send window (10 ms): send whatever the queue
// holds, each entry once the cable is free and a tick has passed since the previous began,
// then close.
class QueueSendSession {
 public:
  QueueSendSession(SendQueue& queue, Scheduler& clock, MessageOutput& out, TransferView& view, Micros tick);
  ~QueueSendSession();
  QueueSendSession(const QueueSendSession&) = delete;
  QueueSendSession& operator=(const QueueSendSession&) = delete;

  void SetExtraGapPerMessage(Micros gap) { m_sender.SetExtraGapPerMessage(gap); }
  void Start();
  bool IsOpen() const { return m_open; }
  int Progress() const { return m_progress; }
  int RefusedEntries() const { return m_refused; }
  // The output's port went away; the session stopped and closed.
  bool PortLost() const { return m_portLost; }

 private:
  void Tick();

  SendQueue& m_queue;
  Scheduler& m_clock;
  MessageOutput& m_out;
  TransferView& m_view;
  PacedSender m_sender;
  Micros m_tick;
  Scheduler::TimerId m_timer = 0;
  bool m_open = false;
  int m_progress = 0;
  int m_maximum = 0;
  int m_refused = 0;
  bool m_portLost = false;
};

}  // namespace patchora
