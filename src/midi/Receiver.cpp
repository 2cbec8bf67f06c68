/*
 * Receives bulk data from the instrument as chains of requests and answers. A Start call sets the
 * ReceiveCounters for a transfer kind and sends the first request. DispatchIncomingSysex parses
 * each incoming DT1 and stores whole blocks in the model. When a block is the awaited one, a Store
 * step advances the counters, moves the progress bar and status, and either requests the next
 * block or ends the chain through EndChain. Everything receives the system block, then runs each
 * kEverythingStages entry as its own chain on one continuing bar. Two scheduler timers watch an
 * active chain: one shows a no-answer text, and one resends the last request after silence.
 */
#include "midi/Receiver.h"

#include <utility>

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"
#include "params/SystemMap.h"

namespace patchora {
namespace {

// These are the only message lengths tried as whole blocks; any other length can still reach the
// fragment handler.
bool IsHandledLength(std::size_t length) {
  return length == kSystemMessage || length == kCommonMessage || length == kPartMessage ||
         length == kToneMessage || length == kDrumBlock0Message || length == kDrumKeyBlockMessage;
}

constexpr int kLastPart = kPartCount - 1;
constexpr int kLastDrumBlock = kDrumBlocksPerKit - 1;
constexpr int kAllBufferFull = 2;        // AllBufferReceive while all buffer data is fetched
constexpr int kAllBufferOneKit = 1;      // AllBufferReceive while one temporary kit is fetched

// For example, 7 gives "07" and 12 gives "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

Receiver::Receiver(EditModel& model, ViewSink& view) : m_model(model), m_inst(model.image()), m_view(view) {}

Receiver::~Receiver() {
  // Both watches' callbacks capture this, so their timers are stopped before the receiver goes.
  StopStallWatch();
  StopRepeatWatch();
}

void Receiver::SetScheduler(Scheduler* scheduler) {
  // Stopping uses m_scheduler, so the timers must be stopped on the old scheduler before it is
  // replaced.
  StopStallWatch();
  StopRepeatWatch();
  m_scheduler = scheduler;
}

int Receiver::ProgressMaximumOf(TransferKind kind) {
  // The bar of the receive window; the chains advance it as the blocks arrive and set it to
  // the maximum when they end.
  switch (kind) {
    case TransferKind::BufferPerformance: return 17;
    case TransferKind::AllBuffer: return 45;
    case TransferKind::ToneBank: return kBankSize;
    case TransferKind::PerformanceBank: return kBankSize;
    case TransferKind::UserDrumKits: return 11;
    case TransferKind::Everything: {
      // The system block counts 1, then 45 for AllBuffer, kBankSize twice for the banks and 11 for
      // the user drum kits.
      int total = 1;  // the system block
      for (TransferKind stage : kEverythingStages) total += ProgressMaximumOf(stage);
      return total;
    }
  }
  return 0;
}

DispatchResult Receiver::DispatchIncomingSysex(std::span<const std::uint8_t> message) {
  // Every incoming message, handled or not, restarts the watches while a chain runs and stops them
  // otherwise.
  NoteIncomingActivity();
  DispatchResult result;
  if (!IsHandledLength(message.size())) {
    // An unhandled length may still be part of a block that the fragment handler takes; the
    // outcome stays Ignored either way.
    result.fragment = HandFragment(message);
    result.outcome = DispatchOutcome::Ignored;
    m_stats.Count(result);
    return result;
  }
  const Dt1Message dt1 = ParseDt1(message);
  if (!dt1.ok()) {
    result.outcome = DispatchOutcome::Refused;
    result.refusal = dt1.refusal;
    m_stats.Count(result);
    return result;
  }
  const BlockRef block = dt1.location.block;
  // A whole block must start at offset 0 and carry exactly BlockSize bytes.
  const bool wholeBlock = dt1.location.offset == 0 && dt1.data.size() == BlockSize(block);
  // A read-back gets the first look at a whole block; if it does not take it, the block is stored
  // as usual.
  if (wholeBlock && m_readBack != nullptr && m_readBack->TakeReadBack(block, dt1.data)) {
    result.outcome = DispatchOutcome::ReadBack;
    m_stats.Count(result);
    return result;
  }
  // Part of a block, or a whole block the model rejects, counts as a refused partial block and is
  // offered to the fragment handler.
  if (!wholeBlock || !m_model.StoreBlock(block, dt1.data, this)) {
    result.outcome = DispatchOutcome::Refused;
    result.partialBlock = true;
    result.fragment = HandFragment(message);
    m_stats.Count(result);
    return result;
  }
  result.outcome = DispatchOutcome::Stored;
  m_stats.Count(result);

  // This runs before the awaited check, so any stored system block selects the instrument's
  // current performance, even one that was not requested.
  if (block.kind == BlockKind::System) SelectCurrentPerformance(dt1.data);
  if (!TakeAwaited(block)) return result;  // a late or repeated answer: stored, asks for nothing
  switch (block.kind) {
    case BlockKind::System: StoreSystem(); break;
    case BlockKind::PerformanceCommon: StorePerformanceCommon(block); break;
    case BlockKind::UserPerformanceCommon: StoreUserPerformanceCommon(block); break;
    case BlockKind::Part: StorePart(block); break;
    case BlockKind::UserPart: StoreUserPart(block); break;
    case BlockKind::PartTone: StorePartTone(block); break;
    case BlockKind::UserTone: StoreUserTone(block); break;
    case BlockKind::TempDrumBlock: StoreTempDrumBlock(block); break;
    case BlockKind::UserDrumBlock: StoreUserDrumBlock(block); break;
  }
  return result;
}

bool Receiver::HandFragment(std::span<const std::uint8_t> message) {
  // Without a handler nothing is parsed, and the dispatcher reports no fragment.
  if (!m_onFragment) return false;
  const Dt1Message dt1 = ParseDt1(message);
  if (!dt1.ok()) return false;
  const bool whole = dt1.location.offset == 0 && dt1.data.size() == BlockSize(dt1.location.block);
  if (whole) return false;
  // The handler may end the listening (the last name arrived): it runs from a copy.
  const FragmentHandler handler = m_onFragment;
  handler(dt1.location, dt1.data);
  return true;
}

void Receiver::SelectCurrentPerformance(const ByteString& system) {
  // The instrument's current performance becomes the program's.
  const int bank = system[kSystemCurrentBankOffset];
  const int number = system[kSystemCurrentNumberOffset];
  if (bank < kPerformanceBankCount) m_model.Select(Selection::CurrentPerformanceBank, bank, this);
  if (number < kBankSize) m_model.Select(Selection::CurrentPerformanceNumber, number, this);
}

void Receiver::StoreSystem() {
  // In Everything this EndChain finds m_nextStage at 0 and starts the AllBuffer stage.
  if (m_counters.SystemReceive > 0) EndChain("SYSTEM SETTINGS RECEIVED", nullptr, false);
}

bool Receiver::TakeAwaited(const BlockRef& block) {
  // With nothing awaited, every stored block reaches its Store step, and that step's counter check
  // decides whether it acts.
  if (!m_awaited) return true;
  if (!(*m_awaited == block)) return false;
  m_awaited.reset();
  // A whole-kit request is answered by several blocks: after block sub b the receiver awaits b+1,
  // until the last block clears the flag.
  if (m_wholeKitAwaited && block.sub < kLastDrumBlock) {
    // The rest of the kit answers the same request.
    m_awaited = BlockRef{block.kind, block.index, block.sub + 1};
  } else {
    m_wholeKitAwaited = false;
  }
  return true;
}

void Receiver::ResetChain() {
  m_counters.Reset();
  m_awaited.reset();
  m_wholeKitAwaited = false;
  // Dropping the last request makes RepeatLastRequest do nothing until a new request is sent.
  m_lastRequest = nullptr;
  StopRepeatWatch();
}

void Receiver::StorePerformanceCommon(const BlockRef&) {
  if (m_counters.BufferPerformanceReceive > 0) {
    SetProgress(1);
    SetStatus("Performance Received");
    RequestBuffer(BufferRequest::Part, 0);
  }
}

void Receiver::StoreUserPerformanceCommon(const BlockRef& block) {
  const int n = block.index;
  if (m_counters.PerformanceBankReceive > 0) {
    // The counter holds the performance's number plus one, so after common 4 it is 5 and the part
    // requests use 5-1, that is 4.
    m_counters.PerformanceBankReceive = n + 1;
    SetProgress(n + 1);
    SetStatus("Performance: " + std::to_string(n + 1) + " Received");
    RequestUser(UserRequest::Part, n, 0);
  }
}

void Receiver::StorePart(const BlockRef& block) {
  const int p = block.index;
  if (m_counters.BufferPerformanceReceive > 0) {
    m_counters.BufferPerformanceReceive = p + 1;
    SetProgress(p + 1);
    SetStatus("Part " + std::to_string(p + 1) + " received");
    if (p < kLastPart) {
      RequestBuffer(BufferRequest::Part, p + 1);
    } else if (m_counters.BufferTonesReceive != 0) {
      // The performance is complete; the tones follow. Clearing the counter keeps a later
      // single part request from restarting the part chain.
      m_counters.BufferPerformanceReceive = 0;
      RequestBuffer(BufferRequest::PartTone, 0);
    } else {
      EndChain("PERFORMANCE + 16 PARTS BUFFER RECEIVED", nullptr, false);
    }
  }
}

void Receiver::StoreUserPart(const BlockRef& block) {
  const int n = block.index;
  const int p = block.sub;
  if (m_counters.PerformanceBankReceive > 0) {
    // Parts 0 to kLastPart-1 ask for the next part of the same performance. After the last part
    // comes the next common, whose index is the counter itself (n+1), until the counter reaches
    // kBankSize.
    m_counters.PartsReceived = p + 1;
    SetStatus("Performance: " + std::to_string(n + 1) + " Part: " + TwoDigits(p + 1) + " received");
    if (m_counters.PartsReceived <= kLastPart) {
      RequestUser(UserRequest::Part, m_counters.PerformanceBankReceive - 1, m_counters.PartsReceived);
    } else if (m_counters.PerformanceBankReceive >= kBankSize) {
      static constexpr UserBank kBank = UserBank::Performances;
      EndChain("PERFORMANCE USER BANK RECEIVED!", &kBank, true);
    } else {
      RequestUser(UserRequest::PerformanceCommon, m_counters.PerformanceBankReceive);
    }
  }
}

void Receiver::StorePartTone(const BlockRef& block) {
  const int p = block.index;
  if (m_counters.BufferTonesReceive > 0) {
    m_counters.BufferTonesReceive = p + 1;
    if (m_counters.BufferTonesReceive <= kLastPart) {
      // Tones add to the progress already reached instead of setting p+1, because in AllBuffer
      // they follow the parts on the same bar.
      SetProgress(m_progress + 1);
      SetStatus("Tone " + std::to_string(p + 1) + " received ");
      RequestBuffer(BufferRequest::PartTone, p + 1);
    } else if (m_counters.AllBufferReceive != 0) {
      // The tones are complete; the drum kits follow.
      m_counters.BufferTonesReceive = 0;
      SetProgress(m_progress + 1);
      RequestBuffer(BufferRequest::DrumBlock0, 0);
    } else {
      EndChain("TONES BUFFER RECEIVED", nullptr, false);
    }
  }
}

void Receiver::StoreUserTone(const BlockRef& block) {
  const int n = block.index;
  if (m_counters.ToneBankReceive > 0) {
    m_counters.ToneBankReceive = n + 1;
    SetStatus("Tone:" + std::to_string(n + 1) + " received");
    SetProgress(m_counters.ToneBankReceive);
    if (m_counters.ToneBankReceive >= kBankSize) {
      static constexpr UserBank kBank = UserBank::Tones;
      EndChain("TONE USER BANK RECEIVED!", &kBank, true);
    } else {
      RequestUser(UserRequest::Tone, m_counters.ToneBankReceive);
    }
  }
}

void Receiver::StoreTempDrumBlock(const BlockRef& block) {
  const int k = block.index;
  const int b = block.sub;
  if (m_counters.AllBufferReceive > 0) {
    SetProgress(m_progress + 1);
    SetStatus("Drum Kit " + std::to_string(k + 1) + " received ");
    // A kit is fetched block by block. After kit 0's last block, a full AllBuffer goes on to kit
    // 1; one-kit mode, or the end of kit 1, ends the chain.
    if (b < kLastDrumBlock) {
      RequestBuffer(DrumBlockRequest(b + 1), k);
    } else if (k == 0 && m_counters.AllBufferReceive == kAllBufferFull) {
      RequestBuffer(BufferRequest::DrumBlock0, 1);
    } else {
      EndChain("ALL RS BUFFER DATA RECEIVED!", nullptr, false);
    }
  }
}

void Receiver::StoreUserDrumBlock(const BlockRef& block) {
  const int k = block.index;
  const int b = block.sub;
  // Only the value 1 starts this step, the value StartChain sets for UserDrumKits.
  if (m_counters.UserDrumKitsReceive != 1) return;
  SetProgress(m_progress + 1);
  SetStatus("Drum Kit " + std::to_string(k + 1) + " received ");
  // One whole-kit request brings every block, so only the last block asks for the next kit or ends
  // the chain.
  if (b != kLastDrumBlock) return;
  if (k == kUserDrumKits - 1) {
    static constexpr UserBank kBank = UserBank::DrumKits;
    EndChain("ALL USER DRUM KITS DATA RECEIVED!", &kBank, false);
  } else {
    RequestUser(UserRequest::WholeDrumKit, k + 1);
  }
}

void Receiver::StartReceive(TransferKind kind) {
  // The kind is kept so that EndChain can report it to m_onReceived.
  m_receiving = kind;
  m_everything = kind == TransferKind::Everything;
  m_nextStage = 0;
  m_stageFileErrors.clear();
  m_progressBase = 0;
  m_progressTotal = ProgressMaximumOf(kind);
  m_repeats = 0;
  if (m_everything) {
    ResetChain();
    // The first step of Everything is only the system block, while m_progressTotal covers the
    // whole run.
    m_progressMax = 1;
    SetProgress(0);
    m_counters.SystemReceive = 1;
    RequestBuffer(BufferRequest::System);
    RestartStallWatch();
    return;
  }
  StartChain(kind);
}

void Receiver::StartChain(TransferKind kind) {
  ResetChain();
  m_progressMax = ProgressMaximumOf(kind);
  SetProgress(0);
  switch (kind) {
    case TransferKind::BufferPerformance:
      m_counters.BufferPerformanceReceive = 1;
      RequestBuffer(BufferRequest::PerformanceCommon);
      break;
    case TransferKind::AllBuffer:
      m_counters.BufferPerformanceReceive = 1;
      m_counters.BufferTonesReceive = 1;
      m_counters.AllBufferReceive = kAllBufferFull;
      RequestBuffer(BufferRequest::PerformanceCommon);
      break;
    case TransferKind::ToneBank:
      m_counters.ToneBankReceive = 1;
      RequestUser(UserRequest::Tone, 0);
      break;
    case TransferKind::PerformanceBank:
      m_counters.PerformanceBankReceive = 1;
      RequestUser(UserRequest::PerformanceCommon, 0);
      break;
    case TransferKind::UserDrumKits:
      m_counters.UserDrumKitsReceive = 1;
      RequestUser(UserRequest::WholeDrumKit, 0);
      break;
    case TransferKind::Everything: break;  // started by StartReceive only
  }
  RestartStallWatch();
}

void Receiver::StartTemporaryDrumKit(int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return;
  // Clearing the kind means the end of this chain reports no transfer. The counters and progress
  // are not reset here.
  m_receiving.reset();
  m_counters.AllBufferReceive = kAllBufferOneKit;
  RequestBuffer(BufferRequest::DrumBlock0, kit);
  RestartStallWatch();
}

void Receiver::CancelReceive() {
  ResetChain();
  m_receiving.reset();
  m_everything = false;
  StopStallWatch();
}

void Receiver::AbortReceive(const std::string& reason) {
  // With no chain active this returns at once, so there is no status change and ReceiveEnded is
  // not called.
  if (!m_counters.AnyActive()) return;
  ResetChain();
  m_receiving.reset();
  m_everything = false;
  StopStallWatch();
  SetStatus(reason);
  m_view.ReceiveEnded();
}

void Receiver::NoteIncomingActivity() {
  if (m_counters.AnyActive()) {
    RestartStallWatch();
    // Any message received while a chain runs gives the repeat watch its full allowance again.
    m_repeatsInSilence = 0;
    RestartRepeatWatch();
  } else {
    StopStallWatch();
    StopRepeatWatch();
  }
}

void Receiver::SetProgress(int value) {
  m_progress = value;
  // The bar shows base plus progress against the whole total. For example, in Everything after the
  // system block the base is 1, so AllBuffer progress 10 shows as 11.
  m_view.ReceiveProgress(m_progressBase + m_progress, m_progressTotal);
}

void Receiver::SetStatus(const std::string& text) { m_view.ReceiveStatus(text); }

void Receiver::EndChain(const std::string& status, const UserBank* bank, bool beep) {
  // The chain is cleared first, so a following StartChain or the callbacks below see no active
  // counters.
  ResetChain();
  StopStallWatch();
  SetProgress(m_progressMax);
  std::string text = status;
  if (bank != nullptr && m_files != nullptr && !m_files->WriteUserBankFile(*bank)) {
    static constexpr const char* kFileNames[] = {"perfbn0.dat", "tonebn0.dat", "drumbn0.dat"};
    // The bank's enum value indexes the file names, so the three names follow the enum order.
    const std::string error = std::string(" - ") + kFileNames[static_cast<int>(*bank)] + " could not be written";
    text += error;
    m_stageFileErrors += error;
  }
  if (m_everything && m_nextStage < kEverythingStages.size()) {
    // One stage of Everything is complete: the next one continues the same bar.
    SetStatus(text);
    // Each stage's bar starts where the last one ended: AllBuffer at 1, the performance bank at
    // 46.
    m_progressBase += m_progressMax;
    StartChain(kEverythingStages[m_nextStage++]);
    return;
  }
  if (m_everything) {
    // Only the final status gathers the file errors of every stage.
    text = "WHOLE INSTRUMENT RECEIVED!" + m_stageFileErrors;
    beep = true;
    m_everything = false;
  }
  SetStatus(text);
  if (beep) m_view.Beep();
  // m_receiving is cleared before the callback, so the callback sees no transfer in progress.
  if (const auto received = std::exchange(m_receiving, std::nullopt); received && m_onReceived) m_onReceived(*received);
  m_view.ReceiveEnded();
  if (m_onChainEnded) m_onChainEnded();
}

void Receiver::RequestBuffer(BufferRequest kind, int index) {
  // The awaited block is set before sending, so even an immediate answer is matched.
  m_awaited = RequestedBlock(kind, index);
  m_wholeKitAwaited = false;
  // The lambda keeps the request's arguments so a repeat sends the same request; m_out is checked
  // at each call.
  m_lastRequest = [this, kind, index] {
    if (m_out != nullptr) RequestBufferData(*m_out, m_inst.DeviceId, kind, index);
  };
  m_lastRequest();
  RestartRepeatWatch();
}

void Receiver::RequestUser(UserRequest kind, int index, int part) {
  m_awaited = RequestedBlock(kind, index, part);
  m_wholeKitAwaited = kind == UserRequest::WholeDrumKit;
  m_lastRequest = [this, kind, index, part] {
    if (m_out != nullptr) RequestUserData(*m_out, m_inst.DeviceId, kind, index, part);
  };
  m_lastRequest();
  RestartRepeatWatch();
}

bool Receiver::RepeatLastRequest() {
  // A repeat needs an active chain and a remembered request; otherwise there is nothing to ask
  // again.
  if (!m_counters.AnyActive() || !m_lastRequest) return false;
  // The request still names the block the chain waits for: the answer it brings is taken
  // once, whether it or the first answer comes first.
  ++m_repeats;
  m_lastRequest();
  return true;
}

void Receiver::SetRepeatAfterSilence(Micros after, int maxRepeats) {
  StopRepeatWatch();
  m_repeatAfter = after;
  m_maxRepeats = maxRepeats;
}

void Receiver::RestartRepeatWatch() {
  StopRepeatWatch();
  // A zero or negative interval, no scheduler, or no active chain leaves the repeat watch off.
  if (m_scheduler == nullptr || m_repeatAfter <= Micros{0} || !m_counters.AnyActive()) return;
  m_repeatTimer = m_scheduler->StartTimer(m_repeatAfter, [this] {
    // The limit counts repeats since the last incoming message; reaching it, or a failed repeat,
    // stops the watch.
    if (m_repeatsInSilence >= m_maxRepeats || !RepeatLastRequest()) {
      StopRepeatWatch();
      return;
    }
    ++m_repeatsInSilence;
  });
}

void Receiver::StopRepeatWatch() {
  if (m_scheduler != nullptr && m_repeatTimer != 0) m_scheduler->StopTimer(m_repeatTimer);
  m_repeatTimer = 0;
}

void Receiver::RestartStallWatch() {
  if (m_scheduler == nullptr) return;
  StopStallWatch();
  // The stall watch fires once and only shows m_noAnswerText; the chain stays active and can still
  // continue.
  m_stallTimer = m_scheduler->StartTimer(kStallTimeout, [this] {
    StopStallWatch();
    if (m_counters.AnyActive()) SetStatus(m_noAnswerText);
  });
}

void Receiver::StopStallWatch() {
  if (m_scheduler != nullptr && m_stallTimer != 0) m_scheduler->StopTimer(m_stallTimer);
  m_stallTimer = 0;
}

}  // namespace patchora
