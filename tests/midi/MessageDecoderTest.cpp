/*
 * Checks three parts of the monitor. MessageDecoder turns MIDI and SysEx messages into one-line
 * readings and flags problems. SplitMessages cuts a raw byte stream into messages. ReadSendLine
 * and ReadBlockName turn typed monitor text back into messages and block references. Most tests
 * run a table of cases, each through a fresh decoder. Two tests show state the decoder carries
 * between calls, the bank select per channel and the effect type, so their messages must go
 * through one decoder in order.
 */
#include "midi/decode/MessageDecoder.h"
#include "midi/decode/SendLine.h"

#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/SysexCodec.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

// Values are cast to a byte, so anything above 255 would keep only its low eight bits.
ByteString Bytes(std::initializer_list<int> values) {
  ByteString out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

struct DecodeCase {
  const char* what;
  ByteString message;
  const char* line;
  DecodeProblem problem;
};

// Starts from the initial tone and writes the name into its name field, padded with spaces to
// kNameLength; characters past kNameLength are dropped.
ByteString NamedTone(const std::string& name) {
  ByteString tone = InitialBlock(MapKind::Tone);
  for (std::size_t i = 0; i < kNameLength; ++i) tone[kToneNameOffset + i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
  return tone;
}

TEST(MessageDecoder, DecodesEachKindOfMessageAsTheEditorsShowIt) {
  // Indexes count from 0 but names from 1: user tone index 9 reads as U:010, and kit index 0 as
  // DU:01.
  const BlockRef userTone10{BlockKind::UserTone, 9, 0};
  const BlockRef userKit1{BlockKind::UserDrumBlock, 0, 0};
  // In the first case the data byte 4Ah is 74 and values are shown less 64, hence Cutoff Frequency
  // 10. The checksum 07h brings address plus data to a multiple of 128 (2+2+0+43+74 = 121, and
  // 121+7 = 128), so 08h is flagged. The tempo bytes 00h 7Ch read as 124. Pitch bend MSB 20h is 32
  // × 128 = 4096 below the centre of 8192. A note on at velocity 0 is named a note off.
  const DecodeCase cases[] = {
      {"a tone parameter of part 3", Bytes({0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}),
       "DT1 Part 3 tone: Cutoff Frequency 10", DecodeProblem::None},
      {"its checksum wrong", Bytes({0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x08, 0xF7}),
       "DT1 Part 3 tone: Cutoff Frequency 10 (bad checksum)", DecodeProblem::BadChecksum},
      {"cut short", Bytes({0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A}),
       "DT1 11 bytes (truncated)", DecodeProblem::Truncated},
      {"outside the map", BuildDt1(0x10, {0x7F, 0x00, 0x00, 0x00}, Bytes({1})),
       "DT1 address 7F 00 00 00, 1 bytes (unknown address)", DecodeProblem::UnknownAddress},
      {"another device ID", BuildDt1(0x11, {0x02, 0x02, 0x00, 0x2B}, Bytes({0x4A})),
       "DT1 Part 3 tone: Cutoff Frequency 10 [device 11h]", DecodeProblem::None},
      {"a whole user tone", BuildDt1(0x10, AddressOf(userTone10), NamedTone("Warm Pad")),
       "DT1 User tone U:010: whole block \"Warm Pad\"", DecodeProblem::None},
      {"one character of a name", BuildDt1(0x10, AddressOf(userTone10, kToneNameOffset + 2), Bytes({'X'})),
       "DT1 User tone U:010: Name character 3 of \"" "" , DecodeProblem::None},
      {"a whole tone asked for", BuildRq1(0x10, AddressOf(userTone10), RequestSizeOf(userTone10)),
       "RQ1 request User tone U:010", DecodeProblem::None},
      {"a tone's name asked for", BuildRq1(0x10, AddressOf(userTone10, kToneNameOffset), SevenBitSize(kNameLength)),
       "RQ1 request User tone U:010 bytes 4-15 (name)", DecodeProblem::None},
      {"a whole user kit asked for", BuildRq1(0x10, AddressOf(userKit1), kWholeDrumKitRequestSize),
       "RQ1 request DU:01 whole drum kit", DecodeProblem::None},
      {"the tempo, two bytes read as one", BuildDt1(0x10, {0x01, 0x00, 0x00, 65}, Bytes({0x00, 0x7C})),
       "DT1 Performance common: Tempo 124 BPM", DecodeProblem::None},
      {"a key block of drum kit 1", BuildDt1(0x10, {0x03, 0x00, 0x02, 0x00}, ByteString(128, 100)),
       "DT1 Drum kit 1 key block 2: whole block", DecodeProblem::None},
      {"identity request", IdentityRequest(), "Identity Request", DecodeProblem::None},
      {"general MIDI 2", GeneralMidi2On(), "GM General MIDI 2 ON", DecodeProblem::None},
      {"master volume", MasterVolume(100), "Master Volume 100", DecodeProblem::None},
      {"a data byte above 7Fh", Bytes({0xF0, 0x43, 0x10, 0x90, 0xF7}), "SysEx maker 43h, 5 bytes (data byte above 7Fh)",
       DecodeProblem::ByteAbove7F},
      {"note on", Bytes({0x90, 60, 100}), "Note On Ch 1 C4 velocity 100", DecodeProblem::None},
      {"note on at velocity 0", Bytes({0x95, 61, 0}), "Note Off Ch 6 C#4 velocity 0", DecodeProblem::None},
      {"volume controller", Bytes({0xB9, 7, 90}), "Control Change Ch 10 Volume (7) = 90", DecodeProblem::None},
      {"active sensing", Bytes({0xFE}), "Active Sensing", DecodeProblem::None},
      {"pitch bend down", Bytes({0xE0, 0x00, 0x20}), "Pitch Bend Ch 1 -4096", DecodeProblem::None},
  };
  for (const auto& c : cases) {
    // A new decoder per case keeps effect-type or bank-select state from one case out of the next.
    MessageDecoder decoder;
    const DecodedMessage decoded = decoder.Decode(c.message);
    if (std::string(c.what) == "one character of a name") {
      // The name shown is the initial tone's name with its third character replaced.
      EXPECT_EQ(DecodedLine(decoded).rfind(c.line, 0), 0u) << c.what << ": " << DecodedLine(decoded);
      EXPECT_NE(DecodedLine(decoded).find("X"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(DecodedLine(decoded), c.line) << c.what;
    }
    // Line and problem are checked apart: a bad checksum still decodes the parameter, and only the
    // problem field tells it.
    EXPECT_EQ(decoded.problem, c.problem) << c.what;
  }
}

TEST(MessageDecoder, AProgramChangeNamesTheBankSelectedBeforeOnItsChannel) {
  MessageDecoder decoder;
  // Bank select MSB (controller 0) and LSB (controller 32) are remembered per channel. The program
  // byte is shown counted from 1, so 4 reads as program 5. Channel 2 never had a bank select and
  // shows 0/0.
  decoder.Decode(Bytes({0xB0, 0, 81}));
  decoder.Decode(Bytes({0xB0, 32, 1}));
  EXPECT_EQ(DecodedLine(decoder.Decode(Bytes({0xC0, 4}))), "Program Change Ch 1 program 5, bank 81/1");
  EXPECT_EQ(DecodedLine(decoder.Decode(Bytes({0xC1, 4}))), "Program Change Ch 2 program 5, bank 0/0");
}

TEST(MessageDecoder, AnEffectParameterIsReadUnderTheEffectTypeSetBeforeIt) {
  // The same byte means different parameters under different effect types: the decoder
  // follows the type that an earlier message set in the stream.
  const std::size_t typeOffset = kToneMfxOffset;
  const std::size_t firstParameter = kToneMfxOffset + 1;
  MessageDecoder fresh;
  // This decoder has seen no type message, so it reads the parameter under the initial tone's
  // effect type.
  const std::string underInitialType = DecodedLine(fresh.Decode(BuildDt1(0x10, {0x02, 0x00, 0x00, static_cast<std::uint8_t>(firstParameter)}, Bytes({5}))));
  MessageDecoder following;
  // Picks a type that must differ from the initial one (2 if the initial type is 1, otherwise 1),
  // so the second reading of the same byte has to change.
  const int otherType = InitialBlock(MapKind::Tone)[typeOffset] == 1 ? 2 : 1;
  const std::string typeLine = DecodedLine(following.Decode(BuildDt1(0x10, {0x02, 0x00, 0x00, static_cast<std::uint8_t>(typeOffset)}, Bytes({otherType}))));
  const std::string underOtherType = DecodedLine(following.Decode(BuildDt1(0x10, {0x02, 0x00, 0x00, static_cast<std::uint8_t>(firstParameter)}, Bytes({5}))));
  EXPECT_NE(typeLine.find(std::string(MfxTypeName(otherType))), std::string::npos) << typeLine;
  EXPECT_NE(underInitialType, underOtherType);
}

TEST(MessageDecoder, SplitsAStreamIntoItsMessages) {
  const ByteString stream = Bytes({0x12, 0x13,                          // stray bytes
                                   0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7,  // identity request
                                   0x90, 60, 100,                       // note on
                                   0xF8,                                // clock, which keeps the running status
                                   62, 90,                              // note on by running status
                                   0xF0, 0x41, 0x10});                  // a SysEx cut short
  // Stray leading bytes form one message of their own. The clock byte is split out without ending
  // the running status, so 62, 90 becomes a full note on with 0x90 restored. The unfinished SysEx
  // at the end is kept whole and decodes as truncated.
  const auto messages = SplitMessages(stream);
  ASSERT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages[0], Bytes({0x12, 0x13}));
  EXPECT_EQ(messages[1], IdentityRequest());
  EXPECT_EQ(messages[2], Bytes({0x90, 60, 100}));
  EXPECT_EQ(messages[3], Bytes({0xF8}));
  EXPECT_EQ(messages[4], Bytes({0x90, 62, 90}));
  EXPECT_EQ(messages[5], Bytes({0xF0, 0x41, 0x10}));
  MessageDecoder decoder;
  EXPECT_EQ(decoder.Decode(messages[0]).problem, DecodeProblem::Stray);
  EXPECT_EQ(decoder.Decode(messages[5]).problem, DecodeProblem::Truncated);
}

struct SendCase {
  const char* typed;
  ByteString message;  // empty: refused
  const char* errorOrNotice;
};

TEST(SendLine, ReadsHexRequestsAndParametersAsTheMonitorWritesThem) {
  const BlockRef userTone12{BlockKind::UserTone, 11, 0};
  // Typed values are offset by 64 as the decoder shows them: "+10" encodes 74 (4Ah) and "-64"
  // encodes 0. A value of 99 would need 163, above 7Fh, so it is refused with the parameter named.
  // A wrong checksum of 00 is replaced by the computed 07, with a notice. Part 17 and U:129 lie
  // past the last part and the last user tone.
  const SendCase cases[] = {
      {"F0 41 10 00 3C 12 02 02 00 2B 4A 07 F7",
       Bytes({0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}), ""},
      {"f0 41 10 00 3c 12 02 02 00 2b 4a 00 f7",
       Bytes({0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}),
       "checksum corrected from 00 to 07"},
      {"90 3C 64", Bytes({0x90, 0x3C, 0x64}), ""},
      {"F0 41 10 80 F7", {}, "byte 4 (80) is above 7F inside the message"},
      {"request Tone U:012", BuildRq1(0x10, AddressOf(userTone12), RequestSizeOf(userTone12)), ""},
      {"request user drum kit DU:02 key block 3",
       BuildRq1(0x10, AddressOf(BlockRef{BlockKind::UserDrumBlock, 1, 3}), RequestSizeOf(BlockRef{BlockKind::UserDrumBlock, 1, 3})), ""},
      {"Part 3 tone Cutoff Frequency = +10", BuildDt1(0x10, {0x02, 0x02, 0x00, 0x2B}, Bytes({0x4A})), ""},
      {"tone u:012 cutoff frequency = -64", BuildDt1(0x10, AddressOf(userTone12, 43), Bytes({0x00})), ""},
      {"Performance common Tempo = 124", BuildDt1(0x10, {0x01, 0x00, 0x00, 65}, Bytes({0x00, 0x7C})), ""},
      {"Part 3 tone Cutoff Frequency = 99", {}, "Cutoff Frequency"},
      {"Part 3 tone Loudness = 5", {}, "Part 3 tone has no parameter \"Loudness\""},
      {"Part 17 tone Cutoff Frequency = 5", {}, "starts with no block"},
      {"request Tone U:129", {}, "names no block"},
  };
  for (const auto& c : cases) {
    const SendLine line = ReadSendLine(c.typed, 0x10);
    EXPECT_EQ(line.message, c.message) << c.typed << ": " << line.error;
    // A refused line is judged by its error, and an accepted one by its notice.
    const std::string said = c.message.empty() ? line.error : line.notice;
    EXPECT_NE(said.find(c.errorOrNotice), std::string::npos) << c.typed << ": " << said;
    // Searching for an empty string always succeeds, so a case that expects no text needs this
    // separate check that nothing was said.
    if (std::string(c.errorOrNotice).empty()) {
      EXPECT_TRUE(said.empty()) << c.typed << ": " << said;
    }
  }
}

TEST(SendLine, WhatTheMonitorWritesOfABlockNamesItAgain) {
  // Each kind of block, including first and last indexes, must come back unchanged after being
  // written with BlockText and read with ReadBlockName.
  const BlockRef blocks[] = {{BlockKind::System, 0, 0},         {BlockKind::PerformanceCommon, 0, 0},
                             {BlockKind::Part, 15, 0},          {BlockKind::PartTone, 0, 0},
                             {BlockKind::TempDrumBlock, 1, 0},  {BlockKind::TempDrumBlock, 0, 4},
                             {BlockKind::UserTone, 127, 0},     {BlockKind::UserPerformanceCommon, 4, 0},
                             {BlockKind::UserPart, 4, 15},      {BlockKind::UserDrumBlock, 1, 2}};
  for (const auto& block : blocks) EXPECT_EQ(ReadBlockName(BlockText(block)), block) << BlockText(block);
}

}  // namespace
}  // namespace patchora
