/*
 * Builds the instrument's value texts from compact run tables instead of storing every entry. A
 * run stands either for one fixed text or for count numbered texts that share a stem. A lookup
 * walks a list's runs in order, subtracting each run's length from the index until the index falls
 * inside one, so a stored value's text depends only on the order and lengths of the runs.
 * ValueListSize and ValueListTexts use the same runs, so the whole list and single lookups agree.
 */
#include "params/ValueLists.h"

#include <span>
#include <string_view>

#include "params/ValueTexts.h"

namespace patchora {

namespace {

// One entry (count 0) or a run of `count` entries: the stem followed by a counter from 1,
// written with at least `digits` digits ("PORTA-A " with 2 digits: "PORTA-A 01" ...).
struct TextRun {
  std::string_view stem;
  // Zero marks a single entry, and a run with count n covers n consecutive values.
  int count = 0;
  // This is the minimum width of the counter: shorter numbers are padded on the left with zeros,
  // and longer ones are never cut.
  int digits = 1;
};

constexpr TextRun kChorusTypes[] = {{"CHORUS ", 4}, {"FEEDBACK CHORUS"}, {"FLANGER"}, {"SHORT DELAY"},
                                    {"SHORT DELAY(FB)"}};

constexpr TextRun kReverbTypes[] = {{"ROOM ", 3}, {"HALL ", 2}, {"PLATE"}, {"DELAY"}, {"PANNING DELAY"}};

constexpr TextRun kControlSources[] = {
    {"MODULATION"},       {"PORTAMENTO TIME"},  {"VOLUME"},        {"PAN"},         {"EXPRESSION"},
    {"PORTAMENTO"},       {"SOSTENUTO"},        {"SOFT"},          {"RESONANCE"},   {"RELEASE TIME"},
    {"ATTACK TIME"},      {"CUTOFF"},           {"DECAY TIME"},    {"LFO RATE"},    {"LFO DEPTH"},
    {"LFO DELAY"},        {"CHORUS SND LEVEL"}, {"REVERB SND LEVEL"}, {"UP-LO BALANCE"}, {"MFX-1(RATE)"},
    {"MFX-2(RESET)"},     {"AFTERTOUCH"}};

constexpr TextRun kArpStyles[] = {
    {"1/4"},          {"1/6"},          {"1/8"},          {"1/12"},          {"1/16"},         {"1/32"},
    {"PORTAMENTO A"}, {"PORTAMENTO B"}, {"GLISSANDO"},    {"SEQUENCE A"},    {"SEQUENCE B"},   {"SEQUENCE C"},
    {"SEQUENCE D"},   {"ECHO"},         {"SYNTH BASS"},   {"HEAVY SLAP"},    {"LIGHT SLAP"},   {"WALK BASS"},
    {"RYTHM GTR A"},  {"RYTHM GTR B"},  {"RYTHM GTR C"},  {"RYTHM GTR D"},   {"RYTHM GTR E"},  {"3 FINGER GTR"},
    {"STRUM GTR UP"}, {"STRUM GTR DN"}, {"STRUM GTR U-D"}, {"PIANO BACKING"}, {"CLAVI CHORD"}, {"WALTZ"},
    {"SWING WALTZ"},  {"REGGAE"},       {"PERCUSSION"},   {"HARP"},          {"SHAMISEN"},     {"BOUND BALL"},
    {"RANDOM"},       {"BOSSA NOVA"},   {"SALSA"},        {"MAMBO"},         {"LATIN PERC"},   {"SAMBA"},
    {"TANGO"},        {"HOUSE"},        {"LIMITLESS"}};

constexpr TextRun kArpMotifs[] = {
    {"SINGLE UP"},    {"SINGLE DN"},  {"SINGLE UP-DN"}, {"SINGLE RAND"},   {"DUAL UP"},      {"DUAL DOWN"},
    {"DUAL UP-DN"},   {"DUAL RANDOM"}, {"TRIPLE UP"},   {"TRIPLE DOWN"},   {"TRIPLE UP-DN"}, {"TRIPLE RANDOM"},
    {"NOTE ORDER"},   {"GLISSANDO"},  {"CHORD"},        {"BASS CHORD ", 5}, {"BASS+UP ", 8}, {"BASS+RAND ", 3},
    {"TOP+UP ", 6},   {"BASS+UP+TOP"}};

// Numbered runs make up most of this list. For example, "PORTA-A " with count 11 and 2 digits
// covers eleven values, from "PORTA-A 01" to "PORTA-A 11".
constexpr TextRun kArpBeatPatterns[] = {
    {"1/4"},        {"1/6"},        {"1/8"},        {"1/12"},      {"1/16 ", 3},     {"1/32 ", 3},
    {"PORTA-A ", 11, 2}, {"PORTA-B ", 15, 2}, {"SEQ-A ", 7}, {"SEQ-B ", 5}, {"SEQ-C ", 2}, {"SEQ-D ", 8},
    {"ECHO ", 3},   {"MUTE ", 16, 2}, {"STRUM ", 8}, {"REGGAE ", 2}, {"REFRAIN ", 2}, {"PERC ", 4},
    {"WALKBS"},     {"HARP"},       {"BOUND"},      {"RANDOM"},    {"BOSA NOVA"},    {"SALSA ", 4},
    {"MAMBO ", 2},  {"CLAVE"},      {"REV CLAVE"},  {"GUIRO"},     {"AGOGO"},        {"SAMBA"},
    {"TANGO ", 4},  {"HOUSE ", 2}};

constexpr TextRun kDrumKitSources[] = {
    {"01 RS Pop Kit 1"}, {"02 RS Pop Kit 2"}, {"03 STANDARD 2"}, {"04 STANDARD 3"}, {"05 R&B"},
    {"06 DANCE"},        {"07 HOUSE"},        {"08 HIP HOP"},    {"09 TECHNO"},     {"10 TR-909"},
    {"11 RYTHM FX"},     {"12 STANDART 1"},   {"13 ROOM"},       {"14 POWER"},      {"15 ELECTRONIC"},
    {"16 TR-808"},       {"17 JAZZ"},         {"18 BRUSH"},      {"19 ORCHESTRA"},  {"20 SFX"}};

constexpr TextRun kMfxSources[] = {{"UPPER"}, {"LOWER"}, {"PERFORM"}};
constexpr TextRun kSyncSources[] = {{"INTR"}, {"MIDI"}};
constexpr TextRun kKeyboardModes[] = {{"SINGLE"}, {"SPLIT"}, {"DUAL"}};
constexpr TextRun kPedalPolarities[] = {{"NORMAL"}, {"REVERSE"}};

std::span<const TextRun> RunsOf(ValueList list) {
  switch (list) {
    case ValueList::ChorusType: return kChorusTypes;
    case ValueList::ReverbType: return kReverbTypes;
    case ValueList::ControlSource: return kControlSources;
    case ValueList::ArpStyle: return kArpStyles;
    case ValueList::ArpMotif: return kArpMotifs;
    case ValueList::ArpBeatPattern: return kArpBeatPatterns;
    case ValueList::DrumKitSource: return kDrumKitSources;
    case ValueList::MfxSource: return kMfxSources;
    case ValueList::SyncSource: return kSyncSources;
    case ValueList::KeyboardMode: return kKeyboardModes;
    case ValueList::PedalPolarity: return kPedalPolarities;
  }
  // This is reached only for a value outside the enumerators. The empty span makes that list's
  // size 0 and every lookup in it "?".
  return {};
}

// A single entry still takes up one value in the walk.
std::size_t RunLength(const TextRun& run) { return run.count == 0 ? 1 : static_cast<std::size_t>(run.count); }

std::string Counter(int value, int digits) {
  std::string text = std::to_string(value);
  // Counter(1, 2) gives "01", while Counter(12, 2) and Counter(3, 1) are left as "12" and "3".
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace

std::size_t ValueListSize(ValueList list) {
  std::size_t size = 0;
  // The size is the sum of the run lengths, the same quantity the lookup walk subtracts.
  for (const auto& run : RunsOf(list)) size += RunLength(run);
  return size;
}

std::string ValueListText(ValueList list, int index) {
  // Every positive value is collapsed onto entry 1 before the walk, so 5 shows "REVERSE" rather
  // than "?". Negative values still fall through to the check below.
  if (list == ValueList::PedalPolarity && index > 0) index = 1;
  if (index < 0) return kUnknownValueText;
  // Trace for ArpBeatPattern index 10: the four single runs leave 6, the two three-entry runs
  // leave 0, and the PORTA-A run then yields "PORTA-A " plus Counter(1, 2), "PORTA-A 01".
  auto remaining = static_cast<std::size_t>(index);
  for (const auto& run : RunsOf(list)) {
    const std::size_t length = RunLength(run);
    if (remaining < length) {
      // A single run shows its stem exactly, with no counter added.
      if (run.count == 0) return std::string(run.stem);
      return std::string(run.stem) + Counter(static_cast<int>(remaining) + 1, run.digits);
    }
    remaining -= length;
  }
  // The index lies at or past the end of the list.
  return kUnknownValueText;
}

std::vector<std::string> ValueListTexts(ValueList list) {
  std::vector<std::string> texts;
  const std::size_t size = ValueListSize(list);
  texts.reserve(size);
  // Each entry is found by a fresh walk from the first run. Every index below ValueListSize falls
  // inside some run, so the built list never contains "?".
  for (std::size_t i = 0; i < size; ++i) texts.push_back(ValueListText(list, static_cast<int>(i)));
  return texts;
}

}  // namespace patchora
