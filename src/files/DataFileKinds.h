#pragma once
// The six kinds of RS data file, recognised on load by their length alone, with the texts of
// their dialogs and the path last used for each.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/LineBreak.h"

namespace patchora {

// Lengths of the files and raw images that the loader recognises.
inline constexpr std::size_t kSystemFileLength = 39;             // r_s
inline constexpr std::size_t kDrumKitFileLength = 1218;          // rdk
inline constexpr std::size_t kBufferImageLength = 2985;          // rbf, buffer.dat
inline constexpr std::size_t kRawToneBankLength = 6144;          // tonebn*.dat
inline constexpr std::size_t kToneBankFileLength = 7680;         // rtb
inline constexpr std::size_t kRawPerformanceBankLength = 77184;  // perfbn*.dat
inline constexpr std::size_t kPerformanceBankFileLength = 103296;  // rpb
inline constexpr std::size_t kAllUserBanksFileLength = 112194;     // rsa
// syx: the whole instrument as one raw SysEx backup, every block's DT1 in address order
// (system, edit buffer, user performances, user tones, user drum kits).
inline constexpr std::size_t kInstrumentBackupLength =
    kSystemFileLength + kBufferImageLength + kAllUserBanksFileLength;  // 115218
// No file the loader accepts is longer; a longer one is refused without being read.
inline constexpr std::size_t kLongestDataFileLength = kInstrumentBackupLength;


struct DataFileKind {
  std::string_view extension;  // "rbf", "rpb", "rtb", "r_s", "rdk", "rsa", "syx"
  std::size_t length;          // the only length a saved file of this kind may have
  std::string_view loadTitle;
  std::string_view saveTitle;
};

// In table order: rbf, rpb, rtb, r_s, rdk, rsa, syx.
inline constexpr std::size_t kDataFileKindCount = 7;
const std::array<DataFileKind, kDataFileKindCount>& DataFileKinds();
// The kind of an extension (without the dot, compared without case); nullptr when unknown.
const DataFileKind* FindDataFileKind(std::string_view extension);

// "All Supported Files (*.rbf)|*.rbf|"
std::string DataFileFilter(const DataFileKind& kind);
// "Can't Save Tone Bank File" + line break + "(7632)": the image had the wrong length.
std::string SaveRefusalText(const DataFileKind& kind, std::size_t actualLength);

// Texts after a load.
inline constexpr std::string_view kFileNotLoadedText = "File not Loaded";
// Shown, with a line break and the path, when a chosen file could not be written.
inline constexpr std::string_view kFileNotSavedText = "File not Saved";
// Status-bar text after a dropped file: the path followed by " Loaded." or " Not Loaded.";
// a load that passed messages over as unsound says how many ("path Loaded; 2 messages passed
// over as unsound.").
std::string DropLoadStatusText(std::string_view path, bool loaded, int passedOver = 0);
// "1 message passed over as unsound", "2 messages passed over as unsound".
std::string PassedOverText(int passedOver);
// Shown after a load through the file dialog that passed messages over: "File Loaded", a line
// break and the count as above.
std::string LoadedWithPassedOverText(int passedOver);

// The captions of the load and save windows' choices and their kinds, in box order.
struct DataFileChoice {
  std::string_view caption;
  std::string_view extension;
};
inline constexpr std::size_t kDataFileChoiceCount = 6;
const std::array<DataFileChoice, kDataFileChoiceCount>& DataFileChoices();
inline constexpr std::string_view kLoadWindowCaption = "Load  RS File";
inline constexpr std::string_view kSaveWindowCaption = "Save RS File";

// The path last used for each kind, empty at start-up.
class DataFileLastPaths {
 public:
  // Empty for an unknown extension.
  const std::string& Get(std::string_view extension) const;
  void Set(std::string_view extension, std::string path);

 private:
  std::array<std::string, kDataFileKindCount> m_paths;
};

}  // namespace patchora

