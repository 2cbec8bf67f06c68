/*
 * Reads text a user types for a parameter. It lists every value in the range with the exact text a
 * view would show, then matches the typed text against that list. ReadAmong tries, in order, a
 * case-insensitive match that ignores blanks, then a number carried by exactly one shown text,
 * then for notes a plain in-range number. Anything else produces a message that names the range.
 * ReadTypedValue builds the list from the block map, and ReadTypedValueOf builds it from a
 * caller's text function.
 */
#include "params/TypedValue.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <vector>

namespace patchora {

namespace {

// Lower case without blanks: "124 BPM" and "124bpm" read alike.
std::string Folded(std::string_view text) {
  std::string folded;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// The whole text as a whole number with an optional sign ("+5", "-12", "60").
std::optional<int> WholeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // Only '+' is stripped, because std::from_chars accepts a leading '-' but not '+'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Any trailing character rejects the text, so "12a" gives no value.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first number a shown text carries, with its sign: 124 in "124 BPM", -1 in "C-1", 3 in
// "Chn. 3".
std::optional<int> CarriedNumber(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
    // In "C-1" the first digit is at index 2 and is preceded by '-', so the run starts at 1 and
    // reads -1.
    const std::size_t start = i > 0 && (text[i - 1] == '-' || text[i - 1] == '+') ? i - 1 : i;
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Only the first digit run counts, so "1/16" carries 1.
    return WholeNumber(text.substr(start, end - start));
  }
  return std::nullopt;
}

struct ValueText {
  int value;
  std::string text;
};

// Every value of the parameter's range with the text a view shows for it.
std::vector<ValueText> ShownValues(MapKind kind, const ByteString& block, std::size_t offset, const Instrument* names) {
  std::vector<ValueText> shown;
  const auto map = ParameterMapOf(kind);
  // Returns an empty list when the offset is outside the map or the block is not its full size;
  // ReadAmong turns that into "cannot be typed".
  if (offset >= map.size() || block.size() != MapBlockSize(kind)) return shown;
  // Works from the lead byte, so either byte of a two-byte parameter yields the same list.
  const ParameterSpec& lead = map[map[offset].lead];
  const ValueRange range = ValueRangeOf(lead);
  // Each candidate is written into trial, so ShownText renders it alongside the other bytes of the
  // block as they stand.
  ByteString trial = block;
  for (int v = range.minimum; v <= range.maximum; ++v) {
    if (IsTwoByte(lead)) {
      const auto bytes = TwoByteBytes(lead, v);
      // Values that TwoByteBytes cannot encode are left out of the list.
      if (!bytes) continue;
      for (std::size_t i = 0; i < bytes->size(); ++i) trial[lead.offset + i] = (*bytes)[i];
    } else {
      trial[lead.offset] = static_cast<std::uint8_t>(v);
    }
    shown.push_back({v, ShownText(kind, trial, lead.offset, names)});
  }
  return shown;
}

}  // namespace

namespace {

// Reads `typed` against `shown` (every value in ascending order with its text) for the
// parameter named `label`; `note` lets a plain note number through.
TypedValue ReadAmong(const std::string& label, const std::vector<ValueText>& shown, std::string_view typed, bool note) {
  if (shown.empty()) return {std::nullopt, label + " cannot be typed."};
  const std::string range = shown.front().text + " to " + shown.back().text;
  const std::string folded = Folded(typed);
  if (folded.empty()) return {std::nullopt, "Type a value for " + label + " (" + range + ")."};

  // An exact text match is tried first, so a typed "C-1" is matched to its note text before any
  // number reading happens.
  for (const ValueText& s : shown)
    if (Folded(s.text) == folded) return {s.value, {}};

  // Reads the typed text itself, not the folded text, so "- 5" is rejected while " 5 " is
  // accepted.
  const std::optional<int> number = WholeNumber(typed);
  if (number) {
    std::optional<int> found;
    int carriers = 0;
    for (const ValueText& s : shown) {
      if (CarriedNumber(s.text) != number) continue;
      ++carriers;
      found = s.value;
    }
    // Exactly one carrier decides. Typing 3 among "Chn. 1" to "Chn. 16" matches only "Chn. 3",
    // since "Chn. 13" carries 13.
    if (carriers == 1) return {found, {}};
    if (note) {
      // Compares the typed number with the stored values, not with the numbers the texts carry.
      if (*number >= shown.front().value && *number <= shown.back().value) return {*number, {}};
      return {std::nullopt, std::string(typed) + " is out of range: " + label + " goes from " + range + "."};
    }
    // A number beyond the numbers the texts carry is out of range; one inside them that no
    // value carries alone is not a value of the parameter.
    std::optional<int> lowest, highest;
    for (const ValueText& s : shown) {
      if (const auto n = CarriedNumber(s.text)) {
        if (!lowest || *n < *lowest) lowest = n;
        if (!highest || *n > *highest) highest = n;
      }
    }
    // With texts running "-64" to "+63", typing 70 is out of range. A number that two texts carry
    // falls through to "not a value".
    if (lowest && (*number < *lowest || *number > *highest))
      return {std::nullopt, std::string(typed) + " is out of range: " + label + " goes from " + range + "."};
  }
  return {std::nullopt, "\"" + std::string(typed) + "\" is not a value of " + label + " (" + range + ")."};
}

}  // namespace

TypedValue ReadTypedValue(MapKind kind, const ByteString& block, std::size_t offset, std::string_view typed,
                          const Instrument* names) {
  const auto map = ParameterMapOf(kind);
  // The note flag comes from the lead byte's rule, so both bytes of a pair agree.
  const bool note = offset < map.size() && map[map[offset].lead].rule == TextRule::Note;
  return ReadAmong(ParameterLabel(kind, offset), ShownValues(kind, block, offset, names), typed, note);
}

TypedValue ReadTypedValueOf(const std::string& label, int minimum, int maximum,
                            const std::function<std::string(int value)>& text, std::string_view typed) {
  std::vector<ValueText> shown;
  for (int v = minimum; v <= maximum; ++v) {
    std::string t = text(v);
    // Values with empty text are skipped, and the list stays ascending because v only rises.
    if (!t.empty()) shown.push_back({v, std::move(t)});
  }
  return ReadAmong(label, shown, typed, false);
}

std::optional<int> InitialValue(MapKind kind, std::size_t offset) {
  // Reads the value from InitialBlock the same way a stored value is read from a live block.
  return StoredValue(kind, InitialBlock(kind), offset);
}

int BigStep(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  // A note moves 12 semitones, one octave; every other value moves 10.
  if (offset < map.size() && map[map[offset].lead].rule == TextRule::Note) return 12;
  return 10;
}

std::string ValueKindKey(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (offset >= map.size()) return {};
  const ParameterSpec& p = map[map[offset].lead];
  const ValueRange range = ValueRangeOf(p);
  // The key has the form "rule:min:max:bias:list", and the list is used only for the List rule.
  // Equal keys mean the same rule, range, bias and list, and an offset outside the map gives an
  // empty key.
  return std::to_string(static_cast<int>(p.rule)) + ':' + std::to_string(range.minimum) + ':' +
         std::to_string(range.maximum) + ':' + std::to_string(p.bias) + ':' +
         (p.rule == TextRule::List ? std::to_string(static_cast<int>(p.list)) : std::string("-"));
}

}  // namespace patchora
