/*
 * Turns traffic-log entries into decoded monitor rows, kept in a deque of bounded size, and
 * decides which rows the window's filter lets through. Add decodes each entry. For messages that
 * name a sound block, it pairs an outgoing RQ1 with the later incoming DT1 for the same block
 * through m_pending, which is keyed by block kind, index and sub and holds the request's row id
 * and time. Push gives every row, marks included, the next id, so the ids held in the deque are
 * consecutive and Row can find a row by subtraction. The free functions turn chosen rows into
 * tab-separated text or join their SysEx bytes.
 */
#include "midi/decode/MonitorFeed.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"

namespace patchora {

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower away from negative char values, which it does not
  // accept.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsClockOrSensing(const MonitorRow& row) {
  // Only a one-byte message counts: F8 is timing clock and FE is active sensing.
  return row.bytes.size() == 1 && (row.bytes[0] == 0xF8 || row.bytes[0] == 0xFE);
}

}  // namespace

bool MonitorFilter::Passes(const MonitorRow& row) const {
  // Marks pass every filter, whatever the direction, kind or search text.
  if (row.mark) return true;
  if (row.direction == TrafficDirection::In ? !in : !out) return false;
  if (!realTime && IsClockOrSensing(row)) return false;
  const DecodedKind k = row.decoded.kind;
  switch (kind) {
    case MonitorKind::All: break;
    case MonitorKind::Dt1: if (k != DecodedKind::Dt1) return false; break;
    case MonitorKind::Rq1: if (k != DecodedKind::Rq1) return false; break;
    case MonitorKind::Channel:
      // The Channel choice also shows real-time rows, but clock and sensing have already been
      // removed above unless realTime is set.
      if (k != DecodedKind::Channel && k != DecodedKind::RealTime) return false;
      break;
    case MonitorKind::Other:
      // Other is whatever none of the four named kinds covers.
      if (k == DecodedKind::Dt1 || k == DecodedKind::Rq1 || k == DecodedKind::Channel || k == DecodedKind::RealTime)
        return false;
      break;
  }
  // The match ignores case and an empty text passes, so "CUT" matches a line holding "Cutoff".
  return text.empty() || Lower(row.line).find(Lower(text)) != std::string::npos;
}

MonitorFeed::MonitorFeed(const Instrument* context, std::size_t capacity)
    : m_decoder(context), m_capacity(std::max<std::size_t>(capacity, 1)) {}

void MonitorFeed::Add(const std::vector<TrafficEntry>& entries) {
  for (const auto& entry : entries) {
    MonitorRow row;
    row.sequence = entry.sequence;
    row.time = entry.time;
    row.direction = entry.direction;
    row.port = entry.port;
    row.bytes = entry.bytes;
    row.decoded = m_decoder.Decode(entry.bytes);
    row.line = DecodedLine(row.decoded);
    // The caller can pass this to the traffic log's Since to get only the entries that came after
    // it.
    m_lastSequence = entry.sequence;
    if (row.decoded.sound() && row.decoded.block) {
      if (row.decoded.kind == DecodedKind::Rq1 && row.direction == TrafficDirection::Out) {
        // This is the id Push will give the row, because nothing changes m_nextId in between, so
        // the pending entry points at the row that is about to be stored.
        row.id = m_nextId;
        LinkRequest(row);
      } else if (row.decoded.kind == DecodedKind::Dt1 && row.direction == TrafficDirection::In) {
        LinkAnswer(row);
      }
    }
    Push(std::move(row));
  }
}

void MonitorFeed::LinkRequest(const MonitorRow& row) {
  const BlockRef& b = *row.decoded.block;
  // A whole user kit is asked for at once and answered block by block.
  const bool wholeKit = b.kind == BlockKind::UserDrumBlock && row.decoded.length > BlockSize(b);
  const int last = wholeKit ? kDrumBlocksPerKit - 1 : b.sub;
  for (int sub = b.sub; sub <= last; ++sub)
    m_pending[{static_cast<int>(b.kind), b.index, sub}] = {row.id, row.time};
}

void MonitorFeed::LinkAnswer(MonitorRow& row) {
  const BlockRef& b = *row.decoded.block;
  const auto found = m_pending.find({static_cast<int>(b.kind), b.index, b.sub});
  // A DT1 that no request waits for keeps answers and latency empty.
  if (found == m_pending.end()) return;
  row.answers = found->second.first;
  row.latency = row.time - found->second.second;
  // The entry is removed once answered, so a second DT1 for the same block is not linked.
  m_pending.erase(found);
}

void MonitorFeed::AddMark(std::chrono::microseconds time, const std::string& text) {
  MonitorRow row;
  row.time = time;
  // A mark keeps sequence 0, no bytes and the default direction. Passes and the export functions
  // test mark before they look at those fields.
  row.mark = true;
  row.line = text;
  Push(std::move(row));
}

void MonitorFeed::Push(MonitorRow row) {
  row.id = m_nextId++;
  // The oldest row goes when the deque is full. A waiting request's id can then outlive its row,
  // and Row returns null for it.
  if (m_rows.size() == m_capacity) m_rows.pop_front();
  m_rows.push_back(std::move(row));
}

void MonitorFeed::Clear() {
  m_rows.clear();
  // m_nextId and m_lastSequence are kept, so ids go on rising and the next Add continues from the
  // same place in the log.
  m_pending.clear();
}

const MonitorRow* MonitorFeed::Row(std::uint64_t id) const {
  if (m_rows.empty() || id < m_rows.front().id || id > m_rows.back().id) return nullptr;
  // The index is the offset from the oldest id. With a front id of 40, id 43 is at index 3.
  return &m_rows[static_cast<std::size_t>(id - m_rows.front().id)];
}

std::string MonitorTime(std::chrono::microseconds time) {
  char text[32];
  // Microseconds become seconds, rounded to three decimals: 12,345,678 µs prints as "12.346".
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(time.count()) / 1e6);
  return text;
}

std::string MonitorHex(const ByteString& bytes, std::size_t maxBytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < maxBytes; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    if (!text.empty()) text += ' ';
    text += hex;
  }
  // With bytes F0 41 10 and maxBytes 2, the text is "F0 41 ...".
  if (bytes.size() > maxBytes) text += " ...";
  return text;
}

std::string MonitorText(const std::vector<const MonitorRow*>& rows) {
  std::string text;
  for (const MonitorRow* row : rows) {
    text += MonitorTime(row->time) + '\t';
    if (row->mark) {
      // A mark leaves the port column empty and has no hex column.
      text += "mark\t\t" + row->line + '\n';
      continue;
    }
    text += (row->direction == TrafficDirection::In ? "in\t" : "out\t") + row->port + '\t' + row->line + '\t' +
            MonitorHex(row->bytes) + '\n';
  }
  return text;
}

ByteString MonitorSysex(const std::vector<const MonitorRow*>& rows) {
  // Only rows that start with F0 are joined, in the order given, so marks and channel messages
  // drop out.
  ByteString bytes;
  for (const MonitorRow* row : rows)
    if (!row->mark && !row->bytes.empty() && row->bytes.front() == kSysexStart)
      bytes.insert(bytes.end(), row->bytes.begin(), row->bytes.end());
  return bytes;
}

}  // namespace patchora
