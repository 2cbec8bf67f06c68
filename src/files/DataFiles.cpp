/*
 * Turns the instrument image into RS data files and back. Saving concatenates the DT1 frame of
 * each block in a fixed order per kind, PrepareDataFileSave refuses an image whose size differs
 * from the kind's length, and WriteDataFile writes only a non-empty image. Loading either copies a
 * raw bank image straight into user bank 0, or splits a framed file into the message lengths that
 * MessageLengths gives for its size and dispatches only the messages that parse as DT1.
 */
#include "files/DataFiles.h"

#include <algorithm>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Dumps.h"
#include "core/SysexCodec.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"

namespace patchora {
namespace {

// Appends the DT1 of a block as it is (an empty block gives a frame without data).
void AppendFrame(ByteString& out, const Instrument& inst, const BlockRef& ref) {
  // A null block still gets a frame, with no data, so the image comes out shorter than the kind's
  // length and PrepareDataFileSave refuses it.
  const ByteString* data = BlockData(inst, ref);
  const ByteString msg = BuildDt1(inst.DeviceId, AddressOf(ref), data != nullptr ? *data : ByteString{});
  out.insert(out.end(), msg.begin(), msg.end());
}

void AppendUserPerformances(ByteString& out, const Instrument& inst) {
  // Each user performance is written as its common block followed by its kPartCount part blocks,
  // one performance after another.
  for (int n = 0; n < kBankSize; ++n) {
    AppendFrame(out, inst, {BlockKind::UserPerformanceCommon, n, 0});
    for (int p = 0; p < kPartCount; ++p) AppendFrame(out, inst, {BlockKind::UserPart, n, p});
  }
}

void AppendUserTones(ByteString& out, const Instrument& inst) {
  for (int n = 0; n < kBankSize; ++n) AppendFrame(out, inst, {BlockKind::UserTone, n, 0});
}

void AppendUserDrumKits(ByteString& out, const Instrument& inst) {
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) AppendFrame(out, inst, {BlockKind::UserDrumBlock, k, b});
}

void AppendAll(ByteString& out, const ByteString& more) { out.insert(out.end(), more.begin(), more.end()); }

// The message lengths of a framed file, in file order; empty for a length that is not one.
void AddPerformances(std::vector<std::size_t>& lengths) {
  for (int n = 0; n < kBankSize; ++n) {
    lengths.push_back(kCommonMessage);
    lengths.insert(lengths.end(), kPartCount, kPartMessage);
  }
}
void AddTones(std::vector<std::size_t>& lengths, int count) {
  lengths.insert(lengths.end(), static_cast<std::size_t>(count), kToneMessage);
}
void AddDrumKits(std::vector<std::size_t>& lengths) {
  for (int k = 0; k < kUserDrumKits; ++k) {
    // Block 0 of a kit has its own message length; the remaining kDrumBlocksPerKit - 1 blocks each
    // take kDrumKeyBlockMessage bytes.
    lengths.push_back(kDrumBlock0Message);
    lengths.insert(lengths.end(), kDrumBlocksPerKit - 1, kDrumKeyBlockMessage);
  }
}

// The layout of the edit buffer when read back: one performance common, its parts, one tone per
// part, then drum kits as AddDrumKits lays them out.
void AddBuffer(std::vector<std::size_t>& lengths) {
  lengths.push_back(kCommonMessage);
  lengths.insert(lengths.end(), kPartCount, kPartMessage);
  AddTones(lengths, kPartCount);
  AddDrumKits(lengths);
}

DataFileLoadResult LoadFramed(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& lengths,
                              const SysexDispatch& dispatch) {
  // Each message is taken at its fixed place, so one damaged message costs only itself.
  std::vector<std::span<const std::uint8_t>> sound;
  DataFileLoadResult result;
  std::size_t offset = 0;
  for (const std::size_t length : lengths) {
    const auto message = bytes.subspan(offset, length);
    offset += length;
    // Only a message that parses as DT1 is kept; any other is counted in passedOver and never
    // reaches the dispatcher.
    if (ParseDt1(message).ok()) {
      sound.push_back(message);
    } else {
      ++result.passedOver;
    }
  }
  // Dispatch waits until every message has been checked, so a file with no sound message returns
  // with loaded false and nothing dispatched.
  if (sound.empty()) return result;
  result.loaded = true;
  for (const auto& message : sound) {
    // With no dispatcher, each sound message is still counted in messages.
    if (dispatch) dispatch(message);
    ++result.messages;
  }
  return result;
}

void AppendEditBuffer(ByteString& out, const Instrument& inst) {
  // The edit buffer is built by BuildBufferDump, called by area name: the performance, each part,
  // each part's tone, then each temporary drum kit.
  AppendAll(out, BuildBufferDump(inst, "perform", 0));
  for (int p = 0; p < kPartCount; ++p) AppendAll(out, BuildBufferDump(inst, "part", p));
  for (int p = 0; p < kPartCount; ++p) AppendAll(out, BuildBufferDump(inst, "tone", p));
  for (int k = 0; k < kTemporaryDrumKits; ++k) AppendAll(out, BuildBufferDump(inst, "drum", k));
}

}  // namespace

