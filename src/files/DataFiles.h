#pragma once
// RS data files: plain concatenations of the DT1 messages that carry a memory area to the
// instrument. Saving builds the image from the instrument image; loading splits a file, by its
// length alone, into its messages and hands each to the dispatcher, which stores it where its
// address says.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "files/AtomicFile.h"
#include "model/EditModel.h"

namespace patchora {

// Receives one whole SysEx message (the program's receiver, DispatchIncomingSysex).
using SysexDispatch = std::function<void(std::span<const std::uint8_t>)>;

// The image of a file kind ("rsa", "rpb", "rtb", "rdk", "r_s", "rbf", compared without case);
// empty for any other extension. Bank images frame every block as it is, so an empty block
// makes the image shorter than the kind's length and the save is refused.
ByteString BuildFileImage(const Instrument& inst, std::string_view extension);

struct DataFileLoadResult {
  bool loaded = false;
  int messages = 0;    // messages handed to the dispatcher (raw images: records stored)
  int passedOver = 0;  // messages found unsound and not handed on
  std::string reason;  // why a file was not loaded, when it was refused before its content
  std::uintmax_t length = 0;  // the file's length in bytes, when known
};

// What a length of file is: "Tone Bank File (rtb)", "raw tone bank image"; empty for a length
// no kind has.
std::string DataFileKindOfLength(std::uintmax_t length);

// Why a file was not loaded, told after its name as the windows and the command line both say
// it: "is not an RS data file (100 bytes)", "has the length of a Tone Bank File (rtb) but
// holds no sound data (128 of 128 messages unsound)", "is not loaded: cannot be read".
std::string DescribeNotLoaded(const DataFileLoadResult& result);

// Why a file of `size` bytes or more is refused unread: "longer than any RS data file (...)".
std::string TooLongText(std::uintmax_t size);

// The lengths of the DT1 messages a framed file of this length holds, in file order; empty
// for any other length.
std::vector<std::size_t> MessageLengths(std::size_t fileLength);

// Acts on an image by its length. Framed files: every sound DT1 goes to `dispatch` in file
// order. Raw tone (6144) and performance (77184) bank images fill the user bank directly,
// names included; they are refused whole when any byte is above 7Fh. Any other length, or a
// framed file with no sound message at all, is not loaded and changes nothing.
DataFileLoadResult LoadDataImage(std::span<const std::uint8_t> bytes, Instrument& inst, const SysexDispatch& dispatch);

// Reads the whole file and loads it as above; a missing or unreadable file is not loaded, nor
// is a file longer than the longest kind, which is refused by its size without being read.
DataFileLoadResult LoadDataFile(const std::filesystem::path& path, Instrument& inst, const SysexDispatch& dispatch);
// The same for the running program: the records a raw bank image wrote are told to the
// model's observers as set from outside (framed messages reach it through `dispatch`).
DataFileLoadResult LoadDataFile(const std::filesystem::path& path, EditModel& model, const SysexDispatch& dispatch);

// A save of one kind: the image when it has the kind's length, else the refusal text
// ("Can't " + save title + line break + "(" + length + ")").
struct DataFileSave {
  ByteString image;
  std::optional<std::string> refusal;
};
DataFileSave PrepareDataFileSave(const Instrument& inst, std::string_view extension);

// Replaces the file with the image (written atomically).
bool WriteDataFile(const std::filesystem::path& path, std::span<const std::uint8_t> image,
                   const AtomicWriteOptions& options = {});

}  // namespace patchora
