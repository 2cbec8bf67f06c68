#pragma once
// The organizer's instrument categories of the 512 preset tones, and the arithmetic between
// banks, running numbers and part tone references that the tone selector uses.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace patchora {

struct ToneCategory {
  std::string_view group;    // menu group: "PIANOS", ...
  std::string_view entry;    // menu entry: "Acoustic Piano", ...
  std::string_view code;     // "PNO", ...
  std::string_view members;  // running numbers 1-512 in list order: "1-5, 257-265"
};

// The 35 categories in menu order (ten groups).
std::span<const ToneCategory> ToneCategories();
// The group names in menu order.
std::vector<std::string_view> ToneCategoryGroups();
// The running numbers of a category in list order (the organizer list); empty for an unknown
// code.
std::vector<int> CategoryRunningNumbers(std::string_view code);

// Part bytes 0-2 (group, bank within group, number) that make a part play tone `number` of
// tone bank `bank` (0 user, 1-4 preset). Empty outside banks 0-4 or numbers 0-127.
std::optional<std::array<std::uint8_t, 3>> PartToneReferenceBytes(int bank, int number);
// The tone bank a tone part's reference points into: group 0 -> 0, group 1 -> byte 1 + 1,
// group 2 -> byte 1 + 3. Empty for any other group (the selector keeps its bank then).
std::optional<int> ToneBankOfReference(int group, int bankInGroup);
// Row of the drum kit list (two user kits, then the preset kits) a drum part's reference
// selects: group 0 -> number, group 1 -> number + 2, group 2 -> number + 13. Empty otherwise.
std::optional<int> DrumKitListRow(int group, int number);
// Number column of the tone list: "001"-"128" for banks 0 and 1, the running numbers
// ("129"-"512") for banks 2-4.
std::string ToneListNumberText(int bank, int number);

}  // namespace patchora
