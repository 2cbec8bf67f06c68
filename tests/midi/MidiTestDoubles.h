#pragma once
// Recording stand-ins for the output, the views and the bank files, and a small scripted
// instrument that answers requests from its own image.
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/SysexCodec.h"
#include "files/BankFiles.h"
#include "midi/MidiPort.h"
#include "core/Scheduler.h"
#include "model/EditModel.h"
#include "model/ViewSink.h"

namespace patchora::test {

struct ShortMessage {
  std::uint8_t status, data1, data2;
  friend bool operator==(const ShortMessage&, const ShortMessage&) = default;
};

class RecordingOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { shorts.push_back({s, d1, d2}); }
  void SendSysexBytes(const ByteString& bytes) override {
    sysex.push_back(bytes);
    if (forward) forward(bytes);
  }
  std::vector<ShortMessage> shorts;
  std::vector<ByteString> sysex;
  std::function<void(const ByteString&)> forward;
};

// Every change the editing model tells, in order.
struct ChangeLog {
  explicit ChangeLog(EditModel& model) : sub(model.Observe([this](const Change& c) { changes.push_back(c); })) {}
  // The blocks told as changed, in order.
  std::vector<BlockRef> Blocks() const {
    std::vector<BlockRef> blocks;
    for (const Change& c : changes)
      if (c.kind == Change::Kind::Bytes) blocks.push_back(c.block);
    return blocks;
  }
  std::vector<Change> changes;
  Subscription sub;
};

class RecordingView : public ViewSink {
 public:
  void ReceiveProgress(int value, int maximum) override { progress.emplace_back(value, maximum); }
  void ReceiveStatus(const std::string& text) override { statuses.push_back(text); }
  void ReceiveEnded() override { ++ended; }
  void Beep() override { ++beeps; }

  std::vector<std::pair<int, int>> progress;
  std::vector<std::string> statuses;
  int ended = 0;
  int beeps = 0;
};

class RecordingBankFiles : public BankFileWriter {
 public:
  bool WriteUserBankFile(UserBank bank) override {
    written.push_back(bank);
    return succeed;
  }
  std::vector<UserBank> written;
  bool succeed = true;
};

// Fills every block of an image with recognisable contents: byte k of a block is derived from
// the block's address and k, names are "<tag> nnn".
inline void FillPatternImage(Instrument& inst, std::uint8_t seed) {
  auto fill = [&](BlockRef ref) {
    ByteString data(BlockSize(ref));
    const auto addr = AddressOf(ref);
    for (std::size_t k = 0; k < data.size(); ++k)
      data[k] = static_cast<std::uint8_t>((addr[0] * 7 + addr[1] * 3 + addr[2] * 5 + k + seed) & 0x7F);
    StoreBlock(inst, ref, data);
  };
  fill({BlockKind::System, 0, 0});
  fill({BlockKind::PerformanceCommon, 0, 0});
  for (int p = 0; p < kPartCount; ++p) {
    fill({BlockKind::Part, p, 0});
    fill({BlockKind::PartTone, p, 0});
  }
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) fill({BlockKind::TempDrumBlock, k, b});
  for (int n = 0; n < kBankSize; ++n) {
    fill({BlockKind::UserPerformanceCommon, n, 0});
    for (int p = 0; p < kPartCount; ++p) fill({BlockKind::UserPart, n, p});
    fill({BlockKind::UserTone, n, 0});
  }
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) fill({BlockKind::UserDrumBlock, k, b});
}

// A DT1 of a whole block of the given image.
inline ByteString BlockMessage(const Instrument& inst, BlockRef ref, std::uint8_t deviceId = kDefaultDeviceId) {
  return BuildDt1(deviceId, AddressOf(ref), *BlockData(inst, ref));
}

}  // namespace patchora::test

namespace patchora::test {

// Every block of the address map.
inline std::vector<BlockRef> AllBlocks() {
  std::vector<BlockRef> refs{{BlockKind::System, 0, 0}, {BlockKind::PerformanceCommon, 0, 0}};
  for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::Part, p, 0});
  for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::PartTone, p, 0});
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) refs.push_back({BlockKind::TempDrumBlock, k, b});
  for (int n = 0; n < kBankSize; ++n) {
    refs.push_back({BlockKind::UserPerformanceCommon, n, 0});
    for (int p = 0; p < kPartCount; ++p) refs.push_back({BlockKind::UserPart, n, p});
  }
  for (int n = 0; n < kBankSize; ++n) refs.push_back({BlockKind::UserTone, n, 0});
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) refs.push_back({BlockKind::UserDrumBlock, k, b});
  return refs;
}

// The blocks whose contents differ between two images.
inline std::vector<BlockRef> DifferingBlocks(const Instrument& a, const Instrument& b) {
  std::vector<BlockRef> out;
  for (const auto& ref : AllBlocks())
    if (*BlockData(a, ref) != *BlockData(b, ref)) out.push_back(ref);
  return out;
}

}  // namespace patchora::test
