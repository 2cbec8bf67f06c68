#pragma once
// The one entry point for every DT1 message that reaches the program: from the instrument,
// from data files and from the librarian. The receiver validates the message and hands the
// block its address names to the editing model, which stores it and tells the views; while a
// receive chain runs it reports progress and asks the instrument for the next block.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/Instrument.h"
#include "model/EditModel.h"
#include "core/MessageOutput.h"
#include "files/BankFiles.h"
#include "midi/ReceiveCounters.h"
#include "midi/RequestChains.h"
#include "core/Scheduler.h"
#include "model/ViewSink.h"

namespace patchora {

// Shown when a running receive got no byte from the instrument for kStallTimeout.
inline constexpr const char* kNoAnswerStatus = "No answer from the RS - press Stop to stop the transfer.";
inline constexpr Micros kStallTimeout{3'000'000};

// A read-back (a send being verified) sees the blocks it asked for before the image does.
class ReadBackListener {
 public:
  virtual ~ReadBackListener() = default;
  // A sound DT1 carrying one whole block arrived. True when the read-back asked for exactly
  // that block: it is then neither stored in the image nor taken by a receive chain.
  virtual bool TakeReadBack(const BlockRef& block, const ByteString& data) = 0;
};

// A chain's request that got no answer for this long is sent again (when repeats are on).
inline constexpr Micros kRepeatAfterSilence{1'500'000};
inline constexpr int kMaxRequestRepeats = 3;

class Receiver {
 public:
  Receiver(EditModel& model, ViewSink& view);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Where requests for the next block go; without an output a chain does not advance.
  void SetOutput(MessageOutput* out) { m_out = out; }
  MessageOutput* Output() const { return m_out; }
  // The device ID requests carry (the instrument's, from its identity reply).
  std::uint8_t DeviceId() const { return m_inst.DeviceId; }
  void SetBankFileWriter(BankFileWriter* files) { m_files = files; }
  // Enables the watch that reports a receive that gets no answer.
  void SetScheduler(Scheduler* scheduler);
  // What that report says; kNoAnswerStatus names the receive window's button, and a caller
  // without that button says how its own transfer stops.
  void SetNoAnswerText(std::string text) { m_noAnswerText = std::move(text); }
  Scheduler* GetScheduler() const { return m_scheduler; }
  // With a scheduler: a chain whose request got no byte back for `after` sends that request
  // again, up to `maxRepeats` times in one silence (the count starts again whenever the
  // instrument speaks). Zero turns repeats off (the default: the receive window waits and
  // says so, as designed, and Stop ends it).
  void SetRepeatAfterSilence(Micros after, int maxRepeats = kMaxRequestRepeats);
  // Requests sent again by the repeat watch or RepeatLastRequest since the last StartReceive.
  int RequestRepeats() const { return m_repeats; }
  // One read-back at a time; null ends it. Blocks it does not take are handled as always.
  void SetReadBackListener(ReadBackListener* listener) { m_readBack = listener; }
  ReadBackListener* GetReadBackListener() const { return m_readBack; }
  // Called whenever a receive chain reaches its last block.
  // One receive window at a time hears the end of a chain: setting the handler replaces the
  // one before, and a window going away clears it only while it is still its own (a window
  // closed late must not silence the one opened after it).
  void SetChainEndedHandler(const void* owner, std::function<void()> handler) {
    m_chainEndedOwner = owner;
    m_onChainEnded = std::move(handler);
  }
  // Told of every receive started with StartReceive that ran to its end, with its kind: all
  // its blocks came from the instrument (the last known state keeps them).
  void SetReceiveCompletedHandler(std::function<void(TransferKind)> handler) { m_onReceived = std::move(handler); }
  void ClearChainEndedHandler(const void* owner) {
    if (owner != m_chainEndedOwner) return;
    m_chainEndedOwner = nullptr;
    m_onChainEnded = nullptr;
  }

  // A sound DT1 that carries only part of a block (the names a sync scan asks for alone) is
  // never stored over the image; while a handler is set it goes to the handler, which sees
  // where its bytes lie. One listener at a time, as for the end of a chain.
  using FragmentHandler = std::function<void(const BlockLocation&, const ByteString&)>;
  void SetFragmentHandler(const void* owner, FragmentHandler handler) {
    m_fragmentOwner = owner;
    m_onFragment = std::move(handler);
  }
  void ClearFragmentHandler(const void* owner) {
    if (owner != m_fragmentOwner) return;
    m_fragmentOwner = nullptr;
    m_onFragment = nullptr;
  }

  // Stores one message if it is a whole, sound block of a handled length; anything else is
  // passed over and counted.
  DispatchResult DispatchIncomingSysex(std::span<const std::uint8_t> message);

