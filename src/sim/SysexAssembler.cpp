#include "sim/SysexAssembler.h"

#include "core/SysexCodec.h"

namespace patchora {
namespace {

constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kFirstRealTime = 0xF8;

}  // namespace

void SysexAssembler::Drop() {
  m_current.clear();
  m_inside = false;
  ++m_dropped;
}

std::optional<ByteString> SysexAssembler::Feed(std::uint8_t byte) {
  if (byte >= kFirstRealTime) return std::nullopt;  // real-time: may appear anywhere
  if (byte == kSysexStart) {
    if (m_inside) Drop();
    m_current.assign(1, byte);
    m_inside = true;
    return std::nullopt;
  }
  if (!m_inside) return std::nullopt;  // channel messages and stray data are not ours
  if (byte == kSysexEnd) {
    m_current.push_back(byte);
    m_inside = false;
    ByteString done;
    done.swap(m_current);
    return done;
  }
  if ((byte & kStatusBit) != 0) {  // any other status byte ends the message unfinished
    Drop();
    return std::nullopt;
  }
  // Room is kept for the closing F7.
  if (m_current.size() + 1 >= m_maxLength) {
    Drop();
    return std::nullopt;
  }
  m_current.push_back(byte);
  return std::nullopt;
}

}  // namespace patchora
