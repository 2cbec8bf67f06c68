/*
 * Reads and replaces whole files. A write sends its bytes through a PutBytes callback into a
 * randomly tagged temporary file beside the target. That file is flushed, and synced where fsync
 * exists, before the optional beforeRename hook runs and the file is renamed over the target. Any
 * failed step removes the temporary file instead. RemoveStaleTemporaryFiles recognises the same
 * names to clear those left by interrupted writes. ReadFileUpTo caps memory at a caller's limit
 * even for a growing file, while ReadWholeFile reads only the size it found.
 */
#include "files/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
// Marks platforms where the temporary file is also synced to disk before the rename; elsewhere
// only fflush runs.
#define PATCHORA_HAVE_FSYNC 1
#endif

namespace patchora {
namespace {

constexpr std::string_view kTemporaryTag = ".tmp-";

// A name next to the target that no other writer picks at the same time.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::random_device random;
  // The random tag makes it unlikely that two writes to one target pick the same name, for example
  // .tonebn0.dat.tmp-123456.
  const unsigned tag = random();
  std::string name = "." + path.filename().string() + std::string(kTemporaryTag) + std::to_string(tag);
  return path.parent_path() / name;
}

// Whether `name` is one TemporaryPathFor gives: a dot, the target's name, the tag and digits.
bool IsTemporaryName(const std::string& name) {
  const std::size_t tag = name.rfind(kTemporaryTag);
  // tag < 2 requires at least one name character between the leading dot and the tag.
  if (name.size() < 2 || name.front() != '.' || tag == std::string::npos || tag < 2) return false;
  const std::string digits = name.substr(tag + kTemporaryTag.size());
  return !digits.empty() && digits.size() <= 10 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool WriteAndSync(const std::filesystem::path& temporary, const std::function<bool(const PutBytes&)>& write) {
  std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
  if (file == nullptr) return false;
  const PutBytes put = [file](std::span<const std::uint8_t> bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  };
  bool ok = write(put);
  // fflush and fclose each run before ok is tested, so the file is always closed; a failure in
  // either turns ok false.
  ok = std::fflush(file) == 0 && ok;
#ifdef PATCHORA_HAVE_FSYNC
  // fsync is skipped once anything has failed, since the caller then removes the file.
  ok = ok && ::fsync(::fileno(file)) == 0;
#endif
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options) {
  return WriteFileAtomicallyInPieces(path, [bytes](const PutBytes& put) { return put(bytes); }, options);
}

bool WriteFileAtomicallyInPieces(const std::filesystem::path& path, const std::function<bool(const PutBytes&)>& write,
                                 const AtomicWriteOptions& options) {
  if (path.filename().empty()) return false;
  const std::filesystem::path temporary = TemporaryPathFor(path);
  std::error_code ec;
  bool ok = WriteAndSync(temporary, write);
  // The hook sees only a complete, flushed temporary file, and false from it counts as a failed
  // write.
  if (ok && options.beforeRename) ok = options.beforeRename(temporary);
  if (ok) {
    std::filesystem::rename(temporary, path, ec);
    ok = !ec;
  }
  // Runs on every failure, a failed open included; errors from the removal itself are ignored.
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                                      std::filesystem::file_time_type::duration olderThan) {
  std::size_t removed = 0;
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  // A folder that cannot be listed, or an error partway through, ends the loop and returns the
  // count so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || !IsTemporaryName(it->path().filename().string())) continue;
    const auto written = it->last_write_time(ignored);
    // Files whose time cannot be read are kept, as are those younger than olderThan, which may
    // belong to a write still running.
    if (ignored || now - written < olderThan) continue;
    if (std::filesystem::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

std::optional<ByteString> ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes,
                                       ReadRefusal* refusal) {
  ReadRefusal ignored = ReadRefusal::None;
  ReadRefusal& why = refusal != nullptr ? *refusal : ignored;
  // Starts as Unreadable so that every early return below reports it.
  why = ReadRefusal::Unreadable;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  if (size > maxBytes) {
    why = ReadRefusal::TooLong;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Room for the file as it is now and one byte more, to see it grow; a file that grew is read
  // on, never past maxBytes + 1.
  ByteString bytes(static_cast<std::size_t>(size) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::size_t got = static_cast<std::size_t>(in.gcount());
  // Reads on only while each read fills the buffer and the buffer is at most maxBytes; each step
  // doubles it, capped at maxBytes + 1. For example, with size 10 and maxBytes 100 a growing file
  // gives buffers of 11, 22, 44, 88 and then 101, where the loop stops.
  while (!in.bad() && got == bytes.size() && bytes.size() <= maxBytes) {
    const std::size_t more = std::min(bytes.size(), maxBytes + 1 - bytes.size());
    bytes.resize(bytes.size() + more);
    in.clear();
    in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(more));
    got += static_cast<std::size_t>(in.gcount());
  }
  if (in.bad()) return std::nullopt;
  bytes.resize(got);
  // More than maxBytes read means the file grew past the limit after its size was checked.
  if (bytes.size() > maxBytes) {
    why = ReadRefusal::TooLong;
    return std::nullopt;
  }
  why = ReadRefusal::None;
  return bytes;
}

std::optional<ByteString> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the known size: a library file can hold tens of megabytes.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  ByteString bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read, such as from a file that shrank after its size was taken, gives nothing.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace patchora
