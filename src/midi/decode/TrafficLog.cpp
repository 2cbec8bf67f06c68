/*
 * Records MIDI messages with a sequence number, a time and a port in a deque of bounded size,
 * guarded by a mutex so that recording threads and the monitor's reader can share it. Sequence
 * numbers are given under the lock, so the deque holds them in strictly rising order, and Since
 * relies on that for its binary search. When the deque is full the oldest entry goes and Dropped
 * counts it.
 */
#include "midi/decode/TrafficLog.h"

#include <algorithm>

namespace patchora {

TrafficLog::TrafficLog(std::size_t capacity, Clock clock)
    : m_capacity(std::max<std::size_t>(capacity, 1)), m_clock(std::move(clock)), m_start(std::chrono::steady_clock::now()) {}

void TrafficLog::Record(TrafficDirection direction, const std::string& port, std::span<const std::uint8_t> bytes) {
  // The time is read before the lock is taken, so two threads recording at once may get sequence
  // numbers in a different order from their times.
  const auto time = m_clock ? m_clock()
                            : std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
  TrafficEntry entry{0, time, direction, port, ByteString(bytes.begin(), bytes.end())};
  const std::lock_guard lock(m_mutex);
  entry.sequence = m_next++;
  if (m_entries.size() == m_capacity) {
    m_entries.pop_front();
    // Entries removed to make room are counted, so a reader can tell that it missed messages.
    ++m_dropped;
  }
  m_entries.push_back(std::move(entry));
}

std::vector<TrafficEntry> TrafficLog::Since(std::uint64_t sequence) const {
  const std::lock_guard lock(m_mutex);
  // upper_bound finds the first entry whose sequence is greater than the one given. With entries 5
  // to 9 held, Since(7) gives 8 and 9, and Since(0) gives everything held.
  const auto first = std::upper_bound(m_entries.begin(), m_entries.end(), sequence,
                                      [](std::uint64_t s, const TrafficEntry& e) { return s < e.sequence; });
  return std::vector<TrafficEntry>(first, m_entries.end());
}

std::uint64_t TrafficLog::Newest() const {
  const std::lock_guard lock(m_mutex);
  // Dropped entries still count here, so this can be greater than the number of entries held.
  return m_next - 1;
}

std::uint64_t TrafficLog::Dropped() const {
  const std::lock_guard lock(m_mutex);
  return m_dropped;
}

}  // namespace patchora
