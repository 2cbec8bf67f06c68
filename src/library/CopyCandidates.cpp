#include "library/CopyCandidates.h"

#include "files/DataFiles.h"
#include "params/Arpeggio.h"
#include "params/PerformanceMap.h"

namespace patchora {

void CopyCandidates::CopyTo(Clipboard& clipboard, const std::vector<ClipKind>& ticked) const {
  for (ClipKind kind : ticked) {
    for (const ByteString& entry : List(kind)) clipboard.PutFront(kind, entry);
  }
}

CopyCandidates MainWindowCopyCandidates(const Instrument& inst) {
  CopyCandidates out;
  out.defaultKind = ClipKind::AllBuffer;
  const ByteString& common = inst.Buffer.PerformanceCommon;
  if (common.size() == kPerformanceCommonSize) {
    out.List(ClipKind::Performance).push_back(common);
    out.List(ClipKind::ChorusReverb).push_back(common);
    ByteString arpeggio(common.begin(), common.begin() + static_cast<std::ptrdiff_t>(kNameLength));
    const auto from = common.begin() + static_cast<std::ptrdiff_t>(kCommonArpeggioOffset);
    arpeggio.insert(arpeggio.end(), from, from + static_cast<std::ptrdiff_t>(kArpeggioSettingsSize));
    out.List(ClipKind::Arpeggio).push_back(arpeggio);
    ByteString withParts = common;
    for (const ByteString& part : inst.Buffer.Parts) withParts.insert(withParts.end(), part.begin(), part.end());
    if (withParts.size() == ClipEntrySize(ClipKind::PerformanceParts)) out.List(ClipKind::PerformanceParts).push_back(withParts);
  }
  ByteString image = BuildFileImage(inst, "rbf");
  if (image.size() == ClipEntrySize(ClipKind::AllBuffer)) out.List(ClipKind::AllBuffer).push_back(std::move(image));
  return out;
}

}  // namespace patchora
