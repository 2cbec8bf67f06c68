#include "midi/Receiver.h"

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"

namespace patchora {
namespace {

bool IsHandledLength(std::size_t length) {
  return length == kSystemMessage || length == kCommonMessage || length == kPartMessage ||
         length == kToneMessage || length == kDrumBlock0Message || length == kDrumKeyBlockMessage;
}

constexpr std::size_t kSystemBankByte = 25;
constexpr std::size_t kSystemNumberByte = 26;
constexpr std::size_t kPartChannelModeByte = 32;
constexpr int kLastPart = kPartCount - 1;
constexpr int kLastDrumBlock = kDrumBlocksPerKit - 1;
constexpr int kAllBufferFull = 2;        // AllBufferReceive while all buffer data is fetched
constexpr int kAllBufferOneKit = 1;      // AllBufferReceive while one temporary kit is fetched

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

Receiver::Receiver(Instrument& inst, ViewSink& view) : m_inst(inst), m_view(view) {}

Receiver::~Receiver() { StopStallWatch(); }

void Receiver::SetScheduler(Scheduler* scheduler) {
  StopStallWatch();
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
  }
  return 0;
}

DispatchResult Receiver::DispatchIncomingSysex(std::span<const std::uint8_t> message) {
  NoteIncomingActivity();
  DispatchResult result;
  if (!IsHandledLength(message.size())) {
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
  if (dt1.location.offset != 0 || dt1.data.size() != BlockSize(block) || !StoreBlock(m_inst, block, dt1.data)) {
    result.outcome = DispatchOutcome::Refused;
    result.partialBlock = true;
    m_stats.Count(result);
    return result;
  }
  result.outcome = DispatchOutcome::Stored;
  m_stats.Count(result);

  switch (block.kind) {
    case BlockKind::System: StoreSystem(dt1.data); break;
    case BlockKind::PerformanceCommon: StorePerformanceCommon(block); break;
    case BlockKind::UserPerformanceCommon: StoreUserPerformanceCommon(block); break;
    case BlockKind::Part: StorePart(block, dt1.data); break;
    case BlockKind::UserPart: StoreUserPart(block); break;
    case BlockKind::PartTone: StorePartTone(block); break;
    case BlockKind::UserTone: StoreUserTone(block); break;
    case BlockKind::TempDrumBlock: StoreTempDrumBlock(block); break;
    case BlockKind::UserDrumBlock: StoreUserDrumBlock(block); break;
  }
  return result;
}

void Receiver::StoreSystem(const ByteString& data) {
  // The effect switches are system bytes 6-8 and are read from SystemBlock where needed.
  const int bank = data[kSystemBankByte];
  const int number = data[kSystemNumberByte];
  if (bank < kPerformanceBankCount) m_inst.Current.CurrentPerformanceBank = bank;
  if (number < kBankSize) m_inst.Current.CurrentPerformanceNumber = number;
  m_view.ShowSystemSettings();
}

void Receiver::StorePerformanceCommon(const BlockRef&) {
  if (m_counters.BufferPerformanceReceive > 0) {
    SetProgress(1);
    SetStatus("Performance Received");
    RequestBuffer(BufferRequest::Part, 0);
  }
  m_view.ShowPerformanceCommon();
}

void Receiver::StoreUserPerformanceCommon(const BlockRef& block) {
  const int n = block.index;
  m_view.ShowBankName(BankGrid::Performance, n);
  if (m_counters.PerformanceBankReceive > 0) {
    m_counters.PerformanceBankReceive = n + 1;
    SetProgress(n + 1);
    SetStatus("Performance: " + std::to_string(n + 1) + " Received");
    RequestUser(UserRequest::Part, n, 0);
  }
}

void Receiver::StorePart(const BlockRef& block, const ByteString& data) {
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
  m_view.ShowPartRow(p);
  m_view.SetPartTabColour(p, data[kPartChannelModeByte] != 0 ? kDrumPartTabColour : kTonePartTabColour);
}

void Receiver::StoreUserPart(const BlockRef& block) {
  const int n = block.index;
  const int p = block.sub;
  if (m_counters.PerformanceBankReceive > 0) {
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
  if (n == kBankSize - 1 && p == kLastPart) {
    // The names already follow their commons; the grid shows all of them again.
    m_view.RefreshBankNames(BankGrid::Performance);
    m_view.ClearStatusPanel(2);
  }
}

void Receiver::StorePartTone(const BlockRef& block) {
  const int p = block.index;
  if (m_counters.BufferTonesReceive > 0) {
    m_counters.BufferTonesReceive = p + 1;
    if (m_counters.BufferTonesReceive <= kLastPart) {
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
  const int current = m_inst.Current.CurrentPart;
  if (p == current) m_view.ShowTone(p);
  if (current >= 0 && current < kPartCount)
    m_view.SetPartTabToolTip(current, std::to_string(current + 1) + " " +
                                          m_inst.Buffer.PartToneNames[static_cast<std::size_t>(current)]);
}

void Receiver::StoreUserTone(const BlockRef& block) {
  const int n = block.index;
  m_view.ShowBankName(BankGrid::Tone, n);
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
    if (b < kLastDrumBlock) {
      RequestBuffer(DrumBlockRequest(b + 1), k);
    } else if (k == 0 && m_counters.AllBufferReceive == kAllBufferFull) {
      RequestBuffer(BufferRequest::DrumBlock0, 1);
    } else {
      EndChain("ALL RS BUFFER DATA RECEIVED!", nullptr, false);
    }
  }
  if (k == m_inst.Current.CurrentDrumKit) {
    if (b == 0) m_view.ShowDrumCommon(k);
    else if (b == m_inst.Current.CurrentDrumBlock + 1) m_view.ShowDrumBlock(k, b);
  }
}

void Receiver::StoreUserDrumBlock(const BlockRef& block) {
  const int k = block.index;
  const int b = block.sub;
  if (b == 0) m_view.ShowBankName(BankGrid::Drum, k);
  if (m_counters.UserDrumKitsReceive != 1) return;
  SetProgress(m_progress + 1);
  SetStatus("Drum Kit " + std::to_string(k + 1) + " received ");
  if (b != kLastDrumBlock) return;
  if (k == kUserDrumKits - 1) {
    static constexpr UserBank kBank = UserBank::DrumKits;
    EndChain("ALL USER DRUM KITS DATA RECEIVED!", &kBank, false);
  } else {
    RequestUser(UserRequest::WholeDrumKit, k + 1);
  }
}

void Receiver::StartReceive(TransferKind kind) {
  m_counters.Reset();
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
  }
  RestartStallWatch();
}

void Receiver::StartTemporaryDrumKit(int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return;
  m_counters.AllBufferReceive = kAllBufferOneKit;
  RequestBuffer(BufferRequest::DrumBlock0, kit);
  RestartStallWatch();
}

void Receiver::CancelReceive() {
  m_counters.Reset();
  StopStallWatch();
}

void Receiver::NoteIncomingActivity() {
  if (m_counters.AnyActive()) RestartStallWatch();
  else StopStallWatch();
}

void Receiver::SetProgress(int value) {
  m_progress = value;
  m_view.ReceiveProgress(m_progress, m_progressMax);
}

void Receiver::SetStatus(const std::string& text) { m_view.ReceiveStatus(text); }

void Receiver::EndChain(const std::string& status, const UserBank* bank, bool beep) {
  m_counters.Reset();
  StopStallWatch();
  SetProgress(m_progressMax);
  std::string text = status;
  if (bank != nullptr && m_files != nullptr && !m_files->WriteUserBankFile(*bank)) {
    static constexpr const char* kFileNames[] = {"perfbn0.dat", "tonebn0.dat", "drumbn0.dat"};
    text += std::string(" - ") + kFileNames[static_cast<int>(*bank)] + " could not be written";
  }
  SetStatus(text);
  if (beep) m_view.Beep();
  m_view.ReceiveEnded();
  if (m_onChainEnded) m_onChainEnded();
}

void Receiver::RequestBuffer(BufferRequest kind, int index) {
  m_lastRequest = [this, kind, index] {
    if (m_out != nullptr) RequestBufferData(*m_out, m_inst.DeviceId, kind, index);
  };
  m_lastRequest();
}

void Receiver::RequestUser(UserRequest kind, int index, int part) {
  m_lastRequest = [this, kind, index, part] {
    if (m_out != nullptr) RequestUserData(*m_out, m_inst.DeviceId, kind, index, part);
  };
  m_lastRequest();
}

bool Receiver::RepeatLastRequest() {
  if (!m_counters.AnyActive() || !m_lastRequest) return false;
  m_lastRequest();
  return true;
}

void Receiver::RestartStallWatch() {
  if (m_scheduler == nullptr) return;
  StopStallWatch();
  m_stallTimer = m_scheduler->StartTimer(kStallTimeout, [this] {
    StopStallWatch();
    if (m_counters.AnyActive()) SetStatus(kNoAnswerStatus);
  });
}

void Receiver::StopStallWatch() {
  if (m_scheduler != nullptr && m_stallTimer != 0) m_scheduler->StopTimer(m_stallTimer);
  m_stallTimer = 0;
}

}  // namespace patchora
