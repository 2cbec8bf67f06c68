#pragma once
// The patch viewer's plain-text listings.
#include <string>
#include <string_view>
#include <vector>

#include "core/Instrument.h"

namespace patchora {

// One listed row: the texts of its first two columns.
struct ListingRow {
  std::string Number;
  std::string Name;
};

// Five blanks and the title, an empty line, then "number  name" per row; every line ends in
// CR LF and characters of code 0 become blanks.
std::string DisplayViewText(std::string_view title, const std::vector<ListingRow>& rows);

inline constexpr std::string_view kToneUserBankTitle = "Tone User Bank";
inline constexpr std::string_view kPerformanceUserBankTitle = "Performance User Bank";

// Five blanks and the title, then "001  name" to "128  name" for the user bank.
std::string UserToneBankListing(const Instrument& inst);
std::string UserPerformanceBankListing(const Instrument& inst);

// The viewer shows at most this many characters of a text; a longer one is cut there and
// ends with a line break and kViewerCutMark.
inline constexpr std::size_t kViewerTextLimit = 32000;
inline constexpr std::string_view kViewerCutMark = "--------------Cut--------------";
std::string CutForViewer(std::string_view text);

}  // namespace patchora
