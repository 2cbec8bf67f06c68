#pragma once
// Reads any MIDI message the program sends or receives the way the editors show the
// instrument: a DT1 becomes its block ("Part 3 tone") and, for a few bytes, the parameter's
// label and value text ("Cutoff Frequency +10"); an RQ1 the block it asks for; the universal
// messages, channel messages and real-time bytes their names. Used by the command line's
// decode and monitor commands and by the MIDI monitor.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/ByteString.h"
#include "core/SysexAddress.h"

namespace patchora {

struct Instrument;

enum class DecodedKind {
  Dt1,
  Rq1,
  IdentityRequest,
  IdentityReply,
  GeneralMidi,
  MasterVolume,
  OtherSysex,  // a SysEx message of another maker or model
  Channel,     // note, controller, program change, ...
  RealTime,    // clock, start, stop, active sensing, ...
  Stray,       // data bytes outside any message
};

// Why a message is not sound; None for a sound one.
enum class DecodeProblem {
  None,
  BadChecksum,
  Truncated,       // a SysEx without its F7, or too short for its command
  UnknownAddress,  // an address (and length) outside the instrument's map
  ByteAbove7F,     // a data byte above 7Fh inside a SysEx message
  Stray,           // bytes that belong to no message
};
std::string ProblemText(DecodeProblem problem);

struct DecodedMessage {
  DecodedKind kind = DecodedKind::OtherSysex;
  DecodeProblem problem = DecodeProblem::None;
  std::optional<std::uint8_t> deviceId;  // Roland and universal SysEx
  std::optional<BlockRef> block;         // DT1 and RQ1 inside the map
  std::size_t offset = 0;                // first byte inside the block
  std::size_t length = 0;                // data bytes (DT1) or bytes asked for (RQ1)
  std::string kindText;                  // "DT1", "RQ1", "Note On", ...
  std::string text;                      // the decoded text, without the kind
  bool sound() const { return problem == DecodeProblem::None; }
};

// "Part 3 tone", "User tone U:010", "Drum kit 1 key block 2", "System".
std::string BlockText(const BlockRef& block);

// Decodes messages one after another. A parameter is read inside its block (a multi-effect
// parameter's meaning follows its block's effect type): the block as the messages decoded
// before left it, else as `context` holds it, else the block's initial record. `context`
// also names referenced sounds. Keeps the bank selected on each channel, so a program
// change names its bank.
class MessageDecoder {
 public:
  explicit MessageDecoder(const Instrument* context = nullptr) : m_context(context) {}

  DecodedMessage Decode(std::span<const std::uint8_t> message);

 private:
  using BlockKey = std::tuple<int, int, int>;
  static BlockKey Key(const BlockRef& block) { return {static_cast<int>(block.kind), block.index, block.sub}; }

  DecodedMessage DecodeSysex(std::span<const std::uint8_t> message);
  DecodedMessage DecodeDt1(std::span<const std::uint8_t> message, bool whole);
  DecodedMessage DecodeShort(std::span<const std::uint8_t> message);
  ByteString SurroundingBlock(const BlockRef& block) const;
  void Remember(const BlockRef& block, std::size_t offset, std::span<const std::uint8_t> data);

  const Instrument* m_context;
  std::map<BlockKey, ByteString> m_seen;  // blocks as the decoded messages set them
  std::uint8_t m_bankMsb[16] = {};
  std::uint8_t m_bankLsb[16] = {};
};

// One line: kind, then text, then "(bad checksum)" and the like for an unsound message.
std::string DecodedLine(const DecodedMessage& message);

// Splits a byte stream (a .syx file, an RS data file) into its messages: each SysEx from F0
// to F7 (a SysEx cut short by a status byte or the end comes out without its F7), each
// channel or real-time message, and runs of bytes that belong to none. Running status is
// followed.
std::vector<ByteString> SplitMessages(std::span<const std::uint8_t> bytes);

}  // namespace patchora
