/*
 * Turns a library sort into text and back, and orders entry rows by it. OrderEntries first sorts
 * the rows by number, then stable-sorts them by a key worked out once per row (lower-case name,
 * category rank or date added), so equal keys stay in rising number order even when descending.
 * The text forms use the names in kKeyNames, whose order matches the enum's values.
 */
#include "library/EntrySort.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/AsciiCase.h"
#include "library/SoundCategory.h"

namespace patchora {
namespace {

constexpr std::array<std::string_view, 4> kKeyNames{"number", "name", "category", "date added"};
constexpr std::string_view kDescending = " descending";

const ToneCategory* CategoryOf(EntryKind kind, const ByteString& entry) {
  return kind == EntryKind::Tone ? CategoryOfTone(entry) : CategoryOfPerformance(entry);
}

// The category's place in the organizer's list; past every category for none.
int CategoryRank(EntryKind kind, const ByteString& entry) {
  const ToneCategory* category = CategoryOf(kind, entry);
  // No category ranks past every one, so such entries come last when rising.
  if (category == nullptr) return std::numeric_limits<int>::max();
  const auto all = ToneCategories();
  // The rank is the category's position in ToneCategories(), found by pointer difference.
  return static_cast<int>(category - all.data());
}

}  // namespace

std::string_view EntrySortKeyName(EntrySortKey key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<EntrySortKey> ParseEntrySortKey(std::string_view text) {
  for (std::size_t k = 0; k < kKeyNames.size(); ++k)
    if (kKeyNames[k] == text) return static_cast<EntrySortKey>(k);
  return std::nullopt;
}

std::string FormatEntrySort(EntrySort sort) {
  std::string text(EntrySortKeyName(sort.key));
  if (sort.descending) text += kDescending;
  return text;
}

EntrySort ParseEntrySort(std::string_view text) {
  EntrySort sort;
  if (text.ends_with(kDescending)) {
    text.remove_suffix(kDescending.size());
    sort.descending = true;
  }
  const auto key = ParseEntrySortKey(text);
  // An unknown key gives the default sort, number rising, even when " descending" was found.
  if (!key) return {};
  sort.key = *key;
  return sort;
}

std::string EntryCategoryName(EntryKind kind, const ByteString& entry) {
  const ToneCategory* category = CategoryOf(kind, entry);
  return category ? std::string(category->entry) : std::string();
}

void OrderEntries(EntryKind kind, const std::vector<ByteString>& entries, const std::vector<std::int64_t>& added,
                  EntrySort sort, std::vector<int>& rows) {
  const auto entryAt = [&](int row) -> const ByteString& { return entries[static_cast<std::size_t>(row)]; };
  // Each row's key worked out once; ties fall back to the number, always rising.
  const auto order = [&](auto keyOf) {
    using Key = decltype(keyOf(0));
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(rows.size());
    for (int row : rows) keyed.emplace_back(keyOf(row), row);
    std::stable_sort(keyed.begin(), keyed.end(), [&sort](const auto& a, const auto& b) {
      // Example: rows {5, 2, 7} named b, a, b, descending: keyed (a,2), (b,5), (b,7) become 5, 7,
      // 2, and the b tie stays rising.
      return sort.descending ? b.first < a.first : a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].second;
  };
  switch (sort.key) {
    case EntrySortKey::Number:
      // Numbers are unique, so a plain sort and a reverse are enough.
      std::sort(rows.begin(), rows.end());
      if (sort.descending) std::reverse(rows.begin(), rows.end());
      return;
    case EntrySortKey::Name:
      std::sort(rows.begin(), rows.end());
      order([&](int row) { return LowerAscii(EntryName(kind, entryAt(row))); });
      return;
    case EntrySortKey::Category:
      std::sort(rows.begin(), rows.end());
      order([&](int row) { return CategoryRank(kind, entryAt(row)); });
      return;
    case EntrySortKey::DateAdded:
      std::sort(rows.begin(), rows.end());
      order([&](int row) {
        const auto at = static_cast<std::size_t>(row);
        // A row with no date sorts as 0, the earliest.
        return at < added.size() ? added[at] : std::int64_t{0};
      });
      return;
  }
}

}  // namespace patchora
