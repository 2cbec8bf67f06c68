#pragma once
// The names under which the session journal keeps the unsaved performance and tone libraries
// (NAME.journal in the data folder).
#include <optional>
#include <string_view>

#include "library/EntryLibraryFiles.h"

namespace patchora {

inline constexpr std::string_view kPerformanceLibraryJournal = "performance-library";
inline constexpr std::string_view kToneLibraryJournal = "tone-library";

inline std::string_view LibraryJournalName(EntryKind kind) {
  return kind == EntryKind::Performance ? kPerformanceLibraryJournal : kToneLibraryJournal;
}

// The kind of library kept under a journal name; nothing for another name.
inline std::optional<EntryKind> LibraryJournalKind(std::string_view name) {
  if (name == kPerformanceLibraryJournal) return EntryKind::Performance;
  if (name == kToneLibraryJournal) return EntryKind::Tone;
  return std::nullopt;
}

}  // namespace patchora
