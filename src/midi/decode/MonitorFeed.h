#pragma once
// The MIDI monitor's rows: the traffic log's messages decoded one after another, each request
// linked to the answer that came for its block with the time between, the user's marks, and
// the filters the window offers. Qt-free; the window shows what this holds.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ByteString.h"
#include "midi/decode/MessageDecoder.h"
#include "midi/decode/TrafficLog.h"

namespace patchora {

struct MonitorRow {
  std::uint64_t id = 0;  // running number of the row, marks included
  std::uint64_t sequence = 0;  // the traffic log's number; 0 for a mark
  std::chrono::microseconds time{0};
  TrafficDirection direction = TrafficDirection::Out;
  std::string port;
  ByteString bytes;
  DecodedMessage decoded;
  std::string line;  // the decoded text as one line
  bool mark = false;
  // For an answer: the row of the request it answers and the time it took.
  std::optional<std::uint64_t> answers;
  std::optional<std::chrono::microseconds> latency;
};

// What the window shows: a direction, a kind, a text the line must hold (any case), and
// whether clock and active sensing show (hidden by default: they come many times a second).
enum class MonitorKind { All, Dt1, Rq1, Channel, Other };
struct MonitorFilter {
  bool in = true;
  bool out = true;
  MonitorKind kind = MonitorKind::All;
  std::string text;
  bool realTime = false;
  bool Passes(const MonitorRow& row) const;
};

class MonitorFeed {
 public:
  // `context` names the sounds and effect types the messages refer to (the program's image).
  explicit MonitorFeed(const Instrument* context = nullptr, std::size_t capacity = kTrafficLogCapacity);

  // Decodes the entries and adds their rows; rows past the capacity go from the front.
  void Add(const std::vector<TrafficEntry>& entries);
  void AddMark(std::chrono::microseconds time, const std::string& text);
  void Clear();

  const std::deque<MonitorRow>& Rows() const { return m_rows; }
  // The row with this id while it is held.
  const MonitorRow* Row(std::uint64_t id) const;
  // The traffic log's number of the newest message taken.
  std::uint64_t LastSequence() const { return m_lastSequence; }

 private:
  using BlockKey = std::tuple<int, int, int>;
  void Push(MonitorRow row);
  void LinkRequest(const MonitorRow& row);
  void LinkAnswer(MonitorRow& row);

  MessageDecoder m_decoder;
  std::size_t m_capacity;
  std::deque<MonitorRow> m_rows;
  std::uint64_t m_nextId = 1;
  std::uint64_t m_lastSequence = 0;
  // Requests not yet answered, by the block they ask for: their row and time.
  std::map<BlockKey, std::pair<std::uint64_t, std::chrono::microseconds>> m_pending;
};

// The rows as a text file (time, direction, port, decoded line, hex) and as a SysEx file (the
// bytes of every SysEx row, in order).
std::string MonitorText(const std::vector<const MonitorRow*>& rows);
ByteString MonitorSysex(const std::vector<const MonitorRow*>& rows);
// "12.345" seconds; "F0 41 10 ..." up to `maxBytes` bytes, then "...".
std::string MonitorTime(std::chrono::microseconds time);
std::string MonitorHex(const ByteString& bytes, std::size_t maxBytes = SIZE_MAX);

}  // namespace patchora
