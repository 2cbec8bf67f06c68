#include "app/BankSelection.h"

#include "core/BlockSizes.h"
#include "core/Dumps.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/Send.h"

namespace patchora {

namespace {

constexpr int kLastRecord = kBankSize - 1;
constexpr int kFirstPresetKitRow = kUserDrumKits;
constexpr int kSecondPresetKitRow = 13;

void Dispatch(AppState& state, const ByteString& dump) {
  if (!dump.empty() && state.dispatch) state.dispatch(dump);
}

void SendSystemByte(AppState& state, std::uint8_t offset, int value) {
  SendParameter(state.Output(), state.instrument.DeviceId, AddressOf({BlockKind::System, 0, 0}, offset),
                {static_cast<std::uint8_t>(value)});
}

// Stores the reference in part bytes 0-2 and sends it as 01 00 (10h+p) 00 and 01 00 (10h+p) 01.
void SetPartReference(AppState& state, int part, const ToneReference& ref) {
  ByteString& block = state.instrument.Buffer.Parts[static_cast<std::size_t>(part)];
  if (block.size() == kPartSize) {
    block[0] = ref.code;
    block[1] = ref.page;
    block[2] = ref.number;
  }
  const BlockRef where{BlockKind::Part, part, 0};
  MessageOutput& out = state.Output();
  SendParameter(out, state.instrument.DeviceId, AddressOf(where, 0), {ref.code});
  SendParameter(out, state.instrument.DeviceId, AddressOf(where, 1), {ref.page, ref.number});
}

}  // namespace

ToneReference ToneBankReference(int toneBank, int number) {
  // User 0/0, preset 1: 1/0, preset 2: 1/1, preset 3: 2/0, preset 4: 2/1.
  const auto n = static_cast<std::uint8_t>(number);
  if (toneBank <= 0) return {0, 0, n};
  const int presetIndex = toneBank - 1;
  return {static_cast<std::uint8_t>(1 + presetIndex / 2), static_cast<std::uint8_t>(presetIndex % 2), n};
}

ToneReference DrumRowReference(int row) {
  if (row < kFirstPresetKitRow) return {0, 0, static_cast<std::uint8_t>(row)};
  if (row < kSecondPresetKitRow) return {1, 0, static_cast<std::uint8_t>(row - kFirstPresetKitRow)};
  return {2, 0, static_cast<std::uint8_t>(row - kSecondPresetKitRow)};
}

void SelectPerformanceRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentPerformanceBank;
  inst.Current.CurrentPerformanceNumber = row;
  const PerformanceRecord& record = inst.PerformanceBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  // The chosen performance's common replaces the edit buffer's (an invalid one gives the
  // initial common), so the editor and the instrument show the same performance.
  inst.Buffer.PerformanceCommon =
      record.Common.size() == kPerformanceCommonSize ? record.Common : InitialPerformanceCommon();
  Dispatch(state, BuildBufferDump(inst, "perform", 0));
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& part = record.Parts[static_cast<std::size_t>(p)];
    if (part.size() != kPartSize) continue;
    inst.Buffer.Parts[static_cast<std::size_t>(p)] = part;
    Dispatch(state, BuildBufferDump(inst, "part", p));
  }
  SendSystemByte(state, kSystemPerformanceBankOffset, bank);
  SendSystemByte(state, kSystemPerformanceNumberOffset, row);
}

void SelectToneRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentToneBank;
  const int part = inst.Current.CurrentPart;
  inst.Current.CurrentToneNumber = row;
  const ToneRecord& record = inst.ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  if (record.Data.size() == kToneSize) {
    inst.Buffer.PartTones[static_cast<std::size_t>(part)] = record.Data;
    RefreshPartToneName(inst.Buffer, part);
    Dispatch(state, BuildBufferDump(inst, "tone", part));
  }
  SetPartReference(state, part, ToneBankReference(bank, row));
  // The instrument builds the part's tone from its own preset; ask for the result.
  if (bank > 0 && state.requestBufferData) state.requestBufferData(kRequestPartTone, part);
}

void SelectDrumRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kDrumGridRows) return;
  const int part = inst.Current.CurrentPart;
  const int kit = inst.Current.CurrentDrumKit;
  SetPartReference(state, part, DrumRowReference(row));
  const DrumKitRecord& record = inst.DrumKits[static_cast<std::size_t>(row)];
  bool whole = true;
  for (int b = 0; b < kDrumBlocksPerKit; ++b) whole = whole && record.Blocks[static_cast<std::size_t>(b)].size() == DrumBlockSize(b);
  if (!whole && state.buildPresetDrumKit) state.buildPresetDrumKit(row);
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    if (record.Blocks[static_cast<std::size_t>(b)].size() != DrumBlockSize(b)) return;
  }
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(kit, b))] =
        record.Blocks[static_cast<std::size_t>(b)];
  }
  Dispatch(state, BuildBufferDump(inst, "drum", kit));
}

void SelectPerformanceBankData(AppState& state, int bank, bool send) {
  Instrument& inst = state.instrument;
  if (bank < 0 || bank >= kPerformanceBankCount) return;
  inst.Current.CurrentPerformanceBank = bank;
  auto& chosen = inst.PerformanceBanks[static_cast<std::size_t>(bank)];
  if (chosen[kLastRecord].Name.empty()) {
    auto& user = inst.PerformanceBanks[0];
    const auto& preset = inst.PerformanceBanks[1];
    for (int i = 0; i < kBankSize; ++i) {
      auto& record = user[static_cast<std::size_t>(i)];
      // A record with a common keeps the name its common holds.
      if (record.Common.size() != kPerformanceCommonSize) record.Name = preset[static_cast<std::size_t>(i)].Name;
    }
  }
  if (send) SendSystemByte(state, kSystemPerformanceBankOffset, bank);
}

bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text) {
  Instrument& inst = state.instrument;
  switch (target) {
    case RenameTarget::Performance: {
      if (row < 0 || row >= kBankSize) return false;
      PerformanceRecord& record = inst.PerformanceBanks[0][static_cast<std::size_t>(row)];
      if (!SetName(record.Common, kPerformanceNameOffset, text)) return false;
      record.Name = NameAt(record.Common, kPerformanceNameOffset);
      return true;
    }
    case RenameTarget::Tone: {
      if (row < 0 || row >= kBankSize) return false;
      ToneRecord& record = inst.ToneBanks[0][static_cast<std::size_t>(row)];
      if (!SetName(record.Data, kToneNameOffset, text)) return false;
      record.Name = NameAt(record.Data, kToneNameOffset);
      return true;
    }
    case RenameTarget::DrumKit: {
      if (row < 0 || row >= kUserDrumKits) return false;
      return SetName(inst.DrumKits[static_cast<std::size_t>(row)].Blocks[0], kDrumNameOffset, text);
    }
  }
  return false;
}

}  // namespace patchora
