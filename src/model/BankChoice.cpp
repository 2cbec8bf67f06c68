#include "model/BankChoice.h"

#include <optional>

#include "core/PartReference.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "params/SystemMap.h"

namespace patchora {

namespace {

constexpr int kLastRecord = kBankSize - 1;
const BlockRef kSystem{BlockKind::System, 0, 0};

// Tells the instrument which performance is current (system byte 25 or 26).
void SendSystemByte(EditModel& model, std::size_t offset, int value, Origin origin) {
  model.ApplyWithoutUndo(kSystem, {{offset, {static_cast<std::uint8_t>(value)}}}, origin);
}

// Stores the reference in part bytes 0-2 and sends it as 01 00 (10h+p) 00 and 01 00 (10h+p) 01;
// it joins the choice's undo step, so an undo gives the part its old reference back.
void SetPartReference(EditModel& model, int part, const std::optional<PartReferenceBytes>& ref, Origin origin,
                      std::string_view what) {
  if (!ref) return;
  model.ApplyChoice(BlockRef{BlockKind::Part, part, 0}, {{0, {ref->group}}, {1, {ref->bank, ref->number}}}, origin, what);
}

}  // namespace

void ChoosePerformanceRow(EditModel& model, int row, Origin origin) {
  const Instrument& inst = model.instrument();
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentPerformanceBank;
  model.Select(Selection::CurrentPerformanceNumber, row, origin);
  const PerformanceRecord& record = inst.PerformanceBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  // The chosen performance's common replaces the edit buffer's (an invalid one gives the
  // initial common), so the editor and the instrument show the same performance. The
  // instrument loads it itself when told the bank and number below.
  const LoadStep step(model, kChoosePerformance);
  ByteString common = record.Common;
  EnsureBlock(MapKind::PerformanceCommon, common);
  model.LoadBlock(BlockRef{BlockKind::PerformanceCommon}, common, origin, kChoosePerformance);
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& part = record.Parts[static_cast<std::size_t>(p)];
    if (part.size() == kPartSize) model.LoadBlock(BlockRef{BlockKind::Part, p, 0}, part, origin, kChoosePerformance);
  }
  SendSystemByte(model, kSystemCurrentBankOffset, bank, origin);
  SendSystemByte(model, kSystemCurrentNumberOffset, row, origin);
}

void ChooseToneRow(EditModel& model, int row, Origin origin, const RequestPartTone& requestPartTone) {
  const Instrument& inst = model.instrument();
  if (row < 0 || row >= kBankSize) return;
  const int bank = inst.Current.CurrentToneBank;
  const int part = inst.Current.CurrentPart;
  model.Select(Selection::CurrentToneNumber, row, origin);
  const ToneRecord& record = inst.ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
  {
    const LoadStep step(model, kChooseTone);
    if (record.Data.size() == kToneSize) model.LoadBlock(BlockRef{BlockKind::PartTone, part, 0}, record.Data, origin, kChooseTone);
    SetPartReference(model, part, PartReferenceOfTone(bank, row), origin, kChooseTone);
  }
  // The instrument builds the part's tone from its own preset; ask for the result.
  if (bank > 0 && requestPartTone) requestPartTone(part);
}

void ChooseToneMode(EditModel& model, Origin origin) {
  const int part = model.Selected(Selection::CurrentPart);
  const BlockRef block{BlockKind::Part, part, 0};
  const ByteString& data = model.Block(block);
  if (data.size() != kPartSize || data[kPartTypeOffset] == 0) return;
  // A bank button of the tone selector makes it part of its tone choice's step.
  model.ApplyChoice(block, {{kPartTypeOffset, {0}}}, origin, kChooseTone);
}

