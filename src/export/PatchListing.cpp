/*
 * Builds the viewer's plain-text listings, each made of a title line and then one numbered name
 * per row, with every line going through AppendLine so it ends in CR LF. The two user bank
 * listings share one template that reads bank 0 of the given bank array. CutForViewer then trims
 * any finished text to the viewer's limit.
 */
#include "export/PatchListing.h"

#include <algorithm>

#include "core/LineBreak.h"
#include "export/ExportText.h"

namespace patchora {

namespace {

constexpr std::string_view kTitleIndent = "     ";
constexpr std::string_view kColumnGap = "  ";

template <typename Bank>
std::string BankListing(std::string_view title, const Bank& bank) {
  std::string out;
  AppendLine(out, std::string(kTitleIndent) + std::string(title));
  // Row i prints i + 1 zero-padded to three digits, so row 0 gives 001.
  for (int i = 0; i < kBankSize; ++i)
    AppendLine(out, ZeroPadded(i + 1, 3) + std::string(kColumnGap) +
                        ExportName(bank[static_cast<std::size_t>(i)].Name));
  return out;
}

}  // namespace

std::string DisplayViewText(std::string_view title, const std::vector<ListingRow>& rows) {
  std::string out;
  AppendLine(out, std::string(kTitleIndent) + std::string(title));
  AppendLine(out);
  for (const auto& row : rows) AppendLine(out, row.Number + std::string(kColumnGap) + row.Name);
  // Blanks code 0 across the whole text, because row names here do not go through ExportName.
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

std::string UserToneBankListing(const Instrument& inst) {
  return BankListing(kToneUserBankTitle, inst.ToneBanks[0]);
}

std::string UserPerformanceBankListing(const Instrument& inst) {
  return BankListing(kPerformanceUserBankTitle, inst.PerformanceBanks[0]);
}

std::string CutForViewer(std::string_view text) {
  if (text.size() <= kViewerTextLimit) return std::string(text);
  return std::string(text.substr(0, kViewerTextLimit)) + std::string(kLineBreak) + std::string(kViewerCutMark);
}

}  // namespace patchora
