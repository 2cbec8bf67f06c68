#pragma once
// A file of the data folder that is there but damaged (not its kind's length, unsound content)
// is copied to NAME.damaged before the program reads what it can of it and later writes the
// file anew, so that nothing the user had is lost without a word.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace patchora {

inline constexpr std::string_view kDamagedSuffix = ".damaged";

// Copies `path` to NAME.damaged (replacing an older copy) and returns the message to show:
// "tonebn0.dat is damaged (WHY): a copy is kept as tonebn0.dat.damaged. AFTER". Says so when
// no copy could be made.
std::string KeepDamagedCopy(const std::filesystem::path& path, std::string_view why, std::string_view after);

// A damaged file moved aside: the message to show and where the file is now (its old path
// when it could not be moved).
struct SetAside {
  std::string message;
  std::filesystem::path placed;
};

// Renames `path` to NAME.damaged (replacing an older one): a damaged file may be large, and is
// never copied. The message: "perfbn1.dat is damaged (WHY): it was moved aside as
// PATH.damaged. AFTER"; says so when it could not be moved.
SetAside MoveDamagedAside(const std::filesystem::path& path, std::string_view why, std::string_view after);

// Why a file is damaged when `path` is a file whose length is not `length` ("100 bytes where
// 6144 belong"); nothing when it has that length or is missing (a missing file is told
// elsewhere).
std::optional<std::string> WrongLength(const std::filesystem::path& path, std::uintmax_t length);

}  // namespace patchora
