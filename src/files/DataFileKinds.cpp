/*
 * Holds the fixed tables of data file kinds and of the load and save window choices, and builds
 * the dialog, refusal and status texts from them. KindIndex maps an extension to its row in the
 * kinds table without regard to case. FindDataFileKind and DataFileLastPaths both use that row, so
 * each last-path slot lines up with a table row.
 */
#include "files/DataFileKinds.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "core/LineBreak.h"

namespace patchora {
namespace {

// Row order matters, because a row's position is also the index of its remembered path in
// DataFileLastPaths::m_paths.
constexpr std::array<DataFileKind, kDataFileKindCount> kKinds = {{
    {"rbf", kBufferImageLength, "Load RS Buffers Data File", "Save RS Buffers Data File"},
    {"rpb", kPerformanceBankFileLength, "Load Performance Bank File", "Save Performance Bank File"},
    {"rtb", kToneBankFileLength, "Load Tone Bank File", "Save Tone Bank File"},
    {"r_s", kSystemFileLength, "Load RS System Data File", "Save RS System Data File"},
    {"rdk", kDrumKitFileLength, "Load Drum Kit File", "Save Drum Kit File"},
    {"rsa", kAllUserBanksFileLength, "Load All RS - Performances and Tones File",
     "Save All RS - Performances and Tones File"},
    {"syx", kInstrumentBackupLength, "Load Instrument Backup File", "Save Instrument Backup File"},
}};

// Each choice names its kind by extension, and every extension here has a row in kKinds; r_s is
// the only kind with no choice.
constexpr std::array<DataFileChoice, kDataFileChoiceCount> kChoices = {{
    {"All RS User Banks Data", "rsa"},
    {"All RS Buffer", "rbf"},
    {"Performance User Bank", "rpb"},
    {"Tone User Bank", "rtb"},
    {"Drum Kit User Bank", "rdk"},
    {"Everything (Whole Instrument Backup)", "syx"},
}};

std::size_t KindIndex(std::string_view extension) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (EqualsIgnoringCase(kKinds[i].extension, extension)) return i;
  // Returning kKinds.size() for "not found" lets every caller test with i < size.
  return kKinds.size();
}

}  // namespace

const std::array<DataFileKind, kDataFileKindCount>& DataFileKinds() { return kKinds; }

const DataFileKind* FindDataFileKind(std::string_view extension) {
  const std::size_t i = KindIndex(extension);
  return i < kKinds.size() ? &kKinds[i] : nullptr;
}

std::string DataFileFilter(const DataFileKind& kind) {
  const std::string ext(kind.extension);
  return "All Supported Files (*." + ext + ")|*." + ext + "|";
}

std::string SaveRefusalText(const DataFileKind& kind, std::size_t actualLength) {
  return "Can't " + std::string(kind.saveTitle) + std::string(kLineBreak) + "(" + std::to_string(actualLength) + ")";
}

std::string DropLoadStatusText(std::string_view path, bool loaded, int passedOver) {
  // For path "a.rtb", loaded, with passedOver 1, this gives "a.rtb Loaded; 1 message passed over
  // as unsound."; a failed load never reports the count.
  if (loaded && passedOver > 0) return std::string(path) + " Loaded; " + PassedOverText(passedOver) + ".";
  return std::string(path) + (loaded ? " Loaded." : " Not Loaded.");
}

std::string PassedOverText(int passedOver) {
  return std::to_string(passedOver) + (passedOver == 1 ? " message" : " messages") + " passed over as unsound";
}

std::string LoadedWithPassedOverText(int passedOver) {
  return "File Loaded" + std::string(kLineBreak) + PassedOverText(passedOver);
}

const std::array<DataFileChoice, kDataFileChoiceCount>& DataFileChoices() { return kChoices; }

const std::string& DataFileLastPaths::Get(std::string_view extension) const {
  // A function-local static lets an unknown extension return a reference to an empty string that
  // outlives the call.
  static const std::string kNone;
  const std::size_t i = KindIndex(extension);
  return i < m_paths.size() ? m_paths[i] : kNone;
}

void DataFileLastPaths::Set(std::string_view extension, std::string path) {
  const std::size_t i = KindIndex(extension);
  // An unknown extension is ignored instead of being stored.
  if (i < m_paths.size()) m_paths[i] = std::move(path);
}

}  // namespace patchora

