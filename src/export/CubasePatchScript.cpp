/*
 * Builds the patch-name script as one string: a fixed header, the user tone bank in folders of 25,
 * the preset tones either bank by bank or sorted into instrument categories, and the user and
 * preset drum kits, closed by "[end]". Each tone or kit line has the form "[p2, program, msb, lsb]
 * label", or "[p3" in the category and drum kit sections, and group headings carry "[g1]" or
 * "[g2]". The preset lines are made on the first call and shared by both layouts.
 * BuildCubaseScript fixes the order of the sections, and the helpers only append to the string
 * they are given.
 */
#include "export/CubasePatchScript.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "export/ExportText.h"
#include "export/PresetKitList.h"
#include "export/PresetToneList.h"

namespace patchora {

namespace {

constexpr std::string_view kMakerName = "Patchora";
constexpr std::string_view kHeadingGap = "        ";  // eight blanks after a group tag
constexpr int kUserToneMsb = 64;
constexpr int kToneFolderSize = 25;
constexpr int kToneFolders = 5;
constexpr int kPresetToneBanks = 4;
// Each letter starts with a blank, so a folder heading reads like "Tone User A".
constexpr std::array<std::string_view, kToneFolders> kFolderLetters = {" A", " B", " C", " D", " E"};

// An inclusive range of preset tone numbers counted from 1: {1, 5} covers tones 1 to 5.
struct ToneRange {
  int first;
  int last;
};
struct SubCategory {
  std::string_view name;
  std::initializer_list<ToneRange> tones;
};
// A "[g1]" heading with its "[g2]" sub-categories; the order in kCategories is the order of the
// script.
struct Category {
  std::string_view name;
  std::initializer_list<SubCategory> subs;
};

// Every preset tone sits in exactly one sub-category.
const std::initializer_list<Category> kCategories = {
    {"PIANOS", {{"Acoustic Piano", {{1, 5}, {257, 265}}}, {"Electric Piano", {{6, 14}, {266, 274}}}}},
    {"KEYS AND ORGANS",
     {{"Keyboards", {{15, 18}, {275, 281}}},
      {"Bell", {{169, 172}, {282, 283}, {289, 291}, {440, 441}, {459, 459}}},
      {"Mallet", {{284, 288}, {461, 461}}},
      {"Organ", {{19, 35}, {293, 305}}},
      {"Accordion", {{306, 307}, {309, 309}}},
      {"Harmonica", {{308, 308}}}}},
    {"GUITAR",
     {{"Acoustic Guitar", {{36, 40}, {310, 317}, {442, 442}, {472, 474}}},
      {"Electric Guitar", {{45, 48}, {318, 326}, {332, 333}}},
      {"Distortion Guitar", {{49, 52}, {327, 331}}}}},
    {"BASS", {{"Bass", {{53, 57}, {334, 340}}}, {"Synth Bass", {{58, 81}, {341, 349}}}}},
    {"ORCHESTRAL",
     {{"Strings", {{88, 102}, {184, 184}, {350, 356}, {360, 360}, {362, 365}, {457, 457}}},
      {"Orchestra", {{118, 121}, {361, 361}}},
      {"Hit and Stab", {{252, 255}, {373, 376}}},
      {"Wind", {{115, 115}, {400, 403}}},
      {"Flute", {{103, 110}, {404, 408}, {410, 411}}}}},
    {"BRASS",
     {{"Acoustic Brass", {{122, 144}, {377, 388}}},
      {"Synth Brass", {{145, 158}, {389, 395}}},
      {"Sax", {{111, 114}, {396, 399}}}}},
    {"SYNTH",
     {{"Hard Lead", {{223, 223}, {225, 225}, {227, 227}, {235, 240}, {412, 419}, {422, 423}, {425, 427}}},
      {"Soft Lead",
       {{87, 87}, {211, 222}, {224, 224}, {226, 226}, {228, 234}, {420, 421}, {424, 424}}},
      {"Techno Synth", {{241, 247}, {250, 251}}},
      {"Pulsating", {{201, 203}, {205, 210}, {248, 249}, {444, 444}}},
      {"Synth FX", {{200, 200}, {256, 256}, {475, 476}}},
      {"Synth Keys",
       {{159, 163}, {165, 165}, {174, 175}, {177, 177}, {428, 428}, {431, 431}, {438, 438}, {443, 443}}}}},
    {"VOCAL AND PAD",
     {{"Choir - Vox", {{82, 85}, {367, 372}, {432, 433}}},
      {"Bright Pad",
       {{164, 164}, {166, 166}, {173, 173}, {182, 182}, {185, 185}, {188, 188}, {190, 193},
        {199, 199}, {204, 204}, {435, 436}, {445, 448}}},
      {"Soft Pad",
       {{86, 86}, {167, 168}, {176, 176}, {178, 181}, {183, 183}, {186, 187}, {189, 189},
        {194, 198}, {366, 366}, {429, 430}, {434, 434}, {437, 437}, {439, 439}}}}},
    {"ETHNIC",
     {{"Plucked", {{42, 44}, {292, 292}, {357, 358}, {449, 450}, {452, 455}}},
      {"Ethnic", {{41, 41}, {116, 117}, {409, 409}, {456, 456}, {458, 458}}},
      {"Fretted", {{451, 451}}}}},
    {"RYTHM AND SFX", {{"Percussion", {{359, 359}, {460, 460}, {462, 471}}}, {"Sound FX", {{477, 512}}}}},
};

// Heading("[g1]", "PIANOS") gives "[g1]        PIANOS".
std::string Heading(std::string_view tag, std::string_view name) {
  return std::string(tag) + std::string(kHeadingGap) + std::string(name);
}

// The tag carries the opening bracket, which closes after the LSB: PatchLine("[p2", 3, 64, 0,
// "U004  X") gives "[p2, 3, 64, 0] U004  X".
std::string PatchLine(std::string_view tag, int program, int msb, int lsb, std::string_view label) {
  return std::string(tag) + ", " + std::to_string(program) + ", " + std::to_string(msb) + ", " +
         std::to_string(lsb) + "] " + std::string(label);
}

// The letter, the number passed through ZeroPadded to three places, two blanks and the name; "P"
// marks preset tones and "U" user tones.
std::string ToneLabel(char letter, int number, std::string_view name) {
  return letter + ZeroPadded(number, 3) + "  " + std::string(name);
}

// The 512 preset tone lines in both forms, made once per run.
struct PresetToneLines {
  std::vector<std::string> p2;
  std::vector<std::string> p3;
};

// Static local, so the lines are built on the first call and kept for the run; both vectors follow
// the order of PresetToneEntries, so element i of p2 and of p3 describe the same tone.
const PresetToneLines& PresetLines() {
  static const PresetToneLines lines = [] {
    PresetToneLines l;
    for (const auto& e : PresetToneEntries()) {
      const std::string label = ToneLabel('P', e.Number, e.Name);
      l.p2.push_back(PatchLine("[p2", e.Program, e.Msb, e.Lsb, label));
      l.p3.push_back(PatchLine("[p3", e.Program, e.Msb, e.Lsb, label));
    }
    return l;
  }();
  return lines;
}

// The first four folders take 25 lines each and the last takes the lines from 100 up to count:
// with count 128 the folders hold 25, 25, 25, 25 and 28 lines. lines must hold at least count
// entries and at least 100, since indexes 0 to 99 are read whatever count is.
void AppendFolders(std::string& out, std::string_view prefix, int count,
                   const std::vector<std::string>& lines) {
  for (int folder = 0; folder < kToneFolders; ++folder) {
    AppendLine(out, Heading("[g1]", std::string(prefix) + std::string(kFolderLetters[folder])));
    const int last = folder == kToneFolders - 1 ? count : (folder + 1) * kToneFolderSize;
    for (int i = folder * kToneFolderSize; i < last; ++i) AppendLine(out, lines[static_cast<std::size_t>(i)]);
  }
}

// The fixed part of the script, ending with the "[mode] Tones" line that the tone groups follow.
void AppendHeader(std::string& out) {
  AppendLine(out, "[cubase parse file]");
  AppendLine(out, "[parser version 0001]");
  AppendLine(out);
  AppendLine(out, "[creators first name]" + std::string(kMakerName) + " PATCHORA");
  // The script language asks for the creator's last name; the program has none to give, and
  // an invented one would end up in the user's sequencer, so the field stays empty.
  AppendLine(out, "[creators last name]");
  AppendLine(out, "[device manufacturer]Roland");
  AppendLine(out, "[device name]RS-5/RS-9");
  AppendLine(out, "[script name]RS-5/RS-9");
  AppendLine(out, "[script version]version 1.00");
  AppendLine(out);
  AppendLine(out, "[define patchnames]");
  AppendLine(out);
  AppendLine(out, "[mode] Tones");
}

// User tone i is called up by program i with MSB 64 and LSB 0 and is labelled "U" with i + 1.
void AppendUserTones(std::string& out, const Instrument& inst) {
  std::vector<std::string> lines;
  for (int i = 0; i < kBankSize; ++i)
    lines.push_back(PatchLine("[p2", i, kUserToneMsb, 0,
                              ToneLabel('U', i + 1, ExportName(inst.ToneBanks[0][static_cast<std::size_t>(i)].Name))));
  AppendFolders(out, "Tone User", kBankSize, lines);
}

// Preset bank b (0 to 3) takes the kBankSize lines that start at b * kBankSize, so the four banks
// need 4 * kBankSize preset lines; each bank gets its own five folders under "Tone Preset b+1".
void AppendPresetBanks(std::string& out) {
  const auto& all = PresetLines().p2;
  for (int bank = 0; bank < kPresetToneBanks; ++bank) {
    const auto first = all.begin() + bank * kBankSize;
    const std::vector<std::string> lines(first, first + kBankSize);
    AppendFolders(out, "Tone Preset " + std::to_string(bank + 1), kBankSize, lines);
  }
}

// Walks kCategories in order; tone number n is read at position n - 1 of the preset lines, so
// every range must stay between 1 and the number of preset entries.
void AppendPresetCategories(std::string& out) {
  const auto& all = PresetLines().p3;
  for (const auto& category : kCategories) {
    AppendLine(out, Heading("[g1]", category.name));
    for (const auto& sub : category.subs) {
      AppendLine(out, Heading("[g2]", sub.name));
      for (const auto& range : sub.tones)
        for (int n = range.first; n <= range.last; ++n) AppendLine(out, all[static_cast<std::size_t>(n - 1)]);
    }
  }
}

// User kits reuse MSB 64 with the kit index as program. Preset kits take their program from
// PresetKitProgram and MSB kOwnPresetKitMsb below index kPresetKitsInFirstGroup, and
// kGmPresetKitMsb from that index on, which is also where the "Preset 2" heading starts.
void AppendDrumKits(std::string& out, const Instrument& inst) {
  AppendLine(out, Heading("[g1]", "DRUM KITS"));
  AppendLine(out, Heading("[g2]", "User"));
  for (int kit = 0; kit < kUserDrumKits; ++kit)
    AppendLine(out, PatchLine("[p3", kit, kUserToneMsb, 0,
                              "U" + ZeroPadded(kit + 1, 2) + "  " +
                                  ExportName(inst.DrumKits[static_cast<std::size_t>(kit)].Name())));
  for (int kit = 0; kit < kPresetDrumKits; ++kit) {
    if (kit == 0) AppendLine(out, Heading("[g2]", "Preset 1"));
    if (kit == kPresetKitsInFirstGroup) AppendLine(out, Heading("[g2]", "Preset 2"));
    const int msb = kit < kPresetKitsInFirstGroup ? kOwnPresetKitMsb : kGmPresetKitMsb;
    AppendLine(out, PatchLine("[p3", PresetKitProgram(kit), msb, 0,
                              "P" + ZeroPadded(kit + 1, 2) + "  " + PresetKitName(kit)));
  }
}

}  // namespace

std::string BuildCubaseScript(const Instrument& inst, ScriptLayout layout) {
  std::string out;
  AppendHeader(out);
  AppendUserTones(out, inst);
  // Any layout other than ToneBanks gets the category sections.
  if (layout == ScriptLayout::ToneBanks) AppendPresetBanks(out);
  else AppendPresetCategories(out);
  AppendDrumKits(out, inst);
  AppendLine(out, "[end]");
  return out;
}

}  // namespace patchora
