/*
 * Records what a send wrote and reads it back from the instrument to check it. WrittenBlocks::Add
 * splits sent SysEx into DT1 messages and builds per block the expected bytes and a mask of the
 * positions written. SendVerifier::Start makes itself the receiver's read-back listener and asks
 * for each block in turn; TakeReadBack compares answers, RequestUnanswered repeats silent
 * requests, and EndRound resends the differing blocks and reads them again. Finish detaches the
 * listener, sorts blocks into held and missing and calls the done callback once.
 */
#include "midi/SendVerifier.h"

#include <algorithm>
#include <set>

#include "core/Send.h"
#include "core/SysexCodec.h"
#include "model/UserMemoryWrite.h"

namespace patchora {
namespace {

std::tuple<int, int, int> KeyOf(const BlockRef& block) {
  return {static_cast<int>(block.kind), block.index, block.sub};
}

// Zero-pads below ten: 7 gives "07", 12 gives "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// How often a resend looks again at an output still passing a message on.
constexpr Micros kOutputPoll{5'000};

// Only positions the send wrote must match; bytes it never touched may differ. A size mismatch
// fails at once.
bool HoldsWhatWasWritten(const WrittenBlock& block, const ByteString& data) {
  if (data.size() != block.expected.size()) return false;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (block.written[i] && data[i] != block.expected[i]) return false;
  return true;
}

}  // namespace

// ---- What a send wrote ------------------------------------------------------------------

void WrittenBlocks::Add(std::span<const std::uint8_t> sysex) {
  for (const ByteString& message : SplitSysex(sysex)) {
    const Dt1Message dt1 = ParseDt1(message);
    // Messages that do not parse as a DT1 are skipped.
    if (!dt1.ok()) continue;
    const BlockRef block = dt1.location.block;
    const std::size_t size = BlockSize(block);
    // The index takes a position only the first time a block is seen; later messages for that
    // block fill the same entry.
    auto [at, added] = m_index.try_emplace(KeyOf(block), m_blocks.size());
    if (added) m_blocks.push_back({block, ByteString(size, 0), std::vector<bool>(size, false), {}});
    WrittenBlock& entry = m_blocks[at->second];
    // Bytes beyond the block's size are dropped: 16 bytes at offset 120 of a 128-byte block write
    // 8.
    for (std::size_t i = 0; i < dt1.data.size() && dt1.location.offset + i < size; ++i) {
      entry.expected[dt1.location.offset + i] = dt1.data[i];
      entry.written[dt1.location.offset + i] = true;
    }
    // The raw messages are kept so EndRound can send this block again.
    entry.messages.push_back(message);
  }
}

void WrittenBlocks::Clear() {
  m_blocks.clear();
  m_index.clear();
}

// ---- Texts ------------------------------------------------------------------------------

std::string BlockSlotText(const BlockRef& block) {
  switch (block.kind) {
    case BlockKind::System: return "System";
    case BlockKind::PerformanceCommon: return "Performance";
    case BlockKind::Part: return "Part " + TwoDigits(block.index + 1);
    case BlockKind::PartTone: return "Tone " + TwoDigits(block.index + 1);
    case BlockKind::TempDrumBlock: return "Drum Kit " + std::to_string(block.index + 1);
    case BlockKind::UserPerformanceCommon:
    // A user performance common and its parts share one slot text, so VerifiedText names that
    // location once.
    case BlockKind::UserPart: return UserLocationText(UserLocationKind::Performance, block.index);
    case BlockKind::UserTone: return "Tone " + UserLocationText(UserLocationKind::Tone, block.index);
    case BlockKind::UserDrumBlock: return UserLocationText(UserLocationKind::DrumKit, block.index);
  }
  return {};
}

std::string VerifiedText(const VerifyOutcome& outcome) {
  // Checked first: a stopped read-back reads NOT VERIFIED whatever is missing.
  if (outcome.stopped) return "NOT VERIFIED";
  if (outcome.missing.empty()) return "VERIFIED";
  std::vector<std::string> slots;
  for (const BlockRef& block : outcome.missing) {
    std::string slot = BlockSlotText(block);
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(std::move(slot));
  }
  // The count is of blocks, the names of distinct slots: a user performance common and three of
  // its parts missing give "4 BLOCKS" with one name.
  const std::size_t count = outcome.missing.size();
  std::string text = std::to_string(count) + (count == 1 ? " BLOCK DID NOT ARRIVE: " : " BLOCKS DID NOT ARRIVE: ");
  // At most kNamedSlots names; more slots end the text with ", ...".
  for (std::size_t i = 0; i < slots.size() && i < kNamedSlots; ++i) text += (i > 0 ? ", " : "") + slots[i];
  if (slots.size() > kNamedSlots) text += ", ...";
  if (outcome.silent) text += " (NO ANSWER FROM THE RS)";
  return text;
}

// ---- The read-back ----------------------------------------------------------------------

SendVerifier::SendVerifier(Receiver& receiver, Scheduler& clock, MessageOutput& out)
    : m_receiver(receiver),
      m_clock(clock),
      m_out(out),
      m_resender(clock, out, kResendTick),
      m_requester(clock, out) {}

SendVerifier::~SendVerifier() {
  StopTimer();
  // Cleared only while still this verifier's, so another listener is not removed.
  if (m_receiver.GetReadBackListener() == this) m_receiver.SetReadBackListener(nullptr);
}

void SendVerifier::Start(std::vector<WrittenBlock> blocks, Done done, Progress progress) {
  StopTimer();
  m_blocks = std::move(blocks);
  m_done = std::move(done);
  m_progress = std::move(progress);
  m_outcome = VerifyOutcome{};
  m_held.clear();
  m_differing.clear();
  m_reading.clear();
  // The first round reads every block, in the order given.
  for (std::size_t i = 0; i < m_blocks.size(); ++i) m_reading.push_back(i);
  m_next = 0;
  m_requests = 0;
  m_unansweredInARow = 0;
  m_running = true;
  // Registered before the first request so an answer that comes at once reaches TakeReadBack.
  m_receiver.SetReadBackListener(this);
  if (m_progress) m_progress(0, static_cast<int>(m_reading.size()));
  ReadNext();
}

void SendVerifier::Stop() {
  if (m_running) Finish(true);
}

void SendVerifier::ReadNext() {
  if (!m_running) return;
  if (m_out.Lost()) {
    Finish(true);
    return;
  }
  if (m_next >= m_reading.size()) {
    EndRound();
    return;
  }
  // The repeat count is per block.
  m_repeats = 0;
  SendRequest();
}

void SendVerifier::SendRequest() {
  StopTimer();
  // The requester is paced; the request waits out the previous one's wire time.
  if (!m_requester.Ready()) {
    // The previous request is still on the cable (its answer came back at once).
    m_timer = m_clock.StartTimer(m_requester.WaitBeforeNext(), [this] { SendRequest(); });
    return;
  }
  const BlockRef block = m_blocks[m_reading[m_next]].block;
  ++m_requests;
  // The timer starts before sending so an immediate answer's Compared finds and stops it.
  m_timer = m_clock.StartTimer(kReadBackRepeatAfter, [this] { RequestUnanswered(); });
  // The answer may come at once (an instrument in the same process): it is handled after
  // this request has gone, never inside another answer.
  m_requester.Send(BuildRq1(m_receiver.DeviceId(), AddressOf(block), RequestSizeOf(block)));
}

void SendVerifier::RequestUnanswered() {
  if (m_out.Lost()) {
    Finish(true);
    return;
  }
  // After kReadBackRepeats repeats the block counts as not arrived.
  if (m_repeats < kReadBackRepeats) {
    ++m_repeats;
    SendRequest();
    return;
  }
  // Asked often enough: it counts as not arrived. An instrument that answers nothing at all
  // ends the read-back.
  if (++m_unansweredInARow >= kSilentBlocks) {
    m_outcome.silent = true;
    Finish(false);
    return;
  }
  Compared(false, nullptr);
}

bool SendVerifier::TakeReadBack(const BlockRef& block, const ByteString& data) {
  if (!m_running) return false;
  // Only the block currently asked for is compared.
  const auto current = [&] { return m_next < m_reading.size() && m_blocks[m_reading[m_next]].block == block; };
  if (current()) {
    Compared(HoldsWhatWasWritten(m_blocks[m_reading[m_next]], data), &data);
    return true;
  }
  // A late or repeated answer for another block of this send: what the instrument held then
  // must not replace what the program sent.
  return std::any_of(m_blocks.begin(), m_blocks.end(), [&](const WrittenBlock& w) { return w.block == block; });
}

void SendVerifier::Compared(bool same, const ByteString* data) {
  StopTimer();
  // A missing answer (null data) leaves the run of unanswered blocks growing.
  if (data != nullptr) m_unansweredInARow = 0;
  const std::size_t index = m_reading[m_next];
  // A matching answer keeps its bytes as held; a mismatch or no answer joins the differing.
  if (same && data != nullptr) m_held[index] = *data;
  else m_differing.push_back(index);
  ++m_next;
  if (m_progress) m_progress(static_cast<int>(m_next), static_cast<int>(m_reading.size()));
  ReadNext();
}

void SendVerifier::EndRound() {
  ++m_outcome.rounds;
  // Ends when all match or the rounds are used up; blocks still differing are then not held, so
  // Finish lists them missing.
  if (m_differing.empty() || m_outcome.rounds >= kVerifyRounds) {
    Finish(false);
    return;
  }
  // What differs goes again. A temporary part written again makes the instrument load that
  // part's tone from its reference, so the part's tone (when this send wrote it) follows it.
  std::set<std::size_t> again(m_differing.begin(), m_differing.end());
  for (std::size_t index : m_differing) {
    const BlockRef& block = m_blocks[index].block;
    if (block.kind != BlockKind::Part) continue;
    for (std::size_t j = 0; j < m_blocks.size(); ++j)
      if (m_blocks[j].block == BlockRef{BlockKind::PartTone, block.index, 0}) again.insert(j);
  }
  m_reading.assign(again.begin(), again.end());
  m_resend.clear();
  for (std::size_t index : m_reading)
    for (const ByteString& message : m_blocks[index].messages) m_resend.push_back(message);
  // Erased so a block read again counts as held only when it matches this round.
  for (std::size_t index : m_reading) m_held.erase(index);
  m_differing.clear();
  m_next = 0;
  m_resendNext = 0;
  ResendNext();
}

void SendVerifier::ResendNext() {
  if (!m_running) return;
  if (m_out.Lost()) {
    Finish(true);
    return;
  }
  StopTimer();
  // While the output is still passing a message on, polls every kOutputPoll.
  if (m_out.Sending()) {
    m_timer = m_clock.StartTimer(kOutputPoll, [this] { ResendNext(); });
    return;
  }
  // At most one message per tick; when the resender is not ready nothing goes and the timer waits
  // it out.
  if (m_resendNext < m_resend.size() && m_resender.Ready()) {
    m_resender.Send(m_resend[m_resendNext++]);
    ++m_outcome.resent;
  }
  const bool last = m_resendNext >= m_resend.size();
  // Once the last has left the cable, the blocks are read again.
  m_timer = m_clock.StartTimer(std::max(m_resender.WaitBeforeNext(), Micros{1}), [this, last] {
    StopTimer();
    if (!last) {
      ResendNext();
      return;
    }
    if (m_progress) m_progress(0, static_cast<int>(m_reading.size()));
    ReadNext();
  });
}

void SendVerifier::Finish(bool stopped) {
  StopTimer();
  m_running = false;
  if (m_receiver.GetReadBackListener() == this) m_receiver.SetReadBackListener(nullptr);
  m_outcome.stopped = stopped;
  m_outcome.blocks = static_cast<int>(m_blocks.size());
  m_outcome.missing.clear();
  m_outcome.held.clear();
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    const auto held = m_held.find(i);
    if (held != m_held.end()) m_outcome.held.emplace_back(m_blocks[i].block, held->second);
    else m_outcome.missing.push_back(m_blocks[i].block);
  }
  // m_done is cleared before the call, so done runs once even if it starts a new read-back.
  if (Done done = std::exchange(m_done, nullptr)) done(m_outcome);
}

void SendVerifier::StopTimer() {
  if (m_timer != 0) m_clock.StopTimer(m_timer);
  m_timer = 0;
}

}  // namespace patchora