void ChooseKitMode(EditModel& model, int kit, Origin origin) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return;
  const int part = model.Selected(Selection::CurrentPart);
  const BlockRef block{BlockKind::Part, part, 0};
  const auto type = static_cast<std::uint8_t>(kit + 1);
  if (model.Block(block).size() != kPartSize) return;
  // The type and the reference bytes set below are one step: its undo gives the part its tone
  // (or other kit) back, in the image and in the instrument.
  const LoadStep step(model, kChooseDrumKit);
  model.ApplyChoice(block, {{kPartTypeOffset, {type}}}, origin, kChooseDrumKit);
  // The instrument has one reference per temporary kit: the first part playing the kit names it.
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& other = model.Block(BlockRef{BlockKind::Part, p, 0});
    if (other.size() != kPartSize || other[kPartTypeOffset] != type) continue;
    if (p != part)
      model.LoadBytes({block, 0}, ByteString(other.begin(), other.begin() + kPartReferenceLength), origin, kChooseDrumKit);
    break;
  }
}

void ChoosePresetTone(EditModel& model, int running, Origin origin, const RequestPartTone& requestPartTone) {
  const auto place = PresetToneFromRunningNumber(running);
  if (!place) return;
  model.Select(Selection::CurrentToneBank, place->bank, origin);
  ChooseToneRow(model, place->number, origin, requestPartTone);
}

void ChooseDrumRow(EditModel& model, int row, Origin origin, const BuildPresetKit& buildPresetKit) {
  const Instrument& inst = model.instrument();
  if (row < 0 || row >= kDrumGridRows) return;
  const int part = inst.Current.CurrentPart;
  const int kit = inst.Current.CurrentDrumKit;
  const LoadStep step(model, kChooseDrumKit);
  SetPartReference(model, part, PartReferenceOfDrumRow(row), origin, kChooseDrumKit);
  const DrumKitRecord& record = inst.DrumKits[static_cast<std::size_t>(row)];
  bool whole = true;
  for (int b = 0; b < kDrumBlocksPerKit; ++b) whole = whole && record.Blocks[static_cast<std::size_t>(b)].size() == DrumBlockSize(b);
  if (!whole && buildPresetKit) buildPresetKit(row);
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    if (record.Blocks[static_cast<std::size_t>(b)].size() != DrumBlockSize(b)) return;
  }
  // Each of the kit's five blocks goes into the temporary kit on its own.
  for (int b = 0; b < kDrumBlocksPerKit; ++b)
    model.LoadBlock(BlockRef{BlockKind::TempDrumBlock, kit, b}, record.Blocks[static_cast<std::size_t>(b)], origin,
                    kChooseDrumKit);
}

void ChoosePerformanceBank(EditModel& model, int bank, bool send, Origin origin) {
  if (bank < 0 || bank >= kPerformanceBankCount) return;
  model.Select(Selection::CurrentPerformanceBank, bank, origin);
  const auto& chosen = model.instrument().PerformanceBanks[static_cast<std::size_t>(bank)];
  if (chosen[kLastRecord].Name.empty()) model.NameEmptyUserPerformances(origin);
  if (send) SendSystemByte(model, kSystemCurrentBankOffset, bank, origin);
}

bool RenameUserRecord(EditModel& model, RenameTarget target, int row, const std::string& text, Origin origin) {
  // The name goes to the user location in the instrument as twelve messages; the bank file
  // follows the model's notice, so grid, file and instrument agree.
  switch (target) {
    case RenameTarget::Performance:
      if (row < 0 || row >= kBankSize) return false;
      return model.SetName(BlockRef{BlockKind::UserPerformanceCommon, row, 0}, text, origin);
    case RenameTarget::Tone:
      if (row < 0 || row >= kBankSize) return false;
      return model.SetName(BlockRef{BlockKind::UserTone, row, 0}, text, origin);
    case RenameTarget::DrumKit:
      if (row < 0 || row >= kUserDrumKits) return false;
      return model.SetName(BlockRef{BlockKind::UserDrumBlock, row, 0}, text, origin);
  }
  return false;
}

}  // namespace patchora
