/*
 * Cuts clipboard records into block writes for consecutive user rows and hands them to the model
 * in a single WriteUnsent call, which is what makes the paste one step.
 */
#include "library/UserBankPaste.h"

#include "core/BlockSizes.h"
#include "files/RawBankImages.h"

namespace patchora {

int PastePerformanceRecords(EditModel& model, int first, const std::vector<ByteString>& records, Origin origin) {
  std::vector<BlockWrite> blocks;
  int n = first;
  for (const ByteString& entry : records) {
    if (n >= kBankSize) break;
    if (entry.size() == kPerformanceRecordSize) {
      // The common comes first, then 16 parts of kPartSize bytes each; part p starts at
      // kPerformanceCommonSize + p × kPartSize.
      blocks.push_back({{BlockKind::UserPerformanceCommon, n, 0}, ByteString(entry.begin(), entry.begin() + kPerformanceCommonSize)});
      for (int p = 0; p < kPartCount; ++p) {
        const auto from = entry.begin() + static_cast<std::ptrdiff_t>(kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize);
        blocks.push_back({{BlockKind::UserPart, n, p}, ByteString(from, from + kPartSize)});
      }
    }
    // The row advances even for a skipped record, so the records after it keep their own rows.
    ++n;
  }
  // When no record had the right length, nothing is written at all.
  if (!blocks.empty()) model.WriteUnsent(blocks, origin, kPasteIntoUserBank);
  return n;
}

int PasteToneRecords(EditModel& model, int first, const std::vector<ByteString>& tones, Origin origin) {
  std::vector<BlockWrite> blocks;
  int n = first;
  for (const ByteString& entry : tones) {
    if (n >= kBankSize) break;
    if (entry.size() == kToneSize) blocks.push_back({{BlockKind::UserTone, n, 0}, entry});
    ++n;
  }
  if (!blocks.empty()) model.WriteUnsent(blocks, origin, kPasteIntoUserBank);
  return n;
}

}  // namespace patchora
