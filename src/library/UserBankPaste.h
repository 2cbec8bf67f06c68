#pragma once
// Records from the program's clipboard pasted into a user bank from a grid's menu. Only the
// image changes: nothing is sent and the bank file is not written; the paste is one undo step.
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "model/EditModel.h"

namespace patchora {

inline constexpr std::string_view kPasteIntoUserBank = "Paste into User Bank";

// Performance records (the common and 16 parts, as the clipboard holds them) or tones written
// to the user bank one a row from row `first` on; rows past the bank are passed over, as is a
// record of the wrong length (its row is left as it was). Returns the row after the last
// one pasted.
int PastePerformanceRecords(EditModel& model, int first, const std::vector<ByteString>& records, Origin origin);
int PasteToneRecords(EditModel& model, int first, const std::vector<ByteString>& tones, Origin origin);

}  // namespace patchora