std::vector<std::size_t> MessageLengths(std::size_t fileLength) {
  std::vector<std::size_t> lengths;
  // The file length alone picks the layout. For example, 115218 bytes (system 39 + buffer 2985 +
  // all banks 112194) is read as the system message, the buffer messages, then the user
  // performances, tones and drum kits.
  switch (fileLength) {
    case kSystemFileLength: lengths.push_back(kSystemMessage); break;
    case kDrumKitFileLength: AddDrumKits(lengths); break;
    case kBufferImageLength: AddBuffer(lengths); break;
    case kInstrumentBackupLength:
      lengths.push_back(kSystemMessage);
      AddBuffer(lengths);
      AddPerformances(lengths);
      AddTones(lengths, kBankSize);
      AddDrumKits(lengths);
      break;
    case kToneBankFileLength: AddTones(lengths, kBankSize); break;
    case kPerformanceBankFileLength: AddPerformances(lengths); break;
    case kAllUserBanksFileLength:
      AddPerformances(lengths);
      AddTones(lengths, kBankSize);
      AddDrumKits(lengths);
      break;
    default: break;
  }
  return lengths;
}

ByteString BuildFileImage(const Instrument& inst, std::string_view extension) {
  // The extension is compared in lower case, so "RTB" and "rtb" build the same image; an unknown
  // extension yields an empty image.
  const std::string ext = LowerAscii(extension);
  ByteString out;
  if (ext == "syx") {
    AppendFrame(out, inst, {BlockKind::System, 0, 0});
    AppendEditBuffer(out, inst);
    AppendUserPerformances(out, inst);
    AppendUserTones(out, inst);
    AppendUserDrumKits(out, inst);
  } else if (ext == "rsa") {
    AppendUserPerformances(out, inst);
    AppendUserTones(out, inst);
    AppendUserDrumKits(out, inst);
  } else if (ext == "rpb") {
    AppendUserPerformances(out, inst);
  } else if (ext == "rtb") {
    AppendUserTones(out, inst);
  } else if (ext == "rdk") {
    AppendUserDrumKits(out, inst);
  } else if (ext == "r_s") {
    AppendFrame(out, inst, {BlockKind::System, 0, 0});
  } else if (ext == "rbf") {
    AppendEditBuffer(out, inst);
  }
  return out;
}

DataFileLoadResult LoadDataImage(std::span<const std::uint8_t> bytes, Instrument& inst, const SysexDispatch& dispatch) {
  DataFileLoadResult result;
  result.length = bytes.size();
  // The two raw sizes are checked first, because MessageLengths has no layout for them.
  if (bytes.size() == kRawToneBankLength || bytes.size() == kRawPerformanceBankLength) {
    // Raw images are not framed messages, so nothing else checks their bytes on the way in.
    if (HasByteAbove7F(bytes)) return result;
    // Raw images always fill bank 0 of the tone or performance banks, and messages then counts
    // records stored, not DT1 messages.
    const RawReadCount count = bytes.size() == kRawToneBankLength ? ReadToneBankImage(bytes, inst.ToneBanks[0])
                                                                 : ReadPerformanceBankImage(bytes, inst.PerformanceBanks[0]);
    result.loaded = true;
    result.messages = count.records;
    return result;
  }
  const std::vector<std::size_t> lengths = MessageLengths(bytes.size());
  if (lengths.empty()) return result;
  result = LoadFramed(bytes, lengths, dispatch);
  // LoadFramed returns a fresh result, so the length is set again after it.
  result.length = bytes.size();
  return result;
}

