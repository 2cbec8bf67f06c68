#pragma once
// Verified sends. A DT1 has no acknowledgement and MIDI interfaces drop SysEx, so after a send
// the program reads back (RQ1) every block it wrote and compares the bytes it wrote with the
// instrument's answer. Blocks that differ are sent again and read once more, a few rounds,
// and those that still differ are named by slot. "SENT" means handed to the port; "VERIFIED"
// means the instrument holds it.
//
// The read-back runs on the receiver and the scheduler like the receive chains: it asks for
// one block at a time, the receiver hands it the answer before the image sees it (the image
// keeps what was sent), and a request that got no answer is asked again after a silence and
// then counts as a block that did not arrive. Every send path uses it through the paced send
// sessions (TransferSessions.h): the transmit, simple send and quick send windows, Restore
// Instrument, a write to a user location and the command line's send.
//
//   SendVerifier verifier(receiver, clock, out);
//   WrittenBlocks written;
//   written.Add(dt1Messages);                       // what was handed to the port
//   verifier.Start(written.Blocks(), [](const VerifyOutcome& o) { ... VerifiedText(o) ... });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ByteString.h"
#include "core/MessageOutput.h"
#include "core/Scheduler.h"
#include "core/SysexAddress.h"
#include "midi/Receiver.h"
#include "midi/SendQueue.h"

namespace patchora {

// Reads of a block that keeps differing, with a resend between two reads.
inline constexpr int kVerifyRounds = 3;
// A read-back request that got no answer for this long is sent again, this many times; then
// its block counts as not arrived.
inline constexpr Micros kReadBackRepeatAfter{1'500'000};
inline constexpr int kReadBackRepeats = 2;
// After this many blocks in a row without any answer the instrument is taken as silent: the
// read-back ends, every block not found counting as not arrived.
inline constexpr int kSilentBlocks = 3;
// Resent blocks go at the transmit window's pace: the instrument writes its memory meanwhile.
inline constexpr Micros kResendTick = kTransmitTick;
// A failure names at most this many slots, then "...".
inline constexpr std::size_t kNamedSlots = 10;

// The bytes a send wrote into one block of the instrument.
struct WrittenBlock {
  BlockRef block;
  ByteString expected;               // the block's size; bytes not written are not compared
  std::vector<bool> written;         // which of its bytes the send wrote
  std::vector<ByteString> messages;  // the DT1 messages that wrote them, in the order sent
};

// The blocks a send wrote, gathered from the strings handed to the output.
class WrittenBlocks {
 public:
  // Notes every DT1 of `sysex` (one message or several concatenated) that lands inside one
  // block of the map; other messages (universal messages, requests) are passed over.
  void Add(std::span<const std::uint8_t> sysex);
  void Clear();
  bool Empty() const { return m_blocks.empty(); }
  // In the order first written.
  const std::vector<WrittenBlock>& Blocks() const { return m_blocks; }

 private:
  std::vector<WrittenBlock> m_blocks;
  std::map<std::tuple<int, int, int>, std::size_t> m_index;
};

// How a block's slot is named in reports: "U:010" (user performance 10, common or part),
// "Tone U:010", "DU:01", "System", "Performance", "Part 03", "Tone 03" (a part's tone in the
// edit buffer), "Drum Kit 1" (the edit buffer's).
std::string BlockSlotText(const BlockRef& block);

struct VerifyOutcome {
  int blocks = 0;                 // blocks read back
  std::vector<BlockRef> missing;  // still differ, or never answered, after every round
  // The blocks the instrument was found to hold as sent: the whole block as it answered.
  std::vector<std::pair<BlockRef, ByteString>> held;
  int resent = 0;      // messages sent again
  int rounds = 0;      // reads of the blocks (1 when everything arrived at once)
  bool stopped = false;  // stopped, or the port went away, before the end
  bool silent = false;   // the instrument stopped answering (kSilentBlocks)
  bool Verified() const { return !stopped && missing.empty(); }
};

// "VERIFIED"; "3 BLOCKS DID NOT ARRIVE: U:010, U:011, Tone U:005" (each slot once, at most
// kNamedSlots, then "..."); "1 BLOCK DID NOT ARRIVE: DU:02"; "NOT VERIFIED" when stopped; a
// silent instrument adds " (NO ANSWER FROM THE RS)" to the blocks that did not arrive.
std::string VerifiedText(const VerifyOutcome& outcome);

class SendVerifier : public ReadBackListener {
 public:
  using Done = std::function<void(const VerifyOutcome&)>;
  // The blocks read in the current round, and how many there are.
  using Progress = std::function<void(int value, int maximum)>;

  // Requests go to `out` with the receiver's device ID.
  SendVerifier(Receiver& receiver, Scheduler& clock, MessageOutput& out);
  ~SendVerifier() override;
  SendVerifier(const SendVerifier&) = delete;
  SendVerifier& operator=(const SendVerifier&) = delete;

  // Reads back `blocks`; `done` runs once when every block was found as sent, or after the
  // last round, or on Stop. With an instrument that answers at once it may run before Start
  // returns. Nothing to read ends verified at once.
  void Start(std::vector<WrittenBlock> blocks, Done done, Progress progress = {});
  // Ends now: `done` runs with `stopped` set.
  void Stop();
  bool Running() const { return m_running; }
  // Read-back requests sent, repeats included (for the benchmark and tests).
  int RequestsSent() const { return m_requests; }

  bool TakeReadBack(const BlockRef& block, const ByteString& data) override;

 private:
  void ReadNext();
  void SendRequest();
  void RequestUnanswered();
  void Compared(bool same, const ByteString* data);
  void EndRound();
  void ResendNext();
  void Finish(bool stopped);
  void StopTimer();

  Receiver& m_receiver;
  Scheduler& m_clock;
  MessageOutput& m_out;
  PacedSender m_resender;
  PacedSender m_requester;  // read-back requests, never faster than the cable
  std::vector<WrittenBlock> m_blocks;
  std::vector<std::size_t> m_reading;    // indexes into m_blocks read this round
  std::size_t m_next = 0;                // of m_reading
  std::vector<std::size_t> m_differing;  // this round
  std::vector<ByteString> m_resend;      // messages still to send again
  std::size_t m_resendNext = 0;
  std::map<std::size_t, ByteString> m_held;
  Done m_done;
  Progress m_progress;
  VerifyOutcome m_outcome;
  Scheduler::TimerId m_timer = 0;
  int m_repeats = 0;
  int m_requests = 0;
  int m_unansweredInARow = 0;
  bool m_running = false;
};

// How the program's sends are verified: the receiver whose input the read-back listens on,
// whether verification is on (a setting, on by default), and who hears of every outcome (the
// last known state of the instrument).
struct SendVerification {
  Receiver* receiver = nullptr;  // none: sends are not verified
  // Whether sends are verified now, asked as each read-back would start; empty: always.
  std::function<bool()> enabled;
  std::function<void(const VerifyOutcome&)> verified;
  bool Active() const { return receiver != nullptr && (!enabled || enabled()); }
};

}  // namespace patchora
