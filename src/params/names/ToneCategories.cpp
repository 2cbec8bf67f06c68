/*
 * Keeps the tone category table and answers lookups over it. Each entry holds a group, a category
 * name, a short code, and its members as number-list text of running tone numbers.
 * ToneCategoryGroups lists the groups in table order, and CategoryRunningNumbers passes a
 * category's member text to ExpandNumberList. ToneListNumberText formats the number shown for a
 * tone in the tone lists.
 */
#include "params/names/ToneCategories.h"

#include "core/BlockSizes.h"
#include "core/Instrument.h"
#include "params/NumberList.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

// Entries of one group must stay next to each other. The group listing drops only a group equal to
// the one just before it, so a group split across the table would be listed twice.
constexpr ToneCategory kCategories[] = {
    {"PIANOS", "Acoustic Piano", "PNO", "1-5, 257-265"},
    {"PIANOS", "Electric Piano", "EP", "6-14, 266-274"},
    {"KEYS and ORGANS", "Keyboards", "KEY", "15-18, 275-281"},
    {"KEYS and ORGANS", "Bells", "BEL", "169-172, 282, 283, 289-291, 440, 441, 459"},
    {"KEYS and ORGANS", "Mallet", "MLT", "284-288, 461"},
    {"KEYS and ORGANS", "Organ", "ORG", "19-35, 293-305"},
    {"KEYS and ORGANS", "Accordion", "ACD", "306, 307, 309"},
    {"KEYS and ORGANS", "Harmonica", "HRM", "308"},
    {"GUITAR", "Acoustic Gtr", "AGT", "36-40, 310-317, 442, 472-474"},
    {"GUITAR", "Electric Gtr", "EGT", "45-48, 318-326, 332, 333"},
    {"GUITAR", "Distortion Grt", "DGT", "49-52, 327-331"},
    {"BASS", "Bass", "BS", "53-57, 334-340"},
    {"BASS", "Synth Bass", "SBS", "58-81, 341-349"},
    {"ORCHESTRAL", "Strings", "STR", "88-102, 184, 350-356, 360, 362-365, 457"},
    {"ORCHESTRAL", "Orchestra", "ORC", "118-121, 361"},
    {"ORCHESTRAL", "Hit and Stab", "HIT", "252-255, 373-376"},
    {"ORCHESTRAL", "Wind", "WND", "115, 400-403"},
    {"ORCHESTRAL", "Flute", "FLT", "103-110, 404-408, 410, 411"},
    {"BRASS", "Acoustic Brass", "BRS", "122-144, 377-388"},
    {"BRASS", "Synth Brass", "SBR", "145-158, 389-395"},
    {"BRASS", "Sax", "SAX", "111-114, 396-399"},
    {"SYNTH", "Hard Lead", "HLD", "223, 225, 227, 234-240, 412-419, 422, 423, 425, 426, 427"},
    {"SYNTH", "Soft Lead", "SLD", "87, 210-222, 224, 226, 228-233, 420, 421, 424"},
    {"SYNTH", "Techno Synth", "TEK", "241-247, 250, 251"},
    {"SYNTH", "Pulsating", "PLS", "201-203, 205-210, 248, 249, 444"},
    {"SYNTH", "Synth FX", "FX", "200, 256, 475, 476"},
    {"SYNTH", "Synth Keys", "SYN", "159-163, 165, 174, 175, 177, 428, 431, 438, 443"},
    {"VOCAL and PADS", "Choir-Vox", "VOX", "82-85, 367-372, 432, 433"},
    {"VOCAL and PADS", "Bright Pad", "BPD", "164, 166, 182, 185, 188, 190-193, 199, 204, 435, 436, 445-448"},
    {"VOCAL and PADS", "Soft Pad", "SPD",
     "86, 167, 168, 176, 178-181, 183, 186, 187, 189, 194-198, 366, 429, 430, 434, 437, 439"},
    {"ETHNIC", "Plucked", "PLK", "42-44, 292, 357, 358, 449, 450, 452-455"},
    {"ETHNIC", "Ethnic", "ETH", "41, 116, 117, 409, 456, 458"},
    {"ETHNIC", "Fretted", "FRT", "451"},
    {"RYTHM and SFX", "Percusion", "PRC", "359, 460, 462-471"},
    {"RYTHM and SFX", "Sound FX", "SFX", "477-512"},
};

}  // namespace

std::span<const ToneCategory> ToneCategories() { return kCategories; }

std::vector<std::string_view> ToneCategoryGroups() {
  std::vector<std::string_view> groups;
  for (const auto& c : kCategories)
    if (groups.empty() || groups.back() != c.group) groups.push_back(c.group);
  return groups;
}

std::vector<int> CategoryRunningNumbers(std::string_view code) {
  for (const auto& c : kCategories)
    if (c.code == code) return ExpandNumberList(c.members);
  // An unknown code gives an empty list.
  return {};
}

std::string ToneListNumberText(int bank, int number) {
  // Bank 1 and below show the number 1-based, so bank 1 number 4 gives "005". Other banks format
  // whatever RunningToneNumber returns, with no 1 added here.
  if (bank <= 1) return ThreeDigits(number + 1);
  return ThreeDigits(RunningToneNumber(bank, number));
}

}  // namespace patchora
