#pragma once
// The program's MIDI traffic as the monitor shows it: every message handed to the output and
// every message taken from the instrument's input, with its time, direction and port, in a
// ring of the last kTrafficLogCapacity messages (the oldest go first). Recording copies the
// message's bytes under a short lock and never waits on a reader; the monitor takes what is
// new when it draws.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/ByteString.h"

namespace patchora {

// 100,000 messages: a whole receive of the user memory is about 4,700; at the longest
// message (140 bytes) the ring holds under 20 MB.
inline constexpr std::size_t kTrafficLogCapacity = 100'000;

enum class TrafficDirection { In, Out };

struct TrafficEntry {
  std::uint64_t sequence = 0;           // 1 for the first message ever recorded
  std::chrono::microseconds time{0};    // since the log was made
  TrafficDirection direction = TrafficDirection::Out;
  std::string port;
  ByteString bytes;
};

class TrafficLog {
 public:
  using Clock = std::function<std::chrono::microseconds()>;
  // Without a clock, the time is the steady clock's since the log was made.
  explicit TrafficLog(std::size_t capacity = kTrafficLogCapacity, Clock clock = {});

  void Record(TrafficDirection direction, const std::string& port, std::span<const std::uint8_t> bytes);
  // The entries recorded after `sequence` that the ring still holds, oldest first.
  std::vector<TrafficEntry> Since(std::uint64_t sequence) const;
  // The sequence of the newest entry (0 before the first).
  std::uint64_t Newest() const;
  // How many entries the ring let go to make room.
  std::uint64_t Dropped() const;
  std::size_t Capacity() const { return m_capacity; }

 private:
  const std::size_t m_capacity;
  Clock m_clock;
  std::chrono::steady_clock::time_point m_start;
  mutable std::mutex m_mutex;
  std::deque<TrafficEntry> m_entries;
  std::uint64_t m_next = 1;
  std::uint64_t m_dropped = 0;
};

}  // namespace patchora
