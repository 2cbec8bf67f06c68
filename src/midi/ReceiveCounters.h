#pragma once
// The state of a running receive chain, the kinds of transfer the receive and transmit
// windows offer, and the tally of messages the receiver passed over.
#include <array>
#include <cstddef>
#include <string>

#include "core/SysexCodec.h"

namespace patchora {

// The kinds of bulk transfer; the numbers are the ones the menus and windows use.
enum class TransferKind {
  BufferPerformance = 1,  // temporary performance common and parts 0-15
  AllBuffer = 8,          // temporary performance, 16 part tones, both temporary drum kits
  ToneBank = 11,          // user tones 0-127
  PerformanceBank = 12,   // user performances 0-127
  UserDrumKits = 14,      // user drum kits 0 and 1
  Everything = 20,        // system settings, all buffer data, both user banks, user drum kits
};

inline constexpr std::array<TransferKind, 6> kTransferKinds{
    TransferKind::BufferPerformance, TransferKind::AllBuffer,    TransferKind::ToneBank,
    TransferKind::PerformanceBank,   TransferKind::UserDrumKits, TransferKind::Everything};

// The kinds an Everything transfer runs one after the other, in receive order. The system
// block comes first on its own (see ReceiveCounters::SystemReceive).
inline constexpr std::array<TransferKind, 4> kEverythingStages{
    TransferKind::AllBuffer, TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits};

// The check-box caption of a kind in the receive and transmit windows.
std::string TransferKindCaption(TransferKind kind);

// Receive counters, 0 = inactive. While one is non-zero, each arriving block advances the
// chain and asks for the next.
struct ReceiveCounters {
  int BufferPerformanceReceive = 0;  // temporary performance: parts received
  int BufferTonesReceive = 0;        // temporary part tones: tones received
  int AllBufferReceive = 0;          // 2 = all buffer data, 1 = one temporary drum kit
  int PerformanceBankReceive = 0;    // user performances: commons received
  int PartsReceived = 0;             // parts of the current user performance received
  int ToneBankReceive = 0;           // user tones received
  int UserDrumKitsReceive = 0;       // the two user drum kits
  int SystemReceive = 0;             // 1 while the system block is awaited

  void Reset() { *this = ReceiveCounters{}; }
  bool AnyActive() const {
    return BufferPerformanceReceive != 0 || BufferTonesReceive != 0 || AllBufferReceive != 0 ||
           PerformanceBankReceive != 0 || ToneBankReceive != 0 || UserDrumKitsReceive != 0 ||
           SystemReceive != 0;
  }
  friend bool operator==(const ReceiveCounters&, const ReceiveCounters&) = default;
};

// What the dispatcher did with one message.
enum class DispatchOutcome {
  Stored,   // a whole block was stored
  Ignored,  // a length no handler takes (identity replies, foreign messages)
  Refused,  // a handled length, but not a whole and sound block: nothing stored
  ReadBack, // a block a read-back asked for: compared there, not stored
};

// Why a message of a handled length was refused: a codec refusal, or a sound DT1 that does
// not carry exactly one whole block.
struct DispatchResult {
  DispatchOutcome outcome = DispatchOutcome::Ignored;
  Dt1Refusal refusal = Dt1Refusal::None;  // set when refused by the codec
  bool partialBlock = false;              // set when a sound DT1 is not one whole block
  bool fragment = false;                  // a sound part of a block, handed to the fragment handler
};

// Running tally of what the dispatcher passed over, per reason.
class ReceiveStats {
 public:
  static constexpr std::size_t kRefusalKinds = static_cast<std::size_t>(Dt1Refusal::OutsideMap) + 1;

  void Count(const DispatchResult& result);
  int Stored() const { return m_stored; }
  int Ignored() const { return m_ignored; }
  int Refused(Dt1Refusal reason) const { return m_refused[static_cast<std::size_t>(reason)]; }
  int PartialBlocks() const { return m_partialBlocks; }
  // Every message that was not stored.
  int PassedOver() const;
  void Clear() { *this = ReceiveStats{}; }

 private:
  int m_stored = 0;
  int m_ignored = 0;
  int m_partialBlocks = 0;
  std::array<int, kRefusalKinds> m_refused{};
};

}  // namespace patchora