  // Starts a receive chain: counters reset, progress 0 of the kind's maximum, first request.
  // Everything asks for the system block, then runs the chains of kEverythingStages one after
  // the other under one progress bar; only the last one ends the receive.
  void StartReceive(TransferKind kind);
  // True while an Everything receive runs, whichever of its stages is current.
  bool ReceivingEverything() const { return m_everything; }
  // An editor asks for one whole temporary drum kit: its five blocks follow one another.
  void StartTemporaryDrumKit(int kit);
  // Stops any chain: every counter 0. Blocks that still arrive are stored without requests.
  void CancelReceive();
  // Ends a running chain because the MIDI connection went away: counters 0, `reason` as the
  // status, the cancel button's caption "Exit". Nothing happens when no chain runs.
  void AbortReceive(const std::string& reason);
  // Any byte from the instrument's input (SysEx or channel data) restarts the silence watch.
  void NoteIncomingActivity();
  // While a chain runs, sends its last request once more (a request or its answer lost on the
  // way is then asked for again). Returns false when no chain is waiting for an answer.
  //
  // Every chain matches each block to the request it answers: only the block the chain asked
  // for advances it, once. A late answer that crosses its repeat, or any answer that comes
  // twice, is stored again but asks for nothing, so a repeat never doubles the chain.
  bool RepeatLastRequest();
  // The block the running chain waits for; empty when none (a chain that was not started
  // here, by counters set from outside, advances on the blocks its counters take).
  std::optional<BlockRef> AwaitedBlock() const { return m_awaited; }

  const ReceiveCounters& Counters() const { return m_counters; }
  ReceiveCounters& Counters() { return m_counters; }
  const ReceiveStats& Stats() const { return m_stats; }
  void ClearStats() { m_stats.Clear(); }
  // Over the whole receive: for Everything, the blocks of every stage so far.
  int Progress() const { return m_progressBase + m_progress; }
  int ProgressMaximum() const { return m_progressTotal; }

  static int ProgressMaximumOf(TransferKind kind);
  // The model the receiver stores into (a receive window makes a receive into the edit buffer
  // one undo step).
  EditModel& model() { return m_model; }

 private:
  void SelectCurrentPerformance(const ByteString& system);
  void StoreSystem();
  void StorePerformanceCommon(const BlockRef& block);
  void StoreUserPerformanceCommon(const BlockRef& block);
  void StorePart(const BlockRef& block);
  void StoreUserPart(const BlockRef& block);
  void StorePartTone(const BlockRef& block);
  void StoreUserTone(const BlockRef& block);
  void StoreTempDrumBlock(const BlockRef& block);
  void StoreUserDrumBlock(const BlockRef& block);

  // Starts one chain of a receive, keeping the progress of the stages before it.
  void StartChain(TransferKind kind);
  void SetProgress(int value);
  void SetStatus(const std::string& text);
  // Ends the running chain: counters 0, bar to maximum, the bank file written when one is
  // named, the status shown, "Exit" on the cancel button.
  void EndChain(const std::string& status, const UserBank* bank, bool beep);
  void RequestBuffer(BufferRequest kind, int index = 0);
  void RequestUser(UserRequest kind, int index, int part = 0);
  void RestartStallWatch();
  void StopStallWatch();
  void RestartRepeatWatch();
  void StopRepeatWatch();
  // True when `block` may advance the running chain (see RepeatLastRequest); moves the
  // awaited block on within a whole drum kit's answer.
  bool TakeAwaited(const BlockRef& block);
  void ResetChain();

  EditModel& m_model;
  Instrument& m_inst;  // read only: requests name its device ID, chains its selections
  ViewSink& m_view;
  MessageOutput* m_out = nullptr;
  std::function<void()> m_lastRequest;  // the chain's latest request, sent again on demand
  std::optional<BlockRef> m_awaited;     // the block that request asks for
  bool m_wholeKitAwaited = false;        // it asked for a whole user drum kit (five blocks)
  ReadBackListener* m_readBack = nullptr;
  Micros m_repeatAfter{0};
  int m_maxRepeats = 0;
  int m_repeatsInSilence = 0;
  int m_repeats = 0;
  Scheduler::TimerId m_repeatTimer = 0;
  BankFileWriter* m_files = nullptr;
  Scheduler* m_scheduler = nullptr;
  Scheduler::TimerId m_stallTimer = 0;
  std::string m_noAnswerText = kNoAnswerStatus;
  std::function<void()> m_onChainEnded;
  std::function<void(TransferKind)> m_onReceived;
  std::optional<TransferKind> m_receiving;  // the kind StartReceive began, until it ends
  const void* m_chainEndedOwner = nullptr;
  FragmentHandler m_onFragment;
  const void* m_fragmentOwner = nullptr;
  // Hands a sound partial-block DT1 to the fragment handler; false when it is none.
  bool HandFragment(std::span<const std::uint8_t> message);
  ReceiveCounters m_counters;
  ReceiveStats m_stats;
  int m_progress = 0;       // within the current chain
  int m_progressMax = 0;    // of the current chain
  int m_progressBase = 0;   // blocks of the stages before the current one
  int m_progressTotal = 0;  // of the whole receive
  bool m_everything = false;
  std::size_t m_nextStage = 0;     // of kEverythingStages
  std::string m_stageFileErrors;   // bank files an earlier stage could not write
};

}  // namespace patchora
