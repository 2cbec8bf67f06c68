/*
 * Builds the system block's parameter map at compile time and formats the texts for the master
 * tune, the favourites and the current performance. Each favourite and the current performance is
 * a bank byte (0 means user, anything else preset) joined to a number byte. The text helpers read
 * such a pair and look up the name in the instrument's performance banks. They return
 * kUnknownValueText when the block is short or the number lies outside the bank.
 */
#include "params/SystemMap.h"

#include "core/Instrument.h"
#include "params/ParameterMapBuilder.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

using namespace map_builder;

constexpr std::uint8_t kStandardTuneHigh = 8;  // (8, 0) is A = 440.0 Hz
constexpr std::uint8_t kStandardTuneLow = 0;
// Holds one label per favourite, indexed 0..kFavouriteCount-1 by the loop below.
constexpr std::array<std::string_view, kFavouriteCount> kFavouriteLabels{
    "Favourite 1", "Favourite 2", "Favourite 3", "Favourite 4",
    "Favourite 5", "Favourite 6", "Favourite 7", "Favourite 8"};

constexpr auto kSystemMap = [] {
  MapBuilder<kSystemBlockSize> m;
  m.Set(kSystemBankSelectSwitchOffset, Switch("Bank Select Tx Sw.", 1));
  m.Set(kSystemMasterKeyShiftOffset, Signed("Master Key Shift", 40, 88, kCentre, EditKind::ScrollBar, 64));
  // The master tune spans bytes 2-3 and has no editor. Its initial pair (8, 0) is the one
  // MasterTuneText shows as "440.0".
  m.Set(kSystemMasterTuneOffset, kSystemMasterTuneOffset + 1,
        Ruled("Master Tune", TextRule::MasterTune, 0, kSevenBitMax, EditKind::None, 0));
  m.Initials(kSystemMasterTuneOffset, {kStandardTuneHigh, kStandardTuneLow});
  m.Set(kSystemControlPedalOffset, Listed("Control Pedal", ValueList::PedalPolarity, 1, EditKind::ChoiceMenu, 0));
  m.Set(kSystemHoldPedalOffset, Listed("Hold Pedal", ValueList::PedalPolarity, 1, EditKind::ChoiceMenu, 0));
  m.Set(kSystemMfxSwitchOffset, Captioned("MFX Master Switch", Switch("MFX Master Sw.", 1)));
  m.Set(kSystemChorusSwitchOffset, Captioned("Chorus Master Switch", Switch("Chorus Master Sw.", 0)));
  m.Set(kSystemReverbSwitchOffset, Captioned("Reverb Master Switch", Switch("Reverb Master Sw.", 1)));
  // Favourite i uses bank byte 9 + i and number byte 17 + i, and Join attaches the number byte to
  // that bank byte.
  for (int i = 0; i < kFavouriteCount; ++i) {
    const auto bank = kSystemFavouriteBankOffset + static_cast<std::size_t>(i);
    const auto label = kFavouriteLabels[static_cast<std::size_t>(i)];
    // Favourite 1 starts in bank 0 and the others in bank 1. Their numbers start at i, so the
    // initial numbers run 0..7.
    m.Set(bank, Ruled(label, TextRule::Favourite, 0, 1, EditKind::FavouriteDialog, i == 0 ? 0 : 1));
    m.Join(kSystemFavouriteNumberOffset + static_cast<std::size_t>(i), bank,
           Ruled(label, TextRule::Favourite, 0, kSevenBitMax, EditKind::FavouriteDialog, static_cast<std::uint8_t>(i)));
  }
  m.Set(kSystemCurrentBankOffset, Ruled("Current Performance", TextRule::CurrentPerformance, 0, 1, EditKind::None, 0));
  // The current performance pairs byte 26 with bank byte 25 in the same way as a favourite.
  m.Join(kSystemCurrentNumberOffset, kSystemCurrentBankOffset,
         Ruled("Current Performance", TextRule::CurrentPerformance, 0, kSevenBitMax, EditKind::None, 0));
  return m.Build();
}();

// Any nonzero bank reads the second bank array. The number is not checked here; every caller in
// this file checks it against kBankSize first.
const std::string& PerformanceName(const Instrument& inst, int bank, int number) {
  return inst.PerformanceBanks[bank == 0 ? 0u : 1u][static_cast<std::size_t>(number)].Name;
}

std::string FavouriteNumberPart(const ByteString& system, int favourite) {
  // Returns an empty string rather than "?" so that both FavouriteLine overloads can detect
  // failure and choose their own result.
  if (system.size() != kSystemBlockSize || favourite < 0 || favourite >= kFavouriteCount) return {};
  const int bank = system[kSystemFavouriteBankOffset + static_cast<std::size_t>(favourite)];
  const int number = system[kSystemFavouriteNumberOffset + static_cast<std::size_t>(favourite)];
  // Stored bytes cannot be negative, so only the upper bound needs a check.
  if (number >= kBankSize) return {};
  // Bank 1 with number 5 gives " P:005".
  return (bank == 0 ? " U:" : " P:") + ThreeDigits(number);
}

}  // namespace

std::span<const ParameterSpec> SystemMap() { return kSystemMap; }

std::string MasterTuneText(const ByteString& system) {
  // The size check covers both bytes before they are read. Any pair other than (8, 0) falls
  // through to the unknown text.
  if (system.size() > kSystemMasterTuneOffset + 1 && system[kSystemMasterTuneOffset] == kStandardTuneHigh &&
      system[kSystemMasterTuneOffset + 1] == kStandardTuneLow)
    return "440.0";
  return kUnknownValueText;
}

std::string FavouriteLine(const ByteString& system, int favourite, const Instrument& inst) {
  // When FavouriteNumberPart succeeds, the block size and favourite index are already valid, so
  // the indexing below stays in range.
  const std::string head = FavouriteNumberPart(system, favourite);
  if (head.empty()) return kUnknownValueText;
  const auto f = static_cast<std::size_t>(favourite);
  return head + " " +
         PerformanceName(inst, system[kSystemFavouriteBankOffset + f], system[kSystemFavouriteNumberOffset + f]);
}

std::string FavouriteLine(const ByteString& system, int favourite) {
  const std::string head = FavouriteNumberPart(system, favourite);
  return head.empty() ? kUnknownValueText : head;
}

std::string FavouriteListLine(int bank, int number, const Instrument& inst) {
  if (number < 0 || number >= kBankSize) return kUnknownValueText;
  return (bank == 0 ? "U:" : "P:") + ThreeDigits(number) + " " + PerformanceName(inst, bank, number);
}

std::string CurrentPerformanceLine(int bank, int number, const Instrument& inst) {
  if (number < 0 || number >= kBankSize) return kUnknownValueText;
  // The number is shown 1-based, so number 0 becomes "001". FavouriteListLine shows the same slot
  // as "000".
  return (bank == 0 ? " U:" : " P:") + ThreeDigits(number + 1) + " " + PerformanceName(inst, bank, number);
}

std::string CurrentPerformanceLine(const Instrument& inst) {
  return CurrentPerformanceLine(inst.Current.CurrentPerformanceBank, inst.Current.CurrentPerformanceNumber, inst);
}

}  // namespace patchora