std::string DataFileKindOfLength(std::uintmax_t length) {
  for (const auto& kind : DataFileKinds()) {
    if (kind.length != length) continue;
    std::string title(kind.loadTitle);
    // rfind at position 0 tests for the "Load " prefix, so "Load Tone Bank File" becomes "Tone
    // Bank File (rtb)".
    if (title.rfind("Load ", 0) == 0) title.erase(0, 5);
    return title + " (" + std::string(kind.extension) + ")";
  }
  // Raw lengths have no row in the kinds table, so they are checked after the loop.
  if (length == kRawToneBankLength) return "raw tone bank image";
  if (length == kRawPerformanceBankLength) return "raw performance bank image";
  return {};
}

std::string DescribeNotLoaded(const DataFileLoadResult& result) {
  // A reason set before the content was examined, such as a read failure, takes precedence over
  // the length-based texts.
  if (!result.reason.empty()) return "is not loaded: " + result.reason;
  const std::string kind = DataFileKindOfLength(result.length);
  if (kind.empty()) return "is not an RS data file (" + std::to_string(result.length) + " bytes)";
  std::string text = "has the length of a " + kind + " but holds no sound data";
  // A raw image is refused only for a byte above 7Fh, so that is the cause named.
  if (result.length == kRawToneBankLength || result.length == kRawPerformanceBankLength)
    return text + " (a byte above 7Fh)";
  if (result.passedOver > 0) {
    // The total is sound plus unsound messages; messages 0 and passedOver 64 give "(64 of 64
    // messages unsound)".
    const std::string all = std::to_string(result.messages + result.passedOver);
    text += " (" + std::to_string(result.passedOver) + " of " + all + " messages unsound)";
  }
  return text;
}

std::string TooLongText(std::uintmax_t size) {
  return "longer than any RS data file (" + std::to_string(size) + " bytes, at most " +
         std::to_string(kLongestDataFileLength) + ")";
}

DataFileLoadResult LoadDataFile(const std::filesystem::path& path, Instrument& inst, const SysexDispatch& dispatch) {
  ReadRefusal refusal = ReadRefusal::None;
  // `refusal` separates a file that is too long from any other read failure.
  const std::optional<ByteString> bytes = ReadFileUpTo(path, kLongestDataFileLength, &refusal);
  if (!bytes) {
    DataFileLoadResult result;
    std::error_code ec;
    result.reason = refusal == ReadRefusal::TooLong ? TooLongText(std::filesystem::file_size(path, ec))
                                                     : std::string("cannot be read");
    // Only a file that is too long gets its length recorded; an unreadable one keeps length 0.
    if (refusal == ReadRefusal::TooLong) result.length = std::filesystem::file_size(path, ec);
    return result;
  }
  return LoadDataImage(*bytes, inst, dispatch);
}

DataFileLoadResult LoadDataFile(const std::filesystem::path& path, EditModel& model, const SysexDispatch& dispatch) {
  const DataFileLoadResult result = LoadDataFile(path, model.image(), dispatch);
  // Framed loads reach the model through dispatch, so only raw bank images need the touches below.
  if (!result.loaded || (result.length != kRawToneBankLength && result.length != kRawPerformanceBankLength)) return result;
  // Touches every record the raw image filled: each user tone, or each performance common together
  // with all of its parts.
  for (int n = 0; n < kBankSize; ++n) {
    if (result.length == kRawToneBankLength) {
      model.Touch(BlockRef{BlockKind::UserTone, n, 0}, nullptr);
      continue;
    }
    model.Touch(BlockRef{BlockKind::UserPerformanceCommon, n, 0}, nullptr);
    for (int p = 0; p < kPartCount; ++p) model.Touch(BlockRef{BlockKind::UserPart, n, p}, nullptr);
  }
  return result;
}

DataFileSave PrepareDataFileSave(const Instrument& inst, std::string_view extension) {
  DataFileSave save;
  const DataFileKind* kind = FindDataFileKind(extension);
  // An unknown extension has no save title, so the refusal names the extension itself after "Can't
  // ".
  if (kind == nullptr) {
    save.refusal = "Can't " + std::string(extension);
    return save;
  }
  save.image = BuildFileImage(inst, extension);
  if (save.image.size() != kind->length) {
    save.refusal = SaveRefusalText(*kind, save.image.size());
    // The image is cleared on refusal, so passing it to WriteDataFile writes nothing and returns
    // false.
    save.image.clear();
  }
  return save;
}

bool WriteDataFile(const std::filesystem::path& path, std::span<const std::uint8_t> image,
                   const AtomicWriteOptions& options) {
  // An empty image is never written, so a refused save never replaces an existing file.
  if (image.empty()) return false;
  return WriteFileAtomically(path, image, options);
}

}  // namespace patchora
