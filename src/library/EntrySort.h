#pragma once
// The orders a performance or tone library shows its entries in: by number (the library's own
// order), by name, by category (the organizer's order, sounds of no category last) or by the
// date each entry was added. Equal keys keep the library's order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "library/EntryLibraryFiles.h"

namespace patchora {

enum class EntrySortKey { Number, Name, Category, DateAdded };

struct EntrySort {
  EntrySortKey key = EntrySortKey::Number;
  bool descending = false;
  bool operator==(const EntrySort&) const = default;
};

// "number", "name", "category", "date added", and back; nothing for any other text.
std::string_view EntrySortKeyName(EntrySortKey key);
std::optional<EntrySortKey> ParseEntrySortKey(std::string_view text);
// A sort as one line of text ("name descending") and back; the default for unreadable text.
std::string FormatEntrySort(EntrySort sort);
EntrySort ParseEntrySort(std::string_view text);

// The organizer's category of an entry ("Acoustic Piano"), empty when it has none.
std::string EntryCategoryName(EntryKind kind, const ByteString& entry);

// Puts `rows` (entry numbers from 0) in the sort's order. `added` holds each entry's date
// (seconds since 1970), `entries` the entries the rows point into.
void OrderEntries(EntryKind kind, const std::vector<ByteString>& entries, const std::vector<std::int64_t>& added,
                  EntrySort sort, std::vector<int>& rows);

}  // namespace patchora
