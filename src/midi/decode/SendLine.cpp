/*
 * Turns a line typed into the send box into one MIDI message, or into an error text. ReadSendLine
 * tries three forms in turn. Hex words that start with a status byte go to FromHex, which checks
 * the SysEx framing and data bytes and rewrites a wrong Roland checksum. "request" followed by a
 * block name builds an RQ1 for the whole block. Anything else must hold "=", and the text before
 * it must start with a block name, found by LeadingBlock through ReadBlockName. The words after
 * the block name a parameter whose typed value becomes a DT1. Block names are matched word by word
 * after lowercasing.
 */
#include "midi/decode/SendLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "core/BlockSizes.h"
#include "core/Instrument.h"
#include "core/SysexCodec.h"
#include "midi/decode/MessageDecoder.h"
#include "params/ParameterMap.h"
#include "params/TypedValue.h"

namespace patchora {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes leading and trailing whitespace and leaves inner spacing as it is.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// Splits on runs of whitespace and never yields an empty word, so "  a  b " gives {"a", "b"}.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number. "12a" and "" are refused. "+3" is refused because
  // from_chars takes no plus sign, while "-3" parses and is then refused by the callers' range
  // checks.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// "U:012" -> 11, "DU:01" -> 0: a user location as the program shows it, numbered from 1.
std::optional<int> UserLocation(std::string_view word, std::string_view prefix, int count) {
  // The prefix is compared with case, so callers pass a lowercased word and a lowercase prefix.
  if (word.substr(0, prefix.size()) != prefix) return std::nullopt;
  const auto n = Number(word.substr(prefix.size()));
  if (!n || *n < 1 || *n > count) return std::nullopt;
  return *n - 1;
}

std::optional<int> Ordinal(const std::string& word, int count) {
  const auto n = Number(word);
  // Turns a 1-based number into a 0-based index: "3" becomes 2 when count is at least 3.
  if (!n || *n < 1 || *n > count) return std::nullopt;
  return *n - 1;
}

// A hex byte: "F0", "0xF0", "f0h".
std::optional<std::uint8_t> HexByte(std::string word) {
  word = Lower(word);
  // "0xF0" and "f0h" both come down to "f0". A lone "h" or "0x" leaves nothing and is refused
  // below.
  if (word.rfind("0x", 0) == 0) word.erase(0, 2);
  if (!word.empty() && word.back() == 'h') word.pop_back();
  // More than two digits is refused, so "100" never becomes a byte.
  if (word.empty() || word.size() > 2) return std::nullopt;
  unsigned value = 0;
  const auto r = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (r.ec != std::errc() || r.ptr != word.data() + word.size() || value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::string Hex(std::uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

SendLine FromHex(const std::vector<std::string>& words) {
  SendLine line;
  for (const auto& word : words) {
    const auto byte = HexByte(word);
    if (!byte) {
      line.error = "\"" + word + "\" is not a hex byte";
      return line;
    }
    line.message.push_back(*byte);
  }
  ByteString& m = line.message;
  if (m.size() < 2 || m.front() != kSysexStart || m.back() != kSysexEnd) {
    // A line that starts with any status byte other than F0, such as "90 3C 64", goes out as
    // typed, with no length or data-byte check.
    if (!m.empty() && m.front() >= 0x80 && m.front() != kSysexStart) return line;  // a channel message
    line.message.clear();
    line.error = "a SysEx message starts with F0 and ends with F7";
    return line;
  }
  // Only the bytes between F0 and F7 are checked.
  for (std::size_t i = 1; i + 1 < m.size(); ++i)
    if (m[i] > kMaxDataByte) {
      // The position is counted from 1: 80 at index 2 is reported as "byte 3 (80)".
      line.error = "byte " + std::to_string(i + 1) + " (" + Hex(m[i]) + ") is above 7F inside the message";
      line.message.clear();
      return line;
    }
  // A Roland DT1 or RQ1: the checksum covers the address and the data or size.
  const bool roland = m.size() >= 13 && m[1] == kRolandId && m[3] == kModelIdHigh && m[4] == kModelIdLow &&
                      (m[5] == kCommandDt1 || m[5] == kCommandRq1);
  // The device id in m[2] is not compared. The checksummed range starts at index 6 and stops
  // before the checksum, so in a 13-byte message it covers indices 6 to 10, the checksum is at 11
  // and F7 at 12.
  if (roland) {
    const std::uint8_t sum = RolandChecksum(std::span(m).subspan(6, m.size() - 8));
    if (m[m.size() - 2] != sum) {
      // A corrected checksum is not an error: the message goes out with the new byte and a notice.
      line.notice = "checksum corrected from " + Hex(m[m.size() - 2]) + " to " + Hex(sum);
      m[m.size() - 2] = sum;
    }
  }
  return line;
}

// The longest run of words at the start that names a block, and how many words it took.
std::optional<std::pair<BlockRef, std::size_t>> LeadingBlock(const std::vector<std::string>& words) {
  // Trying the longest run first finds the fullest name. For "part 3 tone level", the four-word
  // run fails and "part 3 tone" matches with 3 words, before "part 3" is tried. Six words cover
  // the longest form, "drum kit N key block N".
  for (std::size_t n = std::min<std::size_t>(words.size(), 6); n > 0; --n) {
    std::string joined;
    for (std::size_t i = 0; i < n; ++i) joined += (i ? " " : "") + words[i];
    if (const auto block = ReadBlockName(joined)) return std::make_pair(*block, n);
  }
  return std::nullopt;
}

}  // namespace

std::optional<BlockRef> ReadBlockName(std::string_view text) {
  auto w = Words(Lower(text));
  // A leading "user" is dropped, so "User Tone U:012" and "Tone U:012" name the same block.
  if (!w.empty() && w.front() == "user") w.erase(w.begin());
  // The words as expected, "*" standing for any one word.
  const auto is = [&](std::initializer_list<std::string_view> expected) {
    if (w.size() != expected.size()) return false;
    std::size_t i = 0;
    for (const std::string_view e : expected) {
      // "*" takes any word. Each branch then checks that word itself.
      if (e != "*" && w[i] != e) return false;
      ++i;
    }
    return true;
  };
  if (is({"system"})) return BlockRef{BlockKind::System, 0, 0};
  // A lone "performance" is the performance common block. "performance u:005" is caught by the
  // two-word form further down.
  if (is({"performance", "common"}) || is({"performance"})) return BlockRef{BlockKind::PerformanceCommon, 0, 0};
  if (is({"part", "*"}))
    if (const auto p = Ordinal(w[1], kPartCount)) return BlockRef{BlockKind::Part, *p, 0};
  if (is({"part", "*", "tone"}))
    if (const auto p = Ordinal(w[1], kPartCount)) return BlockRef{BlockKind::PartTone, *p, 0};
  if (is({"drum", "kit", "*"}) || is({"drum", "kit", "*", "common"})) {
    // A plain number is a temporary kit. A "du:" location is a user kit. Sub 0 is the kit's common
    // block.
    if (const auto k = Ordinal(w[2], kTemporaryDrumKits)) return BlockRef{BlockKind::TempDrumBlock, *k, 0};
    if (const auto k = UserLocation(w[2], "du:", kUserDrumKits)) return BlockRef{BlockKind::UserDrumBlock, *k, 0};
  }
  if (is({"drum", "kit", "*", "key", "block", "*"})) {
    const auto b = Number(w[5]);
    // Key blocks are numbered from 1 because sub 0 is the common block, so "key block 0" or a
    // number at or past kDrumBlocksPerKit makes the whole name fail at once.
    if (!b || *b < 1 || *b >= kDrumBlocksPerKit) return std::nullopt;
    if (const auto k = Ordinal(w[2], kTemporaryDrumKits)) return BlockRef{BlockKind::TempDrumBlock, *k, *b};
    if (const auto k = UserLocation(w[2], "du:", kUserDrumKits)) return BlockRef{BlockKind::UserDrumBlock, *k, *b};
  }
  if (is({"tone", "*"}))
    if (const auto n = UserLocation(w[1], "u:", kBankSize)) return BlockRef{BlockKind::UserTone, *n, 0};
  if (is({"performance", "*"}) || is({"performance", "*", "common"}))
    if (const auto n = UserLocation(w[1], "u:", kBankSize)) return BlockRef{BlockKind::UserPerformanceCommon, *n, 0};
  if (is({"performance", "*", "part", "*"})) {
    const auto n = UserLocation(w[1], "u:", kBankSize);
    const auto p = Ordinal(w[3], kPartCount);
    // A user performance part keeps the performance in index and the part in sub.
    if (n && p) return BlockRef{BlockKind::UserPart, *n, *p};
  }
  return std::nullopt;
}

SendLine ReadSendLine(std::string_view text, std::uint8_t deviceId, const Instrument* context) {
  SendLine line;
  const std::string trimmed = Trimmed(text);
  auto words = Words(trimmed);
  if (words.empty()) {
    line.error = "type hex bytes, \"request\" and a block, or a block, a parameter, = and a value";
    return line;
  }
  // Every word must read as a hex byte and the first must be 80 or more. "10 20" therefore falls
  // through to the request and parameter forms.
  if (std::all_of(words.begin(), words.end(), [](const std::string& w) { return HexByte(w).has_value(); }) &&
      HexByte(words.front()).value_or(0) >= 0x80)
    return FromHex(words);
  if (Lower(words.front()) == "request") {
    words.erase(words.begin());
    std::string rest;
    // The remaining words are joined with single spaces before being read as a block name.
    for (const auto& w : words) rest += (rest.empty() ? "" : " ") + w;
    const auto block = ReadBlockName(rest);
    if (!block) {
      line.error = "\"" + rest + "\" names no block";
      return line;
    }
    // The size asked for is the whole block's, taken from RequestSizeOf.
    line.message = BuildRq1(deviceId, AddressOf(*block), RequestSizeOf(*block));
    return line;
  }
  // Only the first "=" splits the line. Anything after it, including another "=", is part of the
  // typed value.
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) {
    line.error = "a parameter is set with \"=\" and its value";
    return line;
  }
  const auto named = LeadingBlock(Words(trimmed.substr(0, equals)));
  if (!named) {
    line.error = "the line starts with no block (such as \"Tone U:012\" or \"Part 3 tone\")";
    return line;
  }
  const auto [block, used] = *named;
  const auto beforeEquals = Words(trimmed.substr(0, equals));
  std::string label;
  // In "Tone U:012 Cutoff Frequency = +10", the block takes 2 words, the label is "Cutoff
  // Frequency" and the typed value is "+10".
  for (std::size_t i = used; i < beforeEquals.size(); ++i) label += (label.empty() ? "" : " ") + beforeEquals[i];
  const std::string typed = Trimmed(std::string_view(trimmed).substr(equals + 1));
  const MapKind kind = MapKindOf(block);
  const auto map = ParameterMapOf(kind);
  // The value is read against the block's initial record, or against the instrument's held block
  // when one of the same size exists, so readings that depend on other bytes of the block use its
  // current contents.
  ByteString around = InitialBlock(kind);
  if (context != nullptr)
    if (const ByteString* held = BlockData(*context, block); held != nullptr && held->size() == around.size())
      around = *held;
  for (const auto& param : map) {
    // Entries whose lead differs from their offset, and parameters under the Hidden, Mfx or Name
    // rules, cannot be set from this line.
    if (param.lead != param.offset || param.rule == TextRule::Hidden || param.rule == TextRule::Mfx ||
        param.rule == TextRule::Name)
      continue;
    // The label may be either the parameter's label or its caption, in any case. The first entry
    // in map order that matches is used.
    if (Lower(ParameterLabel(kind, param.offset)) != Lower(label) && Lower(ParameterCaption(kind, param.offset)) != Lower(label))
      continue;
    const TypedValue value = ReadTypedValue(kind, around, param.offset, typed, context);
    if (!value.value) {
      line.error = value.message;
      return line;
    }
    ByteString data{static_cast<std::uint8_t>(*value.value)};
    // A two-byte parameter takes its bytes from TwoByteBytes. When that gives nothing, the data is
    // empty and the line is refused below.
    if (IsTwoByte(param)) data = TwoByteBytes(param, *value.value).value_or(ByteString{});
    if (data.empty()) {
      line.error = "no value " + typed;
      return line;
    }
    // The DT1 is addressed to the single parameter's offset within the block, not to the block's
    // start.
    line.message = BuildDt1(deviceId, AddressOf(block, param.offset), data);
    return line;
  }
  // This is reached when no settable parameter of the block has that label or caption.
  line.error = BlockText(block) + " has no parameter \"" + label + "\"";
  return line;
}

}  // namespace patchora
