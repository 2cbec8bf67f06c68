#include "export/CakewalkInstruments.h"

#include <array>

#include "core/LineBreak.h"
#include "export/ExportText.h"
#include "export/PresetKitList.h"
#include "export/PresetToneList.h"

namespace patchora {

namespace {

constexpr int kSeparatorHyphens = 70;
constexpr int kMsbFactor = 128;  // bank number = MSB * 128 + LSB
constexpr int kUserToneMsb = 64;
constexpr int kPresetBankAMsb = 65;
constexpr int kPresetBankBMsb = 66;
constexpr int kGmMsb = 121;
constexpr int kUserRhythmBank = 11008;
constexpr int kPresetBankBFirst = 129;

constexpr std::string_view kUserBank = "Roland RS User Patch Bank";
constexpr std::string_view kPresetBankA = "Roland RS-5/9 Preset Patch Bank A";
constexpr std::string_view kPresetBankB = "Roland RS-5/9 Preset Patch Bank B";
constexpr std::string_view kGmListPrefix = "Roland RS-5/9 GM V";
constexpr std::string_view kRhythmsUser = "Roland RS-5/9 Rhythms User";
constexpr std::string_view kRhythmsPresetA = "Roland RS-5/9 Rhythms Preset A";
constexpr std::string_view kRhythmsPresetB = "Roland RS-5/9 Rhythms Preset B";

std::string Bracketed(std::string_view name) { return "[" + std::string(name) + "]"; }

std::string BankLine(int bank, std::string_view list) {
  return "Patch[" + std::to_string(bank) + "]=" + std::string(list);
}

// A preset bank record's name as received or loaded; a record that holds no data yet takes the
// factory name, so the file never lists nameless preset tones.
std::string PresetName(const Instrument& inst, int bank, int k) {
  const auto& record = inst.ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(k)];
  if (!record.Data.empty()) return ExportName(record.Name);
  const int running = (bank - 1) * kBankSize + k;
  return ExportName(PresetToneEntries()[static_cast<std::size_t>(running)].Name);
}

void AppendToneBanks(std::string& out, const Instrument& inst) {
  AppendLine(out);
  AppendLine(out, Bracketed(kUserBank));
  for (int k = 0; k < kBankSize; ++k)
    AppendLine(out, std::to_string(k) + "=U" + ZeroPadded(k + 1, 3) + " " +
                        ExportName(inst.ToneBanks[0][static_cast<std::size_t>(k)].Name));
  AppendLine(out);
  AppendLine(out, Bracketed(kPresetBankA));
  for (int k = 0; k < kBankSize; ++k)
    AppendLine(out, std::to_string(k) + "=P" + ZeroPadded(k + 1, 3) + " " + PresetName(inst, 1, k));
  AppendLine(out);
  AppendLine(out, Bracketed(kPresetBankB));
  for (int k = 0; k < kBankSize; ++k)
    AppendLine(out, std::to_string(k) + "=P" + std::to_string(k + kPresetBankBFirst) + " " +
                        PresetName(inst, 2, k));
}

// The ten variation lists hold the General MIDI 2 sounds by bank select LSB: list n holds the
// sounds with LSB n - 1. The trumpet (P377) is LSB 0 of program 56, so it belongs to list 1;
// listing it under variation 6 would make the sequencer send LSB 5, which calls up no sound.
void AppendGmLists(std::string& out) {
  AppendLine(out);
  AppendLine(out);
  for (int v = 1; v <= kGmVariationCount; ++v) {
    AppendLine(out, Bracketed(std::string(kGmListPrefix) + std::to_string(v)));
    for (const auto& e : GmVariationEntries(v))
      AppendLine(out, std::to_string(e.Program) + "=P" + ZeroPadded(e.Number, 3) + "  " + std::string(e.Name));
    AppendLine(out);
  }
  AppendLine(out);
}

std::string KitLabel(int kit) {
  return "P" + ZeroPadded(kit + 1, 2) + "  " + PresetKitName(kit);
}

void AppendRhythmLists(std::string& out, const Instrument& inst) {
  AppendLine(out, Bracketed(kRhythmsUser));
  for (int kit = 0; kit < kUserDrumKits; ++kit)
    AppendLine(out, std::to_string(kit) + "=U" + ZeroPadded(kit + 1, 2) + " " +
                        ExportName(inst.DrumKits[static_cast<std::size_t>(kit)].Name()));
  AppendLine(out);
  AppendLine(out, Bracketed(kRhythmsPresetA));
  for (int kit = 0; kit < kPresetKitsInFirstGroup; ++kit) AppendLine(out, std::to_string(kit) + "=" + KitLabel(kit));
  AppendLine(out);
  // The General MIDI kits are keyed by the program that calls each one up in bank 15360 (MSB
  // 120): the General MIDI 2 drum set programs 0, 8, 16, 24, 25, 32, 40, 48 and 56. A shared
  // key would merge the kits into one entry in the sequencer, so every kit has its own. Each
  // entry carries the name of the kit its program calls up (the drum kit source list, as in
  // the patch-name script), so program 24 reads ELECTRONIC and 32 JAZZ; there is no STANDARD 3
  // among the General MIDI kits.
  AppendLine(out, Bracketed(kRhythmsPresetB));
  for (int kit = kPresetKitsInFirstGroup; kit < kPresetDrumKits; ++kit)
    AppendLine(out, std::to_string(PresetKitProgram(kit)) + "=" + KitLabel(kit));
}

void AppendDefinitions(std::string& out) {
  AppendLine(out, InsSeparator());
  AppendLine(out);
  AppendLine(out);
  AppendLine(out);
  AppendLine(out, ".Instrument Definitions");
  AppendLine(out);
  AppendLine(out, "[Roland RS-5/9 Patch Banks]");
  AppendLine(out, BankLine(kUserToneMsb * kMsbFactor, kUserBank));
  AppendLine(out, BankLine(kPresetBankAMsb * kMsbFactor, kPresetBankA));
  AppendLine(out, BankLine(kPresetBankBMsb * kMsbFactor, kPresetBankB));
  for (int v = 1; v <= kGmVariationCount; ++v)
    AppendLine(out, BankLine(kGmMsb * kMsbFactor + v - 1, std::string(kGmListPrefix) + std::to_string(v)));
  AppendLine(out, "[Roland RS-5/9 Rhythm Banks]");
  AppendLine(out, BankLine(kUserRhythmBank, kRhythmsUser));
  AppendLine(out, BankLine(kOwnPresetKitMsb * kMsbFactor, kRhythmsPresetA));
  AppendLine(out, BankLine(kGmPresetKitMsb * kMsbFactor, kRhythmsPresetB));
  AppendLine(out);
}

std::string TrimTrailingBlanks(std::string_view text) {
  const auto end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

std::string InsSeparator() { return "; " + std::string(kSeparatorHyphens, '-'); }

std::string BuildInstrumentText(const Instrument& inst) {
  std::string out;
  AppendLine(out, InsSeparator());
  AppendLine(out);
  AppendLine(out);
  AppendLine(out, ".Patch Names");
  AppendToneBanks(out, inst);
  AppendGmLists(out);
  AppendRhythmLists(out, inst);
  AppendDefinitions(out);
  return out;
}

std::string BuildDrumMapText(std::string_view kitName) {
  std::string clean(kitName);
  for (char& c : clean)
    if (c == '\0') c = ' ';
  const std::string name = "Roland RS-5/9 " + TrimTrailingBlanks(clean) + " Rhythm";
  std::string out;
  for (std::string_view section : {".Patch Names", ".Note Names"}) {
    AppendLine(out, InsSeparator());
    AppendLine(out);
    AppendLine(out, section);
    AppendLine(out);
  }
  AppendLine(out, Bracketed(name));
  AppendLine(out);
  AppendLine(out, InsSeparator());
  AppendLine(out);
  AppendLine(out, ".Instrument Definitions");
  AppendLine(out);
  AppendLine(out, Bracketed(name));
  AppendLine(out, "Patch[*]=1..128");
  AppendLine(out, "Key[*,*]=" + name);
  AppendLine(out, "Drum[*,*]=1");
  AppendLine(out);
  AppendLine(out);
  return out;
}

std::string InsCreatedMessage(std::string_view path, bool fileWritten) {
  if (!fileWritten) return std::string(kInsInvalidPathText) + std::string(kLineBreak) + std::string(kInsInvalidPathHint);
  return std::string(kInsCreatedText) + std::string(kLineBreak) + std::string(path);
}

}  // namespace patchora
