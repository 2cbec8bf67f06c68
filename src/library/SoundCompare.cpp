/*
 * Builds the side-by-side comparison of two sounds. CompareSounds refuses pairs whose kinds or
 * block layouts differ. For each pair of blocks, CompareBlock merges both sides' parameter
 * descriptions into rows keyed by byte offset and marks the rows whose texts differ. When the
 * bytes differ but no text does, it adds a hidden-bytes row.
 */
#include "library/SoundCompare.h"

#include <algorithm>
#include <map>

#include "params/BlockDescription.h"

namespace patchora {

namespace {

constexpr const char* kNotHeld = "-";
constexpr const char* kHiddenLabel = "Hidden bytes";

ParameterLines Describe(const SoundBlock& block, const Instrument* names) {
  // An unheld block gives no lines, so every row on that side keeps "-".
  if (block.bytes.empty()) return {};
  return names != nullptr ? DescribeBlock(block.kind, block.bytes, *names) : DescribeBlock(block.kind, block.bytes);
}

std::size_t DifferingBytes(const ByteString& a, const ByteString& b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  // Extra length counts as differing bytes: 5 bytes against 7, with the first 5 equal, gives 2.
  std::size_t count = std::max(a.size(), b.size()) - shorter;
  for (std::size_t i = 0; i < shorter; ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

ComparedBlock CompareBlock(const SoundBlock& a, const SoundBlock& b, const Instrument* namesA,
                           const Instrument* namesB) {
  ComparedBlock out;
  out.title = a.title == b.title ? a.title : a.title + " / " + b.title;
  // Rows in block order, by the parameter's first byte: a parameter one side does not show
  // (its block not held) keeps the other side's text beside "-".
  std::map<std::size_t, CompareRow> rows;
  // A's lines go in first with "-" for B. When B shows the same offset, try_emplace fails and only
  // textB is filled, so A's label stays.
  for (const ParameterLine& line : Describe(a, namesA)) rows[line.offset] = {line.offset, line.label, line.text, kNotHeld, false};
  for (const ParameterLine& line : Describe(b, namesB)) {
    auto [it, added] = rows.try_emplace(line.offset, CompareRow{line.offset, line.label, kNotHeld, line.text, false});
    if (!added) it->second.textB = line.text;
  }
  for (auto& [offset, row] : rows) {
    row.differs = row.textA != row.textB;
    out.differences += row.differs ? 1 : 0;
    out.rows.push_back(std::move(row));
  }
  const std::size_t bytes = DifferingBytes(a.bytes, b.bytes);
  // The row is added only when no visible row differs. Both texts carry the same count, and the
  // row still counts as one difference. For example, 3 hidden bytes give "3 bytes differ".
  if (bytes > 0 && out.differences == 0) {
    const std::string count = std::to_string(bytes) + (bytes == 1 ? " byte differs" : " bytes differ");
    out.rows.push_back({a.bytes.size(), kHiddenLabel, count, count, true});
    out.differences = 1;
  }
  return out;
}

}  // namespace

std::size_t Comparison::Differences() const {
  std::size_t total = 0;
  for (const auto& block : blocks) total += block.differences;
  return total;
}

std::optional<Comparison> CompareSounds(const Sound& a, const Sound& b, std::string* error) {
  // The reason is written only when the caller passed somewhere to put it.
  auto refuse = [&](std::string why) -> std::optional<Comparison> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (a.kind != b.kind) return refuse("a " + a.kind + " and a " + b.kind + " do not compare");
  if (a.blocks.size() != b.blocks.size())
    return refuse(a.title + " and " + b.title + " do not hold the same blocks");
  Comparison out;
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    // A kind mismatch in any pair refuses the whole comparison and drops the blocks already
    // compared.
    if (a.blocks[i].kind != b.blocks[i].kind)
      return refuse(a.title + " and " + b.title + " do not hold the same blocks");
    out.blocks.push_back(CompareBlock(a.blocks[i], b.blocks[i], a.names, b.names));
  }
  return out;
}

}  // namespace patchora
