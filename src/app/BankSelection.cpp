#include "app/BankSelection.h"

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/PartReference.h"
#include "params/SystemMap.h"

namespace patchora {

namespace {

constexpr int kLastRecord = kBankSize - 1;
const BlockRef kSystem{BlockKind::System, 0, 0};

// Tells the instrument which performance is current (system byte 25 or 26).
void SendSystemByte(AppState& state, std::size_t offset, int value) {
  state.model.ApplyWithoutUndo(kSystem, {{offset, {static_cast<std::uint8_t>(value)}}}, &state);
}

// Stores the reference in part bytes 0-2 and sends it as 01 00 (10h+p) 00 and 01 00 (10h+p) 01;
// it joins the choice's undo step, so an undo gives the part its old reference back.
void SetPartReference(AppState& state, int part, const std::optional<PartReferenceBytes>& ref, std::string_view what) {
  if (!ref) return;
  state.model.ApplyChoice(BlockRef{BlockKind::Part, part, 0}, {{0, {ref->group}}, {1, {ref->bank, ref->number}}}, &state,
                          what);
}

}  // namespace

void SelectPerformanceRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentPerformanceBank;
  state.model.Select(Selection::CurrentPerformanceNumber, row, &state);
  const PerformanceRecord& record = inst.PerformanceBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  // The chosen performance's common replaces the edit buffer's (an invalid one gives the
  // initial common), so the editor and the instrument show the same performance. The
  // instrument loads it itself when told the bank and number below.
  const LoadStep step(state.model, kChoosePerformance);
  state.model.StoreBlock(BlockRef{BlockKind::PerformanceCommon},
                         record.Common.size() == kPerformanceCommonSize ? record.Common : InitialPerformanceCommon(),
                         &state);
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& part = record.Parts[static_cast<std::size_t>(p)];
    if (part.size() == kPartSize) state.model.StoreBlock(BlockRef{BlockKind::Part, p, 0}, part, &state);
  }
  SendSystemByte(state, kSystemCurrentBankOffset, bank);
  SendSystemByte(state, kSystemCurrentNumberOffset, row);
}

void SelectToneRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentToneBank;
  const int part = inst.Current.CurrentPart;
  state.model.Select(Selection::CurrentToneNumber, row, &state);
  const ToneRecord& record = inst.ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  {
    const LoadStep step(state.model, kChooseTone);
    if (record.Data.size() == kToneSize) state.model.StoreBlock(BlockRef{BlockKind::PartTone, part, 0}, record.Data, &state);
    SetPartReference(state, part, PartReferenceOfTone(bank, row), kChooseTone);
  }
  // The instrument builds the part's tone from its own preset; ask for the result.
  if (bank > 0 && state.link.requestBufferData) state.link.requestBufferData(BufferRequest::PartTone, part);
}

void SetPartToneMode(AppState& state) {
  const int part = state.instrument.Current.CurrentPart;
  const BlockRef block{BlockKind::Part, part, 0};
  const ByteString& data = state.model.Block(block);
  if (data.size() != kPartSize || data[kPartTypeOffset] == 0) return;
  // A bank button of the tone selector makes it part of its tone choice's step.
  state.model.ApplyChoice(block, {{kPartTypeOffset, {0}}}, &state, kChooseTone);
}

void ChoosePartDrumKit(AppState& state, int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return;
  const int part = state.instrument.Current.CurrentPart;
  const BlockRef block{BlockKind::Part, part, 0};
  const auto type = static_cast<std::uint8_t>(kit + 1);
  if (state.model.Block(block).size() != kPartSize) return;
  // The type and the reference bytes set below are one step: its undo gives the part its tone
  // (or other kit) back, in the image and in the instrument.
  const LoadStep step(state.model, kChooseDrumKit);
  state.model.ApplyChoice(block, {{kPartTypeOffset, {type}}}, &state, kChooseDrumKit);
  // The instrument has one reference per temporary kit: the first part playing the kit names it.
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& other = state.model.Block(BlockRef{BlockKind::Part, p, 0});
    if (other.size() != kPartSize || other[kPartTypeOffset] != type) continue;
    if (p != part)
      state.model.StoreBytes({block, 0}, ByteString(other.begin(), other.begin() + kPartReferenceLength), &state);
    break;
  }
}

void ChooseOrganizerTone(AppState& state, int running) {
  const auto place = PresetToneFromRunningNumber(running);
  if (!place) return;
  state.model.Select(Selection::CurrentToneBank, place->bank, &state);
  SelectToneRow(state, place->number);
}

void SelectDrumRow(AppState& state, int row) {
  Instrument& inst = state.instrument;
  if (row < 0 || row >= kDrumGridRows) return;
  const int part = inst.Current.CurrentPart;
  const int kit = inst.Current.CurrentDrumKit;
  const LoadStep step(state.model, kChooseDrumKit);
  SetPartReference(state, part, PartReferenceOfDrumRow(row), kChooseDrumKit);
  const DrumKitRecord& record = inst.DrumKits[static_cast<std::size_t>(row)];
  bool whole = true;
  for (int b = 0; b < kDrumBlocksPerKit; ++b) whole = whole && record.Blocks[static_cast<std::size_t>(b)].size() == DrumBlockSize(b);
  if (!whole && state.files.buildPresetDrumKit) state.files.buildPresetDrumKit(row);
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    if (record.Blocks[static_cast<std::size_t>(b)].size() != DrumBlockSize(b)) return;
  }
  // Each of the kit's five blocks goes into the temporary kit on its own.
  for (int b = 0; b < kDrumBlocksPerKit; ++b)
    state.model.StoreBlock(BlockRef{BlockKind::TempDrumBlock, kit, b}, record.Blocks[static_cast<std::size_t>(b)], &state);
}

void SelectPerformanceBankData(AppState& state, int bank, bool send) {
  Instrument& inst = state.instrument;
  if (bank < 0 || bank >= kPerformanceBankCount) return;
  state.model.Select(Selection::CurrentPerformanceBank, bank, &state);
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
  if (send) SendSystemByte(state, kSystemCurrentBankOffset, bank);
}

bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text) {
  // The name goes to the user location in the instrument as twelve messages; the bank file
  // follows the model's notice (see Application), so grid, file and instrument agree.
  switch (target) {
    case RenameTarget::Performance:
      if (row < 0 || row >= kBankSize) return false;
      return state.model.SetName(BlockRef{BlockKind::UserPerformanceCommon, row, 0}, text, &state);
    case RenameTarget::Tone:
      if (row < 0 || row >= kBankSize) return false;
      return state.model.SetName(BlockRef{BlockKind::UserTone, row, 0}, text, &state);
    case RenameTarget::DrumKit:
      if (row < 0 || row >= kUserDrumKits) return false;
      return state.model.SetName(BlockRef{BlockKind::UserDrumBlock, row, 0}, text, &state);
  }
  return false;
}

}  // namespace patchora
