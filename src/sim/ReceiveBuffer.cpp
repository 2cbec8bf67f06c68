/*
 * Keeps only the moment the backlog drains; occupancy is that remaining time in 320 us byte slots,
 * rounded up.
 */
#include "sim/ReceiveBuffer.h"

#include <algorithm>

namespace patchora {

std::size_t ReceiveBuffer::Occupancy(Micros now) const {
  if (m_emptyAt <= now) return 0;
  const auto backlog = (m_emptyAt - now).count();
  const auto perByte = kWireByteTime.count();
  // Example: 400 us left gives (400+319)/320 = 2 bytes.
  return static_cast<std::size_t>((backlog + perByte - 1) / perByte);
}

bool ReceiveBuffer::Accept(Micros now) {
  if (!m_modelled) return true;
  if (Occupancy(now) >= m_capacity) {
    ++m_lost;
    return false;
  }
  m_emptyAt = std::max(m_emptyAt, now) + kWireByteTime;
  return true;
}

}  // namespace patchora
