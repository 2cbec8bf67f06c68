#pragma once
// The organizer's instrument categories of the 512 preset tones, and the tone list's numbers.
// The part reference arithmetic the tone selector uses is core/PartReference.h.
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

// Number column of the tone list: "001"-"128" for banks 0 and 1, the running numbers
// ("129"-"512") for banks 2-4.
std::string ToneListNumberText(int bank, int number);

}  // namespace patchora
